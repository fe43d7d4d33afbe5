#pragma once

// Station telemetry to an MQTT broker (docs/telemetry.md):
//   orvmotion/STATION/state   retained: {"online": true, ...}; the will sets it offline
//   orvmotion/STATION/status  the controller's status at the set rate, or on change (at most
//                             at that rate) while status by push is in use (QoS 0, not kept)
//   orvmotion/STATION/runs    each finished run's summary (QoS 1) with its record id
// Runs wait in the run log until the broker acknowledges them, so a broker that is away gets
// them when it is back; live status is not queued.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "../TelemetryOptions.h"
#include "../Tool.h"
#include "MqttClient.h"
#include "orvmotion/RunLog.h"

namespace OrvTool::Telemetry {

// What a run's message carries: its summary, the station and a record id unique across
// stations ("STATION/ID"), by which consumers drop the duplicates QoS 1 may bring.
nlohmann::json RunMessage(const std::string& station, const Orvane::Motion::RunRecord& run);

class Publisher final : public TelemetryRun {
  public:
    // Reads the password file and connects in the background; raises a usage error for bad
    // options. The link of the process must be set up already.
    Publisher(const Tool& tool, const TelemetryOptions& options);
    // Sets the station offline (retained) and disconnects cleanly.
    ~Publisher() override;
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;

    // The broker refused the connection (bad credentials, a banned client): its answer, which
    // does not change by trying again. Empty otherwise.
    std::optional<BrokerRefusal> Refusal() const override;
    std::string Topic() const override { return prefix_; }

  private:
    void Loop();
    void PublishStatus(bool announce);
    void PublishRuns();
    void OnConnect(int code);
    void OnAcknowledged(int messageId);
    std::string StatePayload(bool online) const;

    const Tool& tool_;
    TelemetryOptions options_;
    std::string station_;
    std::string prefix_;  // "orvmotion/STATION/"
    std::unique_ptr<Orvane::Motion::RunLog> log_;
    std::unique_ptr<MqttClient> client_;
    // Used by the loop's thread only.
    nlohmann::json lastStatus_;
    std::chrono::steady_clock::time_point nextStatus_{};

    mutable std::mutex mutex_;  // guards the members below
    std::condition_variable wake_;
    std::map<int, std::int64_t> pendingRuns_;  // message id -> run id
    std::string refusal_;
    bool announce_ = false;  // connected anew: state and queued runs go out
    bool stopping_ = false;
    std::thread loop_;
};

}  // namespace OrvTool::Telemetry
