#pragma once

// The record of what clients asked: every handle request, read, write and release, in
// arrival order, with read counts per declared symbol. Optionally mirrored to a file as
// JSON lines. Thread-safe (its own mutex, taken under the controller's lock).

#include <array>
#include <chrono>
#include <cstddef>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "sim/VirtualController.h"

namespace Orvane::Sim {

// A name as journal entries and open handles share it: a handle's names are copied once,
// not once per request.
using SharedName = std::shared_ptr<const std::string>;

// What one request adds to the journal, its bytes aside.
struct JournalNote {
    JournalEntry::Kind kind{};
    SharedName symbol;    // as the client spelled it
    SharedName declared;  // declared name it resolved to, with the indexes for an element
    std::uint32_t length = 0;
    std::uint32_t result = 0;
};

class Journal {
  public:
    // Memory the journal's entries take at most (data, names and the entry itself),
    // whatever its entry limit: clients choose the names and the data sizes.
    static constexpr std::size_t kMaxBytesHeld = 64 * 1024 * 1024;
    // A name as a client spelled it is kept up to this many bytes; the entry's length tells
    // how long the request was.
    static constexpr std::size_t kMaxNameLength = 4096;

    // What one entry costs towards that bound: its names count in full, shared or not.
    static std::size_t Cost(const JournalNote& note, std::size_t bytes);

    // The empty name, shared.
    static const SharedName& NoName();

    // `recordFile` empty: no file. Throws std::runtime_error when the file cannot be opened.
    // The file ends with a note line before it would pass `recordLimit` bytes.
    Journal(std::size_t limit, const std::string& recordFile, std::uint64_t recordLimit,
            std::chrono::steady_clock::time_point start);

    using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // Stamps the note with the time; `bytes` are copied only when no earlier read shares
    // them. Returns the entry's bytes (null when it has none or nothing is kept).
    SharedBytes Add(JournalNote note, std::span<const std::uint8_t> bytes);
    std::vector<JournalEntry> Entries() const;
    // Value writes whose declared symbol (or its array) is `declared`.
    std::vector<JournalEntry> WritesTo(const std::string& declared) const;
    // Reads by handle or by name of the declared symbol `declared` (an element counts for
    // its array).
    std::size_t ReadCount(const std::string& declared) const;
    void Clear();

    // One JSON object for the entry, without a line end.
    static std::string ToJsonLine(const JournalEntry& entry,
                                  std::chrono::steady_clock::time_point start);

  private:
    // An entry as kept: its bytes are shared with earlier reads that answered the same bytes
    // for the same variable, as a polled variable mostly does. A fresh 40 kB copy per read
    // would land on fresh pages every time, which costs a virtual machine dearly.
    // A handle or a release carries 4 bytes: kept in the entry, not on the heap.
    static constexpr std::size_t kInlineBytes = 8;

    struct Kept {
        JournalNote note;
        std::chrono::steady_clock::time_point time;
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        std::array<std::uint8_t, kInlineBytes> inlineBytes{};
        std::uint8_t inlineSize = 0;
        std::size_t cost = 0;
    };
    SharedBytes ShareReadBytes(const std::string& declared, std::span<const std::uint8_t> bytes);
    static JournalEntry Unpacked(const Kept& kept);

    mutable std::mutex mutex_;
    std::size_t limit_;
    std::chrono::steady_clock::time_point start_;
    std::deque<Kept> entries_;
    // The last read's bytes of each declared variable, while an entry still holds them.
    std::map<std::string, std::weak_ptr<const std::vector<std::uint8_t>>> lastReads_;
    std::size_t bytesHeld_ = 0;
    std::map<std::string, std::size_t> readCounts_;
    // Writes the entry's line, or the closing note when it would pass the limit.
    void Record(const Kept& kept);

    std::ofstream file_;
    std::uint64_t recordLimit_;
    std::uint64_t recordBytes_ = 0;
};

}  // namespace Orvane::Sim
