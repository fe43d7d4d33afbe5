/*
 * Keeps the admitted connections in one unordered list and picks which to drop for a newcomer.
 * Admit hands out an id, HeadDone uses it to end the connection's time as a candidate for closing,
 * and Release removes it. The shutdown callback runs with the mutex held, so it must not call back
 * into the table.
 */
#include "ConnectionTable.h"

#include <algorithm>

namespace OrvTool::Serve {

ConnectionTable::ConnectionTable(ConnectionLimits limits, ShutDown shutDown)
    : limits_(limits), shutDown_(shutDown) {}

// The caller must hold the mutex, and the pointer is good only until entries_ changes.
ConnectionTable::Entry* ConnectionTable::OldestHeadReader(const std::string* address) {
    Entry* oldest = nullptr;
    for (Entry& entry : entries_) {
        if (entry.headDone || (address && entry.address != *address)) continue;
        if (!oldest || entry.admitted < oldest->admitted) oldest = &entry;
    }
    return oldest;
}

std::optional<std::uint64_t> ConnectionTable::Admit(std::intptr_t socket,
                                                    const std::string& address,
                                                    Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const auto fromAddress = static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [&](const Entry& e) { return e.address == address; }));
    Entry* victim = nullptr;
    // An address at its limit gives up one of its own, even when the table has room: with the
    // defaults, the 97th connection from one address replaces an earlier one of that address.
    if (fromAddress >= limits_.perAddress) {
        victim = OldestHeadReader(&address);
        if (!victim) return std::nullopt;
    } else if (entries_.size() >= limits_.total) {
        victim = OldestHeadReader(nullptr);
        if (!victim) return std::nullopt;
    }
    if (victim) {
        // Leaves the table now: its thread releases an id that is gone, which is harmless.
        shutDown_(victim->socket);
        *victim = entries_.back();
        // Order in entries_ means nothing, as age is read from `admitted`, so the last entry may
        // fill the gap.
        entries_.pop_back();
        ++evicted_;
    }
    // Ids are not reused, so a late Release can't hit a newer connection.
    const std::uint64_t id = nextId_++;
    entries_.push_back(Entry{id, socket, address, now});
    return id;
}

void ConnectionTable::HeadDone(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    for (Entry& entry : entries_) {
        if (entry.id == id) entry.headDone = true;
    }
}

void ConnectionTable::Release(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

void ConnectionTable::ShutDownAll() {
    std::lock_guard lock(mutex_);
    // The entries stay until each one is released.
    for (const Entry& entry : entries_) shutDown_(entry.socket);
}

std::size_t ConnectionTable::Size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::uint64_t ConnectionTable::Evicted() const {
    std::lock_guard lock(mutex_);
    return evicted_;
}

}  // namespace OrvTool::Serve
