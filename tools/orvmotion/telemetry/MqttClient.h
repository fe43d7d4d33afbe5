#pragma once

// One connection to an MQTT broker (libmosquitto's threaded client): a last will, TLS and a
// user name with password when asked, reconnection with back-off while the broker is away,
// and each QoS 1 message's acknowledgement handed back by its message id.
//
// Threads: the callbacks run on libmosquitto's network thread; the calls are thread-safe.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "MqttUrl.h"

struct mosquitto;

namespace OrvTool::Telemetry {

struct MqttSettings {
    MqttUrl url;
    std::string password;  // wiped when the client goes
    std::string caFile;    // mqtts: the broker's CA; empty: the system's
    std::string clientId;
    std::string willTopic;
    std::string willPayload;  // retained, QoS 1
};

class MqttClient {
  public:
    // Called on every (re)connection with the broker's answer (0: accepted).
    using OnConnect = std::function<void(int code)>;
    using OnAcknowledged = std::function<void(int messageId)>;

    MqttClient(MqttSettings settings, OnConnect onConnect, OnAcknowledged onAcknowledged);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    bool Connected() const { return connected_.load(); }
    // Why the TLS handshake failed, in OpenSSL's words, with the certificate's fault when it
    // was not trusted; empty while none failed. libmosquitto does not try such a broker again.
    std::string TlsFailure() const;
    // The failure was the broker's certificate (not signed by the CA, not made out for it).
    bool Untrusted() const;
    // The message id, or -1 when it could not be queued (not connected, too large).
    int Publish(const std::string& topic, const std::string& payload, int qos, bool retain);
    // Sends `payload` to `topic` retained, waits (bounded) for it to go out, then disconnects
    // cleanly, so that the will is not sent.
    void Close(const std::string& topic, const std::string& payload);
    // "not authorised", "connection refused" ...: the broker's answer code in words.
    static std::string ConnectText(int code);

  private:
    enum class Attempt { Started, BrokerAway, NoThread };
    Attempt Connect();
    void ConnectWhenTheBrokerIsBack();
    void StopConnecting();

    static void Connected(mosquitto*, void* self, int code);
    static void Disconnected(mosquitto*, void* self, int code);
    static void Published(mosquitto*, void* self, int messageId);
    static void Logged(mosquitto*, void* self, int level, const char* text);

    MqttSettings settings_;
    OnConnect onConnect_;
    OnAcknowledged onAcknowledged_;
    mosquitto* client_ = nullptr;
    std::atomic<bool> connected_{false};
    // Until the first connection is made: libmosquitto's loop tries again only a connection
    // that was once made, so a broker away at the start is tried again from here.
    std::thread connector_;
    std::mutex connectorMutex_;  // guards stopping_
    std::condition_variable connectorWake_;
    bool stopping_ = false;
    mutable std::mutex tlsMutex_;  // guards the two below
    std::string tlsFailure_;
    bool untrusted_ = false;
};

}  // namespace OrvTool::Telemetry
