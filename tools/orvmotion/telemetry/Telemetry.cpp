/*
 * Publishes a station's state, live status and finished runs over one MqttClient. A single loop
 * thread does the periodic sending; the client's callbacks only record what happened under mutex_
 * and wake it. A new connection sets announce_, which makes the next pass send the online state, a
 * status and the waiting runs. A run goes from the log to the broker, its message id waits in
 * pendingRuns_, and the acknowledgement marks it published in the log. Destruction ends the loop
 * first and then sends the offline state.
 */
#include "Telemetry.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>

#include "../SecretInput.h"
#include "../ToolError.h"
#include "../records/RunDocument.h"
#include "../records/RunLogAccess.h"
#include "LiveStatus.h"
#include "orvmotion/StatusPush.h"
#include "orvmotion/System.h"

namespace OrvTool::Telemetry {

using nlohmann::json;

namespace {

constexpr std::size_t kRunsPerPass = 50;
constexpr double kMaxRateHz = 50.0;
// With status by push, how often the loop looks whether the status changed. A look sends
// nothing to the controller but builds the whole document: every 20 ms cost three times the
// CPU of polling at 10 Hz (bench/records/telemetry_cost.sh).
constexpr std::chrono::milliseconds kChangeLook{100};

bool StatusPushed() {
    return Orvane::Motion::GetStatusPushState().mode == Orvane::Motion::StatusMode::Push;
}

}  // namespace

json RunMessage(const std::string& station, const Orvane::Motion::RunRecord& run) {
    json message = RunSummaryJson(run);
    // Run ids count within one log only, so the station goes in front: run 42 of "cell1" becomes
    // "cell1/42".
    message["recordId"] = fmt::format("{}/{}", station, run.id);
    json positions = json::array();
    for (const auto& position : run.positions) {
        positions.push_back(
            {{"axis", position.axis}, {"position", position.position}, {"unit", position.unit}});
    }
    message["positions"] = positions;
    return message;
}

Publisher::Publisher(const Tool& tool, const TelemetryOptions& options)
    : tool_(tool), options_(options), station_(StationName(tool)) {
    CheckStationName(station_);
    // The negated test also refuses NaN, for which both comparisons are false. Zero must not pass
    // either, as the period is 1 / rateHz.
    if (!(options.rateHz > 0 && options.rateHz <= kMaxRateHz)) {
        throw UsageError(fmt::format("--rate: from above 0 to {} messages a second", kMaxRateHz));
    }
    prefix_ = "orvmotion/" + station_ + "/";
    MqttSettings settings;
    settings.url = ParseMqttUrl(options.url);
    if (!options.passwordFile.empty()) {
        if (settings.url.user.empty()) {
            throw UsageError("--mqtt-password-file needs a user: mqtt://USER@HOST");
        }
        settings.password = ReadSecretFromFile(options.passwordFile);
    }
    settings.caFile = options.caFile;
    // A broker drops the older of two connections with the same client id; the process id keeps
    // two processes for one station apart.
    settings.clientId = fmt::format("orvmotion-{}-{}", station_, static_cast<long>(getpid()));
    settings.willTopic = prefix_ + "state";
    // Built now and held by the broker until needed, so the time in the will is that of the start,
    // not of the lost connection.
    settings.willPayload = StatePayload(false);
    // The order matters: the client's callbacks may run at once and use log_, and the loop uses
    // both log_ and client_.
    log_ = OpenRunLog(tool);
    client_ = std::make_unique<MqttClient>(
        std::move(settings), [this](int code) { OnConnect(code); },
        [this](int messageId) { OnAcknowledged(messageId); });
    loop_ = std::thread([this] { Loop(); });
}

Publisher::~Publisher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The loop is the one that sends "online": true, so it must have ended before the offline
    // state goes out, or the retained message could be the wrong one.
    loop_.join();
    client_->Close(prefix_ + "state", StatePayload(false));
}

std::optional<BrokerRefusal> Publisher::Refusal() const {
    {
        std::lock_guard lock(mutex_);
        if (!refusal_.empty()) {
            return BrokerRefusal{
                "BrokerRefused",
                fmt::format("the broker at {} refused the connection: {}", options_.url, refusal_)};
        }
    }
    const std::string failure = client_->TlsFailure();
    if (failure.empty()) return std::nullopt;
    if (!client_->Untrusted()) {
        return BrokerRefusal{"BrokerTlsFailed",
                             fmt::format("the TLS handshake with the broker at {} failed: {}",
                                         options_.url, failure)};
    }
    const std::string ca =
        options_.caFile.empty() ? "the system's CAs" : "--mqtt-ca " + options_.caFile;
    return BrokerRefusal{
        "BrokerUntrusted",
        fmt::format("the certificate of the broker at {} is not trusted ({}): it must be signed "
                    "by {} and made out for the host name of the URL",
                    options_.url, failure, ca)};
}

