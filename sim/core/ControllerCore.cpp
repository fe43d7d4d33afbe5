/*
 * Answers ADS requests from a table of PLC variables and moves the simulated models on, with one
 * mutex around both. Handle checks the addressing, then Serve picks the method for the command and
 * index group; handle, value and notification requests are noted in the journal. The state reaches
 * clients by being published into the variables after a tick, a change from outside or a write to
 * a whole variable. Tick also collects due notifications and pushes their frames once the lock is
 * released. Models, hooks and the change listener run with the lock held, and so must callers of
 * ReadSymbol, WriteSymbol and SetRecording.
 */
#include "sim/core/ControllerCore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "sim/ByteOrder.h"
#include "sim/core/ControllerVariables.h"
#include "sim/core/RecordingLayout.h"

namespace Orvane::Sim {
namespace {

constexpr std::uint8_t kDeviceMajor = 3;
constexpr std::uint8_t kDeviceMinor = 1;
constexpr std::uint16_t kDeviceBuild = 4024;
// The text takes 9 bytes and the language zeroes the other 7; all 16 go into the answer, so the
// array's size is part of the format.
constexpr char kDeviceName[16] = "Plc30 App";
constexpr std::uint16_t kAdsStateRun = 5;
constexpr std::uint16_t kDeviceNotification = 8;
// A late tick is given to the models in steps no longer than an on-time tick's few ms (at
// most kMaxTickSteps of them): a sweep samples the points it passed where the axis stood, so
// a host too loaded to tick on time slows the controller down instead of making it coarser.
constexpr double kMaxTickStepSeconds = 0.002;
// Bounds the work one late tick does under the lock. Beyond 2 s the steps grow instead of their
// number: 5 s are given as 1000 steps of 5 ms.
constexpr int kMaxTickSteps = 1000;

AnswerBytes ResultOnly(std::uint32_t result) {
    AnswerBytes payload;
    payload.AppendLe<std::uint32_t>(result);
    return payload;
}

// Read and ReadWrite answers: Result, length, data; the head is sent on errors too.
// Result and length, with room reserved for `reserve` bytes of data behind them.
AnswerBytes DataHead(std::uint32_t result, std::size_t length, std::size_t reserve) {
    AnswerBytes payload;
    // The 8 are the two fields below. Up to 24 bytes of data still fit AnswerBytes' 32 inline
    // bytes, so that a small answer allocates nothing.
    payload.Reserve(8 + reserve);
    payload.AppendLe<std::uint32_t>(result);
    payload.AppendLe<std::uint32_t>(static_cast<std::uint32_t>(length));
    return payload;
}

AnswerBytes DataAnswer(std::uint32_t result, std::span<const std::uint8_t> data) {
    AnswerBytes payload = DataHead(result, data.size(), data.size());
    payload.Append(data);
    return payload;
}

// An answer that carries only `result`, with the fixed head of the command's answer zeroed
// behind it (clients that read the head unconditionally find it on every error).
AnswerBytes ErrorAnswer(std::uint16_t commandId, std::uint32_t result) {
    AnswerBytes payload = ResultOnly(result);
    switch (commandId) {
        case AdsCommand::ReadDeviceInfo:
            // 1 + 1 + 2 + 16 bytes, so that an error is 24 bytes long like the successful answer
            // in Serve.
            payload.Resize(payload.size() + 20);  // version, build, name[16]
            break;
        case AdsCommand::Read:
        case AdsCommand::ReadWrite:
        case AdsCommand::ReadState:              // ADS state, device state
        case AdsCommand::AddDeviceNotification:  // handle
            // For the two reads these zeros are the data length, so that a client finds an empty
            // answer of 8 bytes.
            payload.Resize(payload.size() + 4);
            break;
        default:
            break;
    }
    return payload;
}

// Clients send names of a megabyte, found under the controller's lock: memchr, not a loop.
std::string_view NameUpToNul(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Without a NUL, find gives npos and the whole text is the name. The view points into the
    // request and must not outlive it.
    return text.substr(0, text.find('\0'));
}

// A client's spelling as the journal keeps it: a long one cut at its bound, so that a name of a
// megabyte is neither copied nor held under the controller's lock.
SharedName Named(std::string_view name) {
    if (name.empty()) return Journal::NoName();
    return std::make_shared<const std::string>(name.substr(0, Journal::kMaxNameLength));
}

void Report(const char* where, const std::exception& error) {
    std::cerr << "virtual controller: a model failed in " << where << ": " << error.what()
              << std::endl;
}

}  // namespace

// Later members are built from earlier ones: version_ from config_, layout_ from both, journal_
// from config_ and start_. Members are initialised in the order the class declares them, so that
// order has to be kept there.
ControllerCore::ControllerCore(ControllerConfig config)
    : config_(std::move(config)),
      version_(config_.versionText),
      layout_(StatusLayout::For(config_, version_)),
      start_(std::chrono::steady_clock::now()),
      state_(InitialState(config_)),
      journal_(config_.journalLimit, config_.recordFile, config_.recordFileLimit, start_) {
    DeclareControllerVariables(symbols_, config_, version_, layout_);
    // Comes after the declarations, which make the variables it fills. A client that reads before
    // the first tick finds the initial state.
    Publish();
}

void ControllerCore::AddModel(std::unique_ptr<ControllerModel> model) {
    std::lock_guard lock(mutex_);
    // A model added later would be ticked without its Install having run, since a second Install
    // returns at once.
    if (installed_) throw std::logic_error("models are added before the controller starts");
    models_.push_back(std::move(model));
}

void ControllerCore::Install() {
    std::lock_guard lock(mutex_);
    if (installed_) return;
    installed_ = true;
    for (auto& model : models_) model->Install(*this);
    // Publishes what the models changed in the state while installing, so that it can be read
    // before the first tick.
    Publish();
}

// Gives the models `seconds` in equal steps, then publishes and samples notifications once, so
// that a sample shows the state after the last step. The result tells the ticker whether every
// model is idle and it may sleep longer.
bool ControllerCore::Tick(double seconds) {
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<ConnectionId> destinations;
    bool idle = true;
    {
        std::lock_guard lock(mutex_);
        // 5 ms give ceil(2.5) = 3 steps of about 1.67 ms. The 1e-9 keeps a rounding error in the
        // division from turning an exact 2 ms into two steps, and the clamp gives a tick of 0 s
        // one step, so that the models are still asked whether they are idle.
        const int steps = std::clamp(
            static_cast<int>(std::ceil(seconds / kMaxTickStepSeconds - 1e-9)), 1, kMaxTickSteps);
        // Once every model is idle, time moves nothing on: the rest of the tick is left out.
        for (int step = 0; step < steps && !(step > 0 && idle); ++step) {
            // Judged anew in each step: one busy model makes it false, and without models it stays
            // true and the loop ends after one step.
            idle = true;
            // A failing model must not stop the others, nor flood the log once a millisecond.
            for (std::size_t i = 0; i < models_.size(); ++i) {
                try {
                    models_[i]->Tick(*this, seconds / steps);
                } catch (const std::exception& error) {
                    // insert succeeds only the first time for an index, so a model's later
                    // failures go unreported while it goes on being ticked.
                    if (failedTicks_.insert(i).second) Report("a tick", error);
                }
                idle = idle && models_[i]->Idle();
            }
        }
        Publish();
        if (notifications_.Count() == 0) return idle;
        const auto stamp = FileTimeOf(std::chrono::system_clock::now());
        // The callback hands out views of the live variable bytes, so collecting has to happen
        // under the lock and after Publish; before it, the samples would show the state of the
        // previous tick.
        auto pushes = notifications_.Collect(
            std::chrono::steady_clock::now(), stamp, [this](const NotifiedValue& value) {
                return std::span<const std::uint8_t>(symbols_.At(value.symbol).bytes)
                    .subspan(value.offset, value.size);
            });
        for (const auto& push : pushes) {
            // Encoded while the lock is held, into buffers of their own that can be sent after it
            // is released. Both vectors grow together, so frames[i] belongs to destinations[i].
            frames.push_back(PushFrame(push));
            destinations.push_back(push.connection);
        }
    }
    // Sent outside the lock: the server takes its own locks to reach the connection.
    if (pusher_) {
        for (std::size_t i = 0; i < frames.size(); ++i) {
            pusher_(destinations[i], std::move(frames[i]));
        }
    }
    return idle;
}

std::chrono::steady_clock::time_point ControllerCore::NextNotificationDue() const {
    std::lock_guard lock(mutex_);
    return notifications_.NextDue();
}

std::size_t ControllerCore::NotificationCount() const {
    std::lock_guard lock(mutex_);
    return notifications_.Count();
}

void ControllerCore::SetNotificationPusher(NotificationPusher pusher) {
    std::lock_guard lock(mutex_);
    pusher_ = std::move(pusher);
}

// A notification travels as a request from the controller's PLC port to the client. The target is
// the Net ID and port the client used as its source when it subscribed.
std::vector<std::uint8_t> ControllerCore::PushFrame(const NotificationPush& push) const {
    AmsHeader header;
    header.targetNetId = push.netId;
    header.targetPort = push.port;
    header.sourceNetId = config_.netId;
    header.sourcePort = kPlcAmsPort;
    header.commandId = kDeviceNotification;
    header.stateFlags = kStateFlagsRequest;
    return EncodeAmsFrame(header, push.data);
}

void ControllerCore::SetChangeListener(std::function<void()> listener) {
    std::lock_guard lock(mutex_);
    changeListener_ = std::move(listener);
}

// Publishes before the lock is released, so that no client request sees the variables lag behind
// the changed state, then calls the change listener.
void ControllerCore::Modify(const std::function<void(ControllerState&)>& change) {
    std::lock_guard lock(mutex_);
    change(state_);
    PublishChange();
}

// Returns a copy, which the caller can read without the lock while the controller runs on.
ControllerState ControllerCore::Snapshot() const {
    std::lock_guard lock(mutex_);
    return state_;
}

// Everything `action` does happens under one hold of the lock, so that clients and ticks see
// several calls on the context as a single step.
void ControllerCore::WithContext(const std::function<void(SimContext&)>& action) {
    std::lock_guard lock(mutex_);
    action(*this);
    PublishChange();
}

std::vector<std::uint8_t> ControllerCore::ReadSymbolLocked(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return ReadSymbol(name);
}

// Stores bytes and nothing more: unlike a client's write it runs no hooks, publishes nothing and
// leaves no journal entry.
void ControllerCore::WriteSymbolLocked(const std::string& name,
                                       const std::vector<std::uint8_t>& bytes) {
    std::lock_guard lock(mutex_);
    WriteSymbol(name, bytes);
}

void ControllerCore::SetRecordingLocked(RecordingKind kind, std::uint16_t unit,
                                        Recording recording) {
    std::lock_guard lock(mutex_);
    SetRecording(kind, unit, std::move(recording));
}

// The name is not checked against the variables, so an undeclared one can be given a code too;
// requests look for an injected failure before they answer SymbolNotFound. Names are kept in lower
// case, as InjectedFailure looks them up.
void ControllerCore::FailSymbol(const std::string& name, std::uint32_t adsCode) {
    std::lock_guard lock(mutex_);
    if (adsCode == 0) {
        failures_.erase(ToLowerAscii(name));  // a "failure" with code 0 would answer no handle
    } else {
        failures_[ToLowerAscii(name)] = adsCode;
    }
}

void ControllerCore::ClearSymbolFailures() {
    std::lock_guard lock(mutex_);
    failures_.clear();
}

bool ControllerCore::IsVersionAtLeast(std::uint16_t major, std::uint16_t minor,
                                      std::uint16_t patch) const {
    return version_.IsAtLeast(major, minor, patch);
}

// Seconds since construction on the steady clock, so that setting the computer's time does not
// make the controller's time jump.
double ControllerCore::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Hooks are kept by the variable's index and run in the order they were added. An unknown name
// throws, so that a misspelt one is noticed here and not as a hook that stays silent.
void ControllerCore::OnWrite(const std::string& name, WriteHook hook) {
    const auto index = symbols_.Find(name);
    if (!index) throw std::invalid_argument("no controller variable " + name);
    hooks_[*index].push_back(std::move(hook));
}

std::vector<std::uint8_t> ControllerCore::ReadSymbol(std::string_view name) const {
    // Strict names are off here whatever the configuration says; that setting applies to the names
    // clients send.
    const auto ref = symbols_.Resolve(name, false);
    if (!ref) throw std::invalid_argument("no controller variable " + std::string(name));
    const auto& bytes = symbols_.At(ref->symbol).bytes;
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(ref->offset);
    return {begin, begin + static_cast<std::ptrdiff_t>(ref->size)};
}

void ControllerCore::WriteSymbol(std::string_view name, std::span<const std::uint8_t> bytes) {
    const auto ref = symbols_.Resolve(name, false);
    if (!ref) throw std::invalid_argument("no controller variable " + std::string(name));
    // Fewer bytes are accepted and leave the rest as it was: 2 bytes written to a variable of 4
    // change its first two.
    if (bytes.size() > ref->size) {
        throw std::invalid_argument(std::to_string(bytes.size()) + " bytes do not fit " +
                                    ref->canonicalName);
    }
    auto& target = symbols_.At(ref->symbol).bytes;
    std::copy(bytes.begin(), bytes.end(),
              target.begin() + static_cast<std::ptrdiff_t>(ref->offset));
}

void ControllerCore::SetRecording(RecordingKind kind, std::uint16_t unit, Recording recording) {
    // Laid into the variables before the recording is moved into the map, where it replaces an
    // earlier one of the same kind and unit.
    LayRecording(symbols_, config_, version_, kind, unit, recording);
    recordings_[{kind, unit}] = std::move(recording);
}

Recording ControllerCore::GetRecording(RecordingKind kind, std::uint16_t unit) const {
    const auto found = recordings_.find({kind, unit});
    return found == recordings_.end() ? Recording{} : found->second;
}

std::size_t ControllerCore::RecordingCapacity() const {
    // Qualified, because the bare name would find this member and not the function it forwards to.
    return Orvane::Sim::RecordingCapacity(config_);
}

void ControllerCore::Publish() {
    PublishState(symbols_, layout_, state_);
}

// The listener is called after the variables are up to date, and still under the caller's lock.
void ControllerCore::PublishChange() {
    Publish();
    if (changeListener_) changeListener_();
}

// Misaddressed requests are answered before the lock is taken, so they neither wait for a tick nor
// appear in the journal. The Net ID is checked first: a request with both Net ID and port wrong
// gets TargetMachineNotFound.
Answer ControllerCore::Handle(const AmsRequest& request, ConnectionId connection) {
    Answer answer;
    const AmsHeader& header = request.header;
    // Router commands and stray answers are not requests to the PLC.
    if (request.tcpCommand != 0 || (header.stateFlags & kResponseBit) != 0 ||
        header.commandId == kDeviceNotification) {
        // Returned without `send` being set, which the paths below do.
        return answer;
    }
    answer.send = true;
    if (header.targetNetId != config_.netId) {
        answer.header = AnswerHeaderFor(header, AdsResult::TargetMachineNotFound);
        answer.payload = ErrorAnswer(header.commandId, AdsResult::TargetMachineNotFound);
        return answer;
    }
    if (header.targetPort != kPlcAmsPort) {
        answer.header = AnswerHeaderFor(header, AdsResult::TargetPortNotFound);
        answer.payload = ErrorAnswer(header.commandId, AdsResult::TargetPortNotFound);
        return answer;
    }
    answer.header = AnswerHeaderFor(header);
    std::lock_guard lock(mutex_);
    // `answer` is passed in as well because a read may attach its data there, beside the payload
    // that is returned.
    answer.payload = Serve(header, request.data, connection, answer);
    return answer;
}

// Makes the payload whole when a read left its data in the journal's copy: a head of 8 bytes and
// 100 bytes of data become 108. The reset makes a second call do nothing, so the data is not
// appended twice.
void Answer::JoinReadData() {
    if (!readData) return;
    payload.Append(*readData);
    readData.reset();
}

AnswerBytes ControllerCore::Serve(const AmsHeader& header, std::span<const std::uint8_t> data,
                                  ConnectionId connection, Answer& answer) {
    // Decoded for every command, but wellFormed is checked only where the fields are used; device
    // info and state are answered whatever data came along.
    const AdsCall call = DecodeAdsCall(header.commandId, data);
    switch (header.commandId) {
        case AdsCommand::ReadDeviceInfo: {
            if (!config_.servesDeviceInfo) {
                return ErrorAnswer(header.commandId, AdsResult::ServiceNotSupported);
            }
            AnswerBytes payload = ResultOnly(0);
            payload.AppendLe<std::uint8_t>(kDeviceMajor);
            payload.AppendLe<std::uint8_t>(kDeviceMinor);
            payload.AppendLe<std::uint16_t>(kDeviceBuild);
            payload.Append(
                std::span(reinterpret_cast<const std::uint8_t*>(kDeviceName), sizeof kDeviceName));
            return payload;
        }
        case AdsCommand::ReadState: {
            if (!config_.servesReadState) {
                return ErrorAnswer(header.commandId, AdsResult::ServiceNotSupported);
            }
            AnswerBytes payload = ResultOnly(0);
            payload.AppendLe<std::uint16_t>(kAdsStateRun);
            payload.AppendLe<std::uint16_t>(0);
            return payload;
        }
        case AdsCommand::Read:
            if (!call.wellFormed) return DataAnswer(AdsResult::InvalidSize, {});
            if (call.indexGroup == IndexGroup::ValueByHandle) {
                return ReadByHandle(call, answer);
            }
            return DataAnswer(AdsResult::ServiceNotSupported, {});
        case AdsCommand::Write:
            if (!call.wellFormed) return ResultOnly(AdsResult::InvalidSize);
            if (call.indexGroup == IndexGroup::ValueByHandle) return WriteByHandle(call);
            if (call.indexGroup == IndexGroup::ReleaseHandle) return Release(call);
            return ResultOnly(AdsResult::ServiceNotSupported);
        case AdsCommand::AddDeviceNotification:
            return AddNotification(header, data, connection);
        case AdsCommand::DeleteDeviceNotification:
            return DeleteNotification(data, connection);
        case AdsCommand::ReadWrite:
            if (!call.wellFormed) return DataAnswer(AdsResult::InvalidSize, {});
            if (call.indexGroup == IndexGroup::HandleByName) return HandleByName(call, connection);
            // With reading by name switched off, the request falls through to ServiceNotSupported,
            // like an unknown index group.
            if (call.indexGroup == IndexGroup::ValueByName && config_.servesReadByName) {
                return ReadByName(call, answer);
            }
            if (call.indexGroup == IndexGroup::ValueByHandle) {
                return DataAnswer(AdsResult::SymbolNotFound, {});
            }
            return DataAnswer(AdsResult::ServiceNotSupported, {});
        default:
            return ErrorAnswer(header.commandId, AdsResult::ServiceNotSupported);
    }
}

// Gives null for an unknown name, else a pointer into the cache or into `uncached`, which must
// live as long as the result is used. Unknown names are not remembered, so they are looked up in
// the symbol table each time.
const ControllerCore::Resolved* ControllerCore::Resolve(std::string_view spelled,
                                                        std::optional<Resolved>& uncached) {
    // Only short names are kept (below): a long one is not looked for.
    if (spelled.size() <= kMaxKeptNameLength) {
        if (const auto found = resolved_.find(spelled); found != resolved_.end()) {
            return &found->second;
        }
    }
    auto ref = symbols_.Resolve(spelled, config_.strictNames);
    if (!ref) return nullptr;
    // Taken out before the rest of *ref is moved on the next line. From then on `declared` holds
    // the name and the target's canonicalName must not be relied on. Handles and journal notes
    // share these strings instead of copying them.
    SharedName declared = std::make_shared<const std::string>(std::move(ref->canonicalName));
    Resolved resolved{std::move(*ref), Named(spelled), std::move(declared)};
    // Clients choose the names: only short ones are kept, and only so many.
    if (spelled.size() <= kMaxKeptNameLength && resolved_.size() < kMaxKeptNames) {
        return &resolved_.emplace(spelled, std::move(resolved)).first->second;
    }
    return &uncached.emplace(std::move(resolved));
}

JournalNote ControllerCore::RefusedByName(JournalEntry::Kind kind, std::string_view spelled,
                                          const Resolved* name, std::uint32_t length,
                                          std::uint32_t code) {
    return {kind, name ? name->spelled : Named(spelled), name ? name->declared : Journal::NoName(),
            length, code};
}

std::optional<std::uint32_t> ControllerCore::InjectedFailure(std::string_view spelled,
                                                             const Resolved* name) const {
    if (failures_.empty()) return std::nullopt;
    // Tried from the most specific to the least: the client's spelling, the declared name, then
    // the whole variable's name. A failure set for an array therefore also hits a request for one
    // element, and one set for the element itself wins over it.
    std::vector<std::string> keys{ToLowerAscii(spelled)};
    if (name) {
        keys.push_back(ToLowerAscii(*name->declared));
        keys.push_back(ToLowerAscii(symbols_.At(name->target.symbol).name));
    }
    for (const auto& key : keys) {
        const auto found = failures_.find(key);
        if (found != failures_.end()) return found->second;
    }
    return std::nullopt;
}

// Skips 0, which the counter reaches after 0xFFFFFFFF, and numbers still in use. The loop ends
// because HandleByName has checked before that fewer than kMaxHandles are open.
std::uint32_t ControllerCore::NextHandle() {
    do {
        ++lastHandle_;
    } while (lastHandle_ == 0 || handles_.count(lastHandle_) != 0);
    return lastHandle_;
}

// The first check that fails decides the answer: room for the 4-byte handle, an injected failure,
// the name, then the limits. Refusals are journalled like successes, with the length as sent,
// including a NUL.
AnswerBytes ControllerCore::HandleByName(const AdsCall& call, ConnectionId connection) {
    using Kind = JournalEntry::Kind;
    const std::string_view spelled = NameUpToNul(call.writeData);
    std::optional<Resolved> uncached;
    const Resolved* name = spelled.empty() ? nullptr : Resolve(spelled, uncached);
    const auto length = static_cast<std::uint32_t>(call.writeData.size());
    auto fail = [&](std::uint32_t code) {
        journal_.Add(RefusedByName(Kind::HandleRequest, spelled, name, length, code), {});
        return DataAnswer(code, {});
    };
    if (call.readLength < 4) return fail(AdsResult::InvalidSize);
    if (const auto injected = InjectedFailure(spelled, name)) return fail(*injected);
    if (!name) return fail(AdsResult::SymbolNotFound);
    // Starts at 0 on a connection's first handle. It is a reference into the map, so the increment
    // below is what updates the count.
    std::size_t& held = handlesPerConnection_[connection];
    if (handles_.size() >= kMaxHandles || held >= kMaxHandlesPerConnection) {
        return fail(AdsResult::NoMemory);
    }
    const std::uint32_t handle = NextHandle();
    // Copies the resolved name, so that the handle does not depend on `uncached`, which ends with
    // this call.
    handles_.emplace(handle, OpenHandle{*name, connection});
    ++held;
    std::array<std::uint8_t, 4> handleBytes{};
    PutLe<std::uint32_t>(handleBytes, 0, handle);
    journal_.Add({Kind::HandleRequest, name->spelled, name->declared, length, 0}, handleBytes);
    return DataAnswer(0, handleBytes);
}

// The index offset carries the handle. Injected failures are not looked at here, so a handle
// opened before a failure was set goes on reading.
AnswerBytes ControllerCore::ReadByHandle(const AdsCall& call, Answer& answer) {
    const auto found = handles_.find(call.indexOffset);
    if (found == handles_.end()) {
        journal_.Add({JournalEntry::Kind::Read, Journal::NoName(), Journal::NoName(),
                      call.readLength, AdsResult::SymbolNotFound},
                     {});
        return DataAnswer(AdsResult::SymbolNotFound, {});
    }
    return ReadValue(JournalEntry::Kind::Read, found->second.name, call.readLength, answer);
}

AnswerBytes ControllerCore::ReadByName(const AdsCall& call, Answer& answer) {
    const std::string_view spelled = NameUpToNul(call.writeData);
    std::optional<Resolved> uncached;
    const Resolved* name = spelled.empty() ? nullptr : Resolve(spelled, uncached);
    auto fail = [&](std::uint32_t code) {
        journal_.Add(
            RefusedByName(JournalEntry::Kind::ReadByName, spelled, name, call.readLength, code),
            {});
        return DataAnswer(code, {});
    };
    if (const auto injected = InjectedFailure(spelled, name)) return fail(*injected);
    if (!name) return fail(AdsResult::SymbolNotFound);
    // No handle is opened, so a read by name does not count towards the handle limits.
    return ReadValue(JournalEntry::Kind::ReadByName, *name, call.readLength, answer);
}

AnswerBytes ControllerCore::ReadValue(JournalEntry::Kind kind, const Resolved& name,
                                      std::uint32_t readLength, Answer& answer) {
    std::size_t length = readLength;
    // A read of 8 bytes from a variable of 4 is refused with InvalidSize, or, with
    // shortReadOnOverlong, answered with 4 bytes and a length field of 4. The journal notes the 8
    // asked for in both cases.
    if (length > name.target.size) {
        if (!config_.shortReadOnOverlong) {
            journal_.Add({kind, name.spelled, name.declared, readLength, AdsResult::InvalidSize},
                         {});
            return DataAnswer(AdsResult::InvalidSize, {});
        }
        length = name.target.size;
    }
    // The journal copies the data only when it differs from the last read of the variable,
    // and the answer is sent from the journal's copy; without one, from a copy of its own.
    const std::span<const std::uint8_t> data =
        std::span<const std::uint8_t>(symbols_.At(name.target.symbol).bytes)
            .subspan(name.target.offset, length);
    // Set apart from readData, which stays empty when the data is copied into the payload and so
    // cannot tell whether the answer carries any.
    answer.carriesReadData = !data.empty();
    answer.readData = journal_.Add({kind, name.spelled, name.declared, readLength, 0}, data);
    if (!answer.readData) return DataAnswer(0, data);
    // The length field already counts data that is not in the payload yet; it has to follow the
    // head, through JoinReadData or sent from readData.
    return DataHead(0, data.size(), 0);
}

// Stores the bytes, journals the write and then runs the hooks, so that a hook finds the new value
// in the variable. Refused writes are journalled with their data and change nothing.
AnswerBytes ControllerCore::WriteByHandle(const AdsCall& call) {
    using Kind = JournalEntry::Kind;
    const auto length = static_cast<std::uint32_t>(call.writeData.size());
    const auto found = handles_.find(call.indexOffset);
    if (found == handles_.end()) {
        journal_.Add(
            {Kind::Write, Journal::NoName(), Journal::NoName(), length, AdsResult::SymbolNotFound},
            call.writeData);
        return ResultOnly(AdsResult::SymbolNotFound);
    }
    // A copy: a write hook may open or release handles.
    const OpenHandle open = found->second;
    if (call.writeData.size() > open.name.target.size) {
        journal_.Add(
            {Kind::Write, open.name.spelled, open.name.declared, length, AdsResult::InvalidSize},
            call.writeData);
        return ResultOnly(AdsResult::InvalidSize);
    }
    auto& bytes = symbols_.At(open.name.target.symbol).bytes;
    std::copy(call.writeData.begin(), call.writeData.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(open.name.target.offset));
    journal_.Add({Kind::Write, open.name.spelled, open.name.declared, length, 0}, call.writeData);
    // Hooks belong to whole variables; a write into one array element is just data.
    if (open.name.target.offset == 0 && open.name.target.size == bytes.size()) {
        // The condition looks at the handle's target and not at the write, so a hook can get fewer
        // bytes than the variable holds and has to check the length itself.
        RunHooks(open.name.target.symbol, call.writeData);
    }
    return ResultOnly(0);
}

// The handle to release comes in the 4 bytes of data, not in the index offset as for reads and
// writes.
AnswerBytes ControllerCore::Release(const AdsCall& call) {
    using Kind = JournalEntry::Kind;
    const auto length = static_cast<std::uint32_t>(call.writeData.size());
    const auto refused = [&](std::uint32_t code) {
        journal_.Add({Kind::Release, Journal::NoName(), Journal::NoName(), length, code},
                     call.writeData);
        return ResultOnly(code);
    };
    if (call.writeData.size() != 4) return refused(AdsResult::InvalidSize);
    const auto handle = GetLe<std::uint32_t>(call.writeData, 0);
    const auto found = handles_.find(handle);
    if (found == handles_.end()) return refused(AdsResult::SymbolNotFound);
    journal_.Add({Kind::Release, Journal::NoName(), found->second.name.declared, length, 0},
                 call.writeData);
    // The connection's count stays until it closes: a handle per request would otherwise
    // add and drop it every time.
    if (auto count = handlesPerConnection_.find(found->second.connection);
        count != handlesPerConnection_.end()) {
        --count->second;
    }
    // Erased last, because the journal note and the count above still read the entry.
    handles_.erase(found);
    return ResultOnly(0);
}

// Finds the first reason to refuse, subscribes when there is none, and journals and answers both
// cases in the same form. A refusal found here carries notification handle 0.
AnswerBytes ControllerCore::AddNotification(const AmsHeader& header,
                                            std::span<const std::uint8_t> data,
                                            ConnectionId connection) {
    const NotificationFields fields = DecodeNotificationFields(data);
    const OpenHandle* open = nullptr;
    std::uint32_t result = 0;
    if (!fields.wellFormed) {
        result = AdsResult::InvalidSize;
    } else if (fields.group != IndexGroup::ValueByHandle) {
        result = AdsResult::ServiceNotSupported;
    } else if (const auto found = handles_.find(fields.offset); found != handles_.end()) {
        // Set before the configuration is asked, so that the journal names the variable even when
        // notifications are not served.
        open = &found->second;
        if (!config_.servesNotifications) result = AdsResult::ServiceNotSupported;
    } else {
        result = AdsResult::SymbolNotFound;
    }
    NotificationBoard::Added added{result, 0};
    if (open != nullptr && result == 0) {
        // Holds the variable's place and not its handle, so releasing the handle leaves the
        // notification running.
        const NotifiedValue value{open->name.target.symbol, open->name.target.offset,
                                  open->name.target.size};
        added = notifications_.Add(connection, header.sourceNetId, header.sourcePort, value, fields,
                                   std::chrono::steady_clock::now());
    }
    // At most the first 40 bytes of the request are noted, so that an overlong one does not fill
    // the journal.
    journal_.Add(
        {JournalEntry::Kind::AddNotification, open ? open->name.spelled : Journal::NoName(),
         open ? open->name.declared : Journal::NoName(), fields.length, added.result},
        data.first(std::min<std::size_t>(data.size(), 40)));
    // The ticker may sleep long while every model is idle: the first sample is due now.
    if (added.result == 0 && changeListener_) changeListener_();
    AnswerBytes payload = ResultOnly(added.result);
    payload.AppendLe<std::uint32_t>(added.handle);
    return payload;
}

AnswerBytes ControllerCore::DeleteNotification(std::span<const std::uint8_t> data,
                                               ConnectionId connection) {
    // The connection is passed along with the handle. Bytes after the first 4 are ignored and stay
    // out of the journal, though the length noted there counts them.
    const std::uint32_t result =
        data.size() < 4 ? AdsResult::InvalidSize
                        : notifications_.Delete(connection, GetLe<std::uint32_t>(data, 0));
    journal_.Add({JournalEntry::Kind::DeleteNotification, Journal::NoName(), Journal::NoName(),
                  static_cast<std::uint32_t>(data.size()), result},
                 data.first(std::min<std::size_t>(data.size(), 4)));
    return ResultOnly(result);
}

// Has to follow the connection's last request: a handle opened afterwards would create its entries
// again, with nothing left to remove them. Without this call, the handles of clients that left
// would go on using up kMaxHandles.
void ControllerCore::ConnectionClosed(ConnectionId connection) {
    std::lock_guard lock(mutex_);
    notifications_.ConnectionClosed(connection);
    std::erase_if(handles_,
                  [&](const auto& entry) { return entry.second.connection == connection; });
    handlesPerConnection_.erase(connection);
}

void ControllerCore::RunHooks(std::size_t symbol, std::span<const std::uint8_t> bytes) {
    const auto found = hooks_.find(symbol);
    if (found != hooks_.end()) {
        // A hook must not add another for the same variable, since the vector walked here could
        // move. One that throws is reported each time, the others still run, and the client's
        // write is answered as successful.
        for (auto& hook : found->second) {
            try {
                hook(*this, bytes);
            } catch (const std::exception& error) {
                Report(symbols_.At(symbol).name.c_str(), error);
            }
        }
    }
    // A variable no model listens to changes nothing a tick would publish: no wake-up of
    // the ticker for it.
    if (found == hooks_.end()) {
        Publish();
    } else {
        PublishChange();
    }
}

}  // namespace Orvane::Sim
