/*
 * Keeps subscriptions registered with the controllers, also when a connection is replaced.
 * Subscribe registers a new entry itself and then hands it to the channel of its Net ID, whose
 * pump thread listens, reports losses and registers again what the current connection lacks.
 * mutex_ guards the entry and channel maps and the member sets; each entry's own mutex guards its
 * registration and removed flag once the entry is shared. The two are not held together, and
 * neither is held during a request to the controller.
 */
#include "ads/NotificationService.h"

#include <vector>

#include "ads/AdsTransport.h"
#include "ads/ByteOrder.h"
#include "ads/RouterCalls.h"

namespace Orvane::Motion::Ads {

namespace {

using Clock = std::chrono::steady_clock;

// How long the pump reads before it looks at its subscriptions again, and how long it waits
// before it tries again to register what the controller refused or could not take.
constexpr std::chrono::milliseconds kListenSlice{100};
constexpr std::chrono::milliseconds kRetryPause{250};

// The result also keys channels_, so subscriptions to one Net ID share a channel whatever their
// port.
NetId NetIdOf(const AmsAddr& address) {
    NetId netId{};
    std::copy_n(address.netId.b, netId.size(), netId.begin());
    return netId;
}

AmsAddress AmsAddressOf(const AmsAddr& address) {
    return {NetIdOf(address), address.port};
}

}  // namespace

// Never destroyed: the pump threads do not end and keep using its mutex and maps, and destroying a
// joinable std::thread would terminate the process.
NotificationService& NotificationService::Instance() {
    static NotificationService* instance = new NotificationService;  // outlives every caller
    return *instance;
}

// Blocks until the controller has answered the first registration. A refusal then goes back to the
// caller and is not retried; the pump takes over just those entries that were registered once.
long NotificationService::Subscribe(long port, const AmsAddr& address, NotificationSource source,
                                    const NotificationRequest& request, std::size_t queueLimit,
                                    NotificationTable::Callback callback, std::uint64_t& id) {
    if (ActiveRouter() != nullptr) return kAdsErrServiceNotSupported;
    AmsAddr target = address;
    if (const long refused = AdsTransport::CheckTarget(port, &target)) return refused;
    auto entry = std::make_shared<Entry>();
    entry->port = port;
    entry->address = address;
    entry->source = std::move(source);
    entry->request = request;
    auto& table = NotificationTable::Instance();
    // The table must know the id before Register runs, because the handle is bound to it while the
    // answer is being taken.
    id = table.Add(static_cast<std::uint16_t>(port), AmsAddressOf(address), request.length,
                   queueLimit, std::move(callback));
    const NetId netId = NetIdOf(address);
    // Nobody else knows the entry yet: no lock needed for its first registration.
    const long result = Register(id, *entry, AdsTransport::Instance().CurrentConnection(netId),
                                 entry->registration);
    if (result != kAdsErrNoError) {
        table.Remove(id);
        id = 0;
        return result;
    }
    entry->live = true;
    // The connection may have been replaced since Register. That needs no check here: the pump
    // compares serials and registers the entry anew.
    std::lock_guard lock(mutex_);
    entries_.emplace(id, entry);
    auto& channel = channels_[netId];
    if (!channel) {
        channel = std::make_unique<Channel>();
        channel->netId = netId;
        // The thread keeps a reference to the Channel itself, which stays put when the map changes
        // and is not erased here. It first waits for mutex_, held by this call, and so finds the
        // member inserted below.
        channel->pump = std::thread([this, &channel = *channel] { Pump(channel); });
    }
    channel->members.insert(id);
    channel->wake.notify_all();
    return kAdsErrNoError;
}

// Takes the entry out of the maps first, so that later passes of the pump do not see it, then ends
// its registration with no lock held. An id that is unknown or already unsubscribed has no further
// effect after the table removal.
void NotificationService::Unsubscribe(std::uint64_t id) {
    NotificationTable::Instance().Remove(id);
    std::shared_ptr<Entry> entry;
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(id);
        if (found == entries_.end()) return;
        entry = found->second;
        entries_.erase(found);
        const auto channel = channels_.find(NetIdOf(entry->address));
        if (channel != channels_.end()) channel->second->members.erase(id);
    }
    Registration registration;
    {
        std::lock_guard entryLock(entry->mutex);
        // A pump pass may still hold this entry. If it has stored its registration already, the
        // exchange takes it and this call deregisters it; if it comes later, it sees the flag and
        // deregisters what it added. Either way one side does it.
        entry->removed = true;
        registration = std::exchange(entry->registration, {});
        entry->live = false;
    }
    Deregister(*entry, registration);
}

// Also false while a lost registration waits to be renewed, not just for an unknown id.
bool NotificationService::Registered(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(id);
    return found != entries_.end() && found->second->live.load();
}