std::string Publisher::StatePayload(bool online) const {
    return json{{"station", station_},
                {"online", online},
                {"netId", tool_.options.netId},
                {"controllerVersion", tool_.Controller().versionText},
                {"time", IsoTime(std::chrono::system_clock::now())}}
        .dump();
}

void Publisher::OnConnect(int code) {
    std::lock_guard lock(mutex_);
    // 4: bad user name or password, 5: not authorised; trying again changes neither.
    if (code == 4 || code == 5) {
        refusal_ = MqttClient::ConnectText(code);
    } else if (code == 0) {
        announce_ = true;
        // Message ids belong to the old connection; once forgotten here, those runs are no longer
        // skipped by PublishRuns and go out again.
        pendingRuns_.clear();  // unacknowledged ones are still unpublished in the log
    }
    wake_.notify_all();
}

void Publisher::OnAcknowledged(int messageId) {
    std::int64_t run = 0;
    {
        std::lock_guard lock(mutex_);
        const auto found = pendingRuns_.find(messageId);
        // The state message is acknowledged through here as well; its id is not in the map and is
        // ignored.
        if (found == pendingRuns_.end()) return;
        run = found->second;
        pendingRuns_.erase(found);
    }
    // Done after the mutex is released, so the write to the log does not hold up the loop.
    log_->MarkPublished(run);
}

void Publisher::PublishRuns() {
    for (const std::int64_t id : log_->Unpublished(kRunsPerPass)) {
        {
            std::lock_guard lock(mutex_);
            bool sent = false;
            // The map is keyed by message id, so the run is looked for among the values. Without
            // this, a run awaiting its acknowledgement would be sent again on every pass.
            for (const auto& [message, run] : pendingRuns_) sent = sent || run == id;
            if (sent) continue;
        }
        const auto run = log_->Get(id);
        if (!run) continue;
        std::lock_guard lock(mutex_);  // before the acknowledgement can arrive
        const int messageId =
            client_->Publish(prefix_ + "runs", RunMessage(station_, *run).dump(), 1, false);
        if (messageId < 0) return;  // not connected: the next connection sends it
        pendingRuns_[messageId] = id;
    }
}

// Polling: every period. Push: when the status changed since the last message (and on each
// new connection), but no sooner than a period after the last one, so that a station whose
// readings never rest still sends at most the set rate.
void Publisher::PublishStatus(bool announce) {
    const auto now = std::chrono::steady_clock::now();
    // Tested before the document is built, so a pass that comes too early costs little. `announce`
    // skips both this and the comparison below.
    if (now < nextStatus_ && !announce) return;
    json status = Serve::CollectLive({tool_.options.netId, ""}, false);
    // Leaves nextStatus_ as it is, so after a quiet spell a change goes out at the next look.
    if (!announce && StatusPushed() && status == lastStatus_) return;
    // On failure nothing is remembered, so the next pass tries with a fresh status.
    if (client_->Publish(prefix_ + "status", status.dump(), 0, false) < 0) return;
    lastStatus_ = std::move(status);
    // At 2 Hz the next message is due 500 ms after this pass began.
    nextStatus_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(1.0 / options_.rateHz));
}

void Publisher::Loop() {
    const auto period = std::chrono::duration<double>(1.0 / options_.rateHz);
    auto nextRuns = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const bool announce = announce_;
        // Taken and cleared under the lock. A connection made while the pass runs sets it again,
        // and the wait below then returns at once.
        announce_ = false;
        // PublishRuns and the callbacks lock mutex_ themselves, so it must not be held during the
        // pass.
        lock.unlock();
        if (client_->Connected()) {
            if (announce) client_->Publish(prefix_ + "state", StatePayload(true), 1, true);
            PublishStatus(announce);
            // The one-second spacing is tested only when a pass runs: polling at 0.1 Hz, runs are
            // looked for every 10 s.
            if (announce || std::chrono::steady_clock::now() >= nextRuns) {
                PublishRuns();
                nextRuns = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            }
        }
        // Asked on each pass, so a change between push and polling takes effect without a restart.
        const auto pause = StatusPushed() ? std::chrono::duration<double>(kChangeLook)
                                          : std::chrono::duration<double>(period);
        lock.lock();
        wake_.wait_for(lock, pause, [this] { return stopping_ || announce_; });
    }
}

}  // namespace OrvTool::Telemetry

namespace OrvTool {

std::unique_ptr<TelemetryRun> StartTelemetry(const Tool& tool, const TelemetryOptions& options) {
    return std::make_unique<Telemetry::Publisher>(tool, options);
}

}  // namespace OrvTool
