/*
 * Keeps a bounded history of client requests in memory and can mirror it to a file as JSON lines.
 * Add counts the read, packs note and bytes into a Kept, passes it to Record when a file is open,
 * then queues it and evicts the oldest entries over the bounds. Entries and WritesTo unpack
 * copies, so callers hold nothing that a later Add could change. The public methods that touch
 * this state take mutex_; the private helpers rely on Add or a query holding it.
 */
#include "sim/core/Journal.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace Orvane::Sim {
namespace {

const char* KindName(JournalEntry::Kind kind) {
    switch (kind) {
        case JournalEntry::Kind::HandleRequest:
            return "handle";
        case JournalEntry::Kind::Read:
            return "read";
        case JournalEntry::Kind::Write:
            return "write";
        case JournalEntry::Kind::Release:
            return "release";
        case JournalEntry::Kind::ReadByName:
            return "read-by-name";
        case JournalEntry::Kind::AddNotification:
            return "add-notification";
        case JournalEntry::Kind::DeleteNotification:
            return "delete-notification";
    }
    // Reached only by a value outside the enumerators above.
    return "unknown";
}

// JSON string body; bytes outside printable ASCII become \u00XX so that any name a client
// sent stays valid JSON.
void AppendEscaped(std::string& out, const std::string& text) {
    for (const char c : text) {
        // Plain char may be signed: 0xE9 would turn negative and print as ffffffe9 instead of
        // 00e9.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Backslash, u, four digits and the terminator take 7 bytes. Escaping goes byte by
            // byte, so a two-byte UTF-8 character gives two escapes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
}

// Cuts at the first bracket: "MAIN.a[3]" gives "MAIN.a", and so does "MAIN.a[1].b[2]". Without a
// bracket, find returns npos and the whole name stays.
std::string BaseName(const std::string& declared) {
    return declared.substr(0, declared.find('['));
}

}  // namespace

Journal::Journal(std::size_t limit, const std::string& recordFile, std::uint64_t recordLimit,
                 std::chrono::steady_clock::time_point start)
    : limit_(limit), start_(start), recordLimit_(recordLimit) {
    if (!recordFile.empty()) {
        // Truncates, so a file from an earlier run is replaced.
        file_.open(recordFile, std::ios::out | std::ios::trunc);
        if (!file_) throw std::runtime_error("cannot open record file " + recordFile);
    }
}

// Called with the lock held and the file open.
void Journal::Record(const Kept& kept) {
    std::string line = ToJsonLine(Unpacked(kept), start_) + '\n';
    // Room is kept for the note, so that the file never passes the limit.
    const std::string note = "{\"note\":\"record file limit of " + std::to_string(recordLimit_) +
                             " bytes reached: recording stopped\"}\n";
    // With a limit of 1000 the note takes 70 bytes, so lines may fill 930. At 900 bytes a line of
    // 40 no longer fits: the note is written instead and the file ends at 970.
    if (recordBytes_ + line.size() + note.size() > recordLimit_) {
        // Fails only when the limit is too small for the note itself; the file then stays empty.
        if (recordBytes_ + note.size() <= recordLimit_) file_ << note;
        // Closing is also the stop flag: Add tests is_open() and does not come here again.
        file_.close();
        return;
    }
    file_ << line;
    // Flushed per line, so the file can be followed while the controller runs.
    file_.flush();
    recordBytes_ += line.size();
}

// Lets a note without a name still carry a valid pointer, as Add dereferences both names
// unchecked.
const SharedName& Journal::NoName() {
    static const SharedName none = std::make_shared<const std::string>();
    return none;
}

Journal::SharedBytes Journal::Add(JournalNote note, std::span<const std::uint8_t> bytes) {
    // Taken before the lock, so that waiting for another thread does not shift the time.
    const auto time = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // Stays valid after the note is moved below, since the moved pointer still owns the string.
    const std::string& declared = *note.declared;
    const bool namedRead =
        (note.kind == JournalEntry::Kind::Read || note.kind == JournalEntry::Kind::ReadByName) &&
        !declared.empty();
    // Counted before the early return, so ReadCount works even when no entries are kept. Failed
    // reads count as well.
    if (namedRead) {
        ++readCounts_[declared];
        // An element counts for its array too.
        if (declared.find('[') != std::string::npos) ++readCounts_[BaseName(declared)];
    }
    if (limit_ == 0 && !file_.is_open()) return nullptr;
    Kept kept;
    kept.note = std::move(note);
    kept.time = time;
    // Stored with the entry, so that eviction subtracts exactly what was added.
    kept.cost = Cost(kept.note, bytes.size());
    if (namedRead && !bytes.empty()) {
        kept.bytes = ShareReadBytes(declared, bytes);
    } else if (bytes.size() <= kInlineBytes) {
        // Up to 8 bytes live in the entry itself; kept.bytes stays null and so does the returned
        // pointer.
        std::copy(bytes.begin(), bytes.end(), kept.inlineBytes.begin());
        kept.inlineSize = static_cast<std::uint8_t>(bytes.size());
    } else {
        kept.bytes = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    }
    if (file_.is_open()) Record(kept);
    // Copied out before the entry is moved into the queue.
    SharedBytes keptBytes = kept.bytes;
    if (limit_ == 0) return keptBytes;
    // The bound counts every entry's bytes in full, shared or not.
    bytesHeld_ += kept.cost;
    entries_.push_back(std::move(kept));
    // Evicts from the oldest end. The size test leaves the newest entry in place even when it
    // alone exceeds the byte bound.
    while (entries_.size() > limit_ || (bytesHeld_ > kMaxBytesHeld && entries_.size() > 1)) {
        bytesHeld_ -= entries_.front().cost;
        entries_.pop_front();
    }
    return keptBytes;
}

Journal::SharedBytes Journal::ShareReadBytes(const std::string& declared,
                                             std::span<const std::uint8_t> bytes) {
    // A weak pointer, so this map does not keep bytes alive once the entries and callers holding
    // them are gone. Only the latest read is compared: values A, B, A in turn make three copies.
    auto& last = lastReads_[declared];
    if (SharedBytes earlier = last.lock();
        earlier && std::equal(earlier->begin(), earlier->end(), bytes.begin(), bytes.end())) {
        return earlier;
    }
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    last = shared;
    return shared;
}

JournalEntry Journal::Unpacked(const Kept& kept) {
    JournalEntry entry;
    entry.kind = kept.note.kind;
    entry.time = kept.time;
    entry.symbol = *kept.note.symbol;
    // A null pointer means the bytes are inline, possibly none at all.
    if (kept.bytes) {
        entry.bytes = *kept.bytes;
    } else {
        entry.bytes.assign(kept.inlineBytes.begin(), kept.inlineBytes.begin() + kept.inlineSize);
    }
    entry.length = kept.note.length;
    entry.result = kept.note.result;
    entry.declared = *kept.note.declared;
    return entry;
}

std::size_t Journal::Cost(const JournalNote& note, std::size_t bytes) {
    // Uses capacity rather than length, as that is what the strings occupy.
    return sizeof(Kept) + bytes + note.symbol->capacity() + note.declared->capacity();
}

std::vector<JournalEntry> Journal::Entries() const {
    std::lock_guard lock(mutex_);
    std::vector<JournalEntry> entries;
    entries.reserve(entries_.size());
    for (const Kept& kept : entries_) entries.push_back(Unpacked(kept));
    return entries;
}

std::vector<JournalEntry> Journal::WritesTo(const std::string& declared) const {
    std::lock_guard lock(mutex_);
    std::vector<JournalEntry> writes;
    for (const Kept& kept : entries_) {
        const JournalNote& note = kept.note;
        // Refused writes are left out, since they did not change the value.
        if (note.kind != JournalEntry::Kind::Write || note.result != 0) continue;
        // Asking for "MAIN.a" also finds writes to "MAIN.a[3]"; asking for "MAIN.a[3]" does not
        // find writes to the whole array.
        if (*note.declared == declared || BaseName(*note.declared) == declared) {
            writes.push_back(Unpacked(kept));
        }
    }
    return writes;
}

// Counts since the last Clear, including reads whose entries were evicted.
std::size_t Journal::ReadCount(const std::string& declared) const {
    std::lock_guard lock(mutex_);
    const auto found = readCounts_.find(declared);
    return found == readCounts_.end() ? 0 : found->second;
}

// The record file and its byte count are left alone, so recording goes on under the same limit.
void Journal::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    bytesHeld_ = 0;
    readCounts_.clear();
    lastReads_.clear();
}

std::string Journal::ToJsonLine(const JournalEntry& entry,
                                std::chrono::steady_clock::time_point start) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Seconds since the journal's start rather than a wall clock time.
    const double seconds = std::chrono::duration<double>(entry.time - start).count();
    char number[64];
    std::string line = "{\"time\":";
    std::snprintf(number, sizeof number, "%.6f", seconds);
    line += number;
    line += ",\"kind\":\"";
    line += KindName(entry.kind);
    line += "\",\"symbol\":\"";
    AppendEscaped(line, entry.symbol);
    line += "\",\"declared\":\"";
    AppendEscaped(line, entry.declared);
    line += "\",\"length\":" + std::to_string(entry.length);
    line += ",\"result\":" + std::to_string(entry.result);
    line += ",\"bytes\":\"";
    // Two digits per byte without separators: 0x0F becomes "0f".
    for (const std::uint8_t byte : entry.bytes) {
        line += kHex[byte >> 4];
        line += kHex[byte & 0xF];
    }
    line += "\"}";
    return line;
}

}  // namespace Orvane::Sim
