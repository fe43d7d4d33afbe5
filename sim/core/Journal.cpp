#include "sim/core/Journal.h"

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
    }
    return "unknown";
}

// JSON string body; bytes outside printable ASCII become \u00XX so that any name a client
// sent stays valid JSON.
void AppendEscaped(std::string& out, const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
}

std::string BaseName(const std::string& declared) {
    return declared.substr(0, declared.find('['));
}

}  // namespace

Journal::Journal(std::size_t limit, const std::string& recordFile,
                 std::chrono::steady_clock::time_point start)
    : limit_(limit), start_(start) {
    if (!recordFile.empty()) {
        file_.open(recordFile, std::ios::out | std::ios::trunc);
        if (!file_) throw std::runtime_error("cannot open record file " + recordFile);
    }
}

void Journal::Add(JournalEntry entry) {
    std::lock_guard lock(mutex_);
    if (entry.kind == JournalEntry::Kind::Read && !entry.declared.empty()) {
        ++readCounts_[entry.declared];
        const std::string base = BaseName(entry.declared);
        if (base != entry.declared) ++readCounts_[base];
    }
    if (file_.is_open()) {
        file_ << ToJsonLine(entry, start_) << '\n';
        file_.flush();
    }
    if (limit_ == 0) return;
    bytesHeld_ += Cost(entry);
    entries_.push_back(std::move(entry));
    while (entries_.size() > limit_ || (bytesHeld_ > kMaxBytesHeld && entries_.size() > 1)) {
        bytesHeld_ -= Cost(entries_.front());
        entries_.pop_front();
    }
}

std::size_t Journal::Cost(const JournalEntry& entry) {
    return sizeof entry + entry.bytes.capacity() + entry.symbol.capacity() +
           entry.declared.capacity();
}

std::vector<JournalEntry> Journal::Entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::vector<JournalEntry> Journal::WritesTo(const std::string& declared) const {
    std::lock_guard lock(mutex_);
    std::vector<JournalEntry> writes;
    for (const auto& entry : entries_) {
        if (entry.kind != JournalEntry::Kind::Write || entry.result != 0) continue;
        if (entry.declared == declared || BaseName(entry.declared) == declared) {
            writes.push_back(entry);
        }
    }
    return writes;
}

std::size_t Journal::ReadCount(const std::string& declared) const {
    std::lock_guard lock(mutex_);
    const auto found = readCounts_.find(declared);
    return found == readCounts_.end() ? 0 : found->second;
}

void Journal::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    bytesHeld_ = 0;
    readCounts_.clear();
}

std::string Journal::ToJsonLine(const JournalEntry& entry,
                                std::chrono::steady_clock::time_point start) {
    static constexpr char kHex[] = "0123456789abcdef";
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
    for (const std::uint8_t byte : entry.bytes) {
        line += kHex[byte >> 4];
        line += kHex[byte & 0xF];
    }
    line += "\"}";
    return line;
}

}  // namespace Orvane::Sim