// Obtains what the source needs, then adds the notification on the given connection. The request
// as it stands after acquire is both sent and kept in the registration, so that the later release
// gets the same one.
long NotificationService::Register(std::uint64_t id, const Entry& entry,
                                   const std::shared_ptr<AmsConnection>& connection,
                                   Registration& registration) {
    NotificationRequest request = entry.request;
    AmsAddr address = entry.address;
    if (const long refused = entry.source.acquire(entry.port, address, request)) return refused;
    const std::uint64_t serial = connection->Serial();
    std::array<std::uint8_t, 4> handle{};
    // Bound as the answer is taken: the controller's first sample may follow it at once.
    const std::function<void(std::span<const std::uint8_t>)> bind =
        [id, serial](std::span<const std::uint8_t> answer) {
            NotificationTable::Instance().Bind(id, serial, ReadU32(answer.data()));
        };
    const auto fields = EncodeAddNotification(request);
    AdsRequest add;
    add.commandId = kCommandAddNotification;
    add.writeData = fields;
    add.answer = handle;
    add.whenAnswered = &bind;
    long result = AdsTransport::Instance().ExecuteOn(*connection, entry.port, address, add);
    // An answer without all 4 bytes of the handle could not be deleted later, so it counts as a
    // failure.
    if (result == kAdsErrNoError && add.delivered != handle.size()) {
        result = kAdsErrInvalidResponse;
    }
    if (result != kAdsErrNoError) {
        // Undoes both halves: a binding that the answer may have made, and what acquire obtained.
        NotificationTable::Instance().Unbind(id);
        entry.source.release(entry.port, address, request);
        return result;
    }
    registration = {connection, serial, ReadU32(handle.data()), request};
    return kAdsErrNoError;
}

// The notification is deleted before the source releases what it was added with. The result of the
// delete is not looked at, so nothing is tried again.
void NotificationService::Deregister(const Entry& entry, const Registration& registration) {
    const auto connection = registration.connection.lock();
    if (!connection || connection->IsBroken()) return;  // the controller forgot it already
    AmsAddr address = entry.address;
    const auto fields = EncodeDeleteNotification(registration.handle);
    AdsRequest remove;
    remove.commandId = kCommandDeleteNotification;
    remove.writeData = fields;
    AdsTransport::Instance().ExecuteOn(*connection, entry.port, address, remove);
    // The delete itself may have broken the connection, hence the second test.
    if (!connection->IsBroken()) entry.source.release(entry.port, address, registration.request);
}

// Works on a copy of the list, so that mutex_ is free while the entry locks are taken. The serial
// selects the entries: those already registered on a newer connection are left alone.
void NotificationService::Lose(std::uint64_t serial) {
    std::vector<std::shared_ptr<Entry>> entries;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, entry] : entries_) entries.push_back(entry);
    }
    for (const auto& entry : entries) {
        std::lock_guard entryLock(entry->mutex);
        if (entry->registration.serial == serial) {
            entry->registration = {};
            entry->live = false;
        }
    }
    // After the entries: a callback that hears of the gap finds its subscription unregistered.
    NotificationTable::Instance().Lost(serial);
}

// Brings the channel's members onto the given connection. The shared pointers copied here keep
// each entry alive even if Unsubscribe drops it from the maps during a slow request.
void NotificationService::RegisterMissing(Channel& channel,
                                          const std::shared_ptr<AmsConnection>& connection) {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Entry>>> members;
    {
        std::lock_guard lock(mutex_);
        for (const std::uint64_t id : channel.members) {
            if (const auto found = entries_.find(id); found != entries_.end()) {
                members.emplace_back(id, found->second);
            }
        }
    }
    for (const auto& [id, entry] : members) {
        std::uint64_t old = 0;
        {
            std::lock_guard entryLock(entry->mutex);
            if (entry->removed) continue;
            // Serial 0 stands for no registration: it was lost earlier, and that loss has been
            // reported.
            old = entry->registration.serial;
        }
        if (old == connection->Serial()) continue;
        // Registered on a connection that was replaced: its callbacks hear of the loss before
        // the samples of the new registration.
        if (old != 0) Lose(old);
        // retryAt needs no lock, as just the channel's one pump thread uses it.
        const auto now = Clock::now();
        if (now < entry->retryAt) continue;
        Registration registration;
        if (Register(id, *entry, connection, registration) != kAdsErrNoError) {
            // Counted from before the attempt: a refusal that took 300 ms to arrive is due again
            // at the next pass. The other members are still tried in this one.
            entry->retryAt = now + kRetryPause;
            continue;
        }
        // Unsubscribe may have run during Register and found an empty registration to end, so the
        // flag is read again in the same locked step that stores the new one.
        bool removed = false;
        {
            std::lock_guard entryLock(entry->mutex);
            removed = entry->removed;
            if (!removed) {
                entry->registration = registration;
                entry->live = true;
            }
        }
        // Ended while it was being registered: what was just added goes again.
        if (removed) Deregister(*entry, registration);
    }
}

// Runs for the life of the process. A channel without members sleeps until Subscribe adds one;
// otherwise each pass registers what is missing before it listens.
void NotificationService::Pump(Channel& channel) {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            channel.wake.wait(lock, [&] { return !channel.members.empty(); });
        }
        const auto connection = AdsTransport::Instance().CurrentConnection(channel.netId);
        RegisterMissing(channel, connection);
        const bool listened = connection->Listen(Clock::now() + kListenSlice);
        // Reported at once, not left to the next pass, so Registered() turns false before the pump
        // pauses or tries a new connection.
        if (connection->IsBroken()) Lose(connection->Serial());
        if (!listened) {
            std::unique_lock lock(mutex_);
            // Keeps a Listen that fails at once from spinning. A new subscription on the channel
            // cuts the pause short, and a spurious wake-up just brings the next pass forward.
            channel.wake.wait_for(lock, kRetryPause);
        }
    }
}

}  // namespace Orvane::Motion::Ads
