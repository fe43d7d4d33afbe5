/*
 * Keeps one MQTT connection going and turns libmosquitto's C callbacks into two std::function
 * calls and a few shared fields. The constructor sets the options, then makes the first attempt;
 * if that fails, a helper thread repeats it until libmosquitto's network thread can take over.
 * From then on callbacks set connected_, which Publish checks before it queues a message. A failed
 * TLS handshake is picked out of the log text and kept under tlsMutex_ for TlsFailure and
 * Untrusted. Close sends a last retained message and disconnects; the destructor may follow it,
 * since the helper thread is joined only once.
 */
#include "MqttClient.h"

#include <mosquitto.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "../SecretInput.h"
#include "../ToolError.h"

namespace OrvTool::Telemetry {
namespace {

constexpr int kKeepAliveSeconds = 30;
constexpr std::chrono::seconds kFirstRetry{1};
constexpr std::chrono::seconds kLastRetry{30};

void StartLibrary() {
    // libmosquitto wants its init call before any other; with call_once a second client, even one
    // made at the same time on another thread, waits for it and does not repeat it.
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

}  // namespace

MqttClient::MqttClient(MqttSettings settings, OnConnect onConnect, OnAcknowledged onAcknowledged)
    : settings_(std::move(settings)),
      onConnect_(std::move(onConnect)),
      onAcknowledged_(std::move(onAcknowledged)) {
    StartLibrary();
    // `true` asks for a clean session, so the broker keeps nothing between connections; `this`
    // comes back as `self` in the callbacks.
    client_ = mosquitto_new(settings_.clientId.c_str(), true, this);
    if (client_ == nullptr)
        throw ToolError(kExitConnection, "MqttError", "cannot make an MQTT client");
    mosquitto_int_option(client_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    mosquitto_connect_callback_set(client_, &MqttClient::Connected);
    mosquitto_disconnect_callback_set(client_, &MqttClient::Disconnected);
    mosquitto_publish_callback_set(client_, &MqttClient::Published);
    mosquitto_log_callback_set(client_, &MqttClient::Logged);
    // The will travels in the connect packet, so it has to be set before Connect.
    mosquitto_will_set(client_, settings_.willTopic.c_str(),
                       static_cast<int>(settings_.willPayload.size()), settings_.willPayload.data(),
                       1, true);
    // An empty password is passed as null: the user name then goes out with no password field at
    // all.
    if (!settings_.url.user.empty()) {
        mosquitto_username_pw_set(
            client_, settings_.url.user.c_str(),
            settings_.password.empty() ? nullptr : settings_.password.c_str());
    }
    if (settings_.url.tls) {
        const char* caFile = settings_.caFile.empty() ? nullptr : settings_.caFile.c_str();
        // Either the given CA file or the system directory is used, not both, so a private CA
        // replaces the system's.
        const char* caPath = caFile ? nullptr : "/etc/ssl/certs";
        if (mosquitto_tls_set(client_, caFile, caPath, nullptr, nullptr, nullptr) !=
            MOSQ_ERR_SUCCESS) {
            throw UsageError("--mqtt-ca: cannot use '" + settings_.caFile + "' for TLS");
        }
    }
    mosquitto_reconnect_delay_set(client_, kFirstRetry.count(), kLastRetry.count(), true);
    switch (Connect()) {
        case Attempt::Started:
            return;
        case Attempt::BrokerAway:
            connector_ = std::thread([this] { ConnectWhenTheBrokerIsBack(); });
            return;
        case Attempt::NoThread:
            // The destructor does not run for a constructor that throws, so the handle is freed
            // here.
            mosquitto_destroy(client_);
            throw ToolError(kExitConnection, "MqttError", "cannot start the MQTT client's thread");
    }
}

// Starts the network thread once a connection is under way.
MqttClient::Attempt MqttClient::Connect() {
    // Returns before the broker has answered. Started therefore means only that the network thread
    // runs; the answer arrives in Connected.
    const int result = mosquitto_connect_async(client_, settings_.url.host.c_str(),
                                               settings_.url.port, kKeepAliveSeconds);
    // A failed TLS handshake is not tried again: the tool ends on it (see TlsFailure).
    if (result != MOSQ_ERR_SUCCESS && result != MOSQ_ERR_TLS) return Attempt::BrokerAway;
    return mosquitto_loop_start(client_) == MOSQ_ERR_SUCCESS ? Attempt::Started : Attempt::NoThread;
}

// The same back-off as libmosquitto's own reconnection.
void MqttClient::ConnectWhenTheBrokerIsBack() {
    // The constructor has already tried once, so this waits first: 1, 2, 4, 8, 16, then 30 s each
    // time. wait_for gives false on a timeout (try again) and true once stopping_ is set.
    std::chrono::seconds delay = kFirstRetry;
    std::unique_lock lock(connectorMutex_);
    while (!connectorWake_.wait_for(lock, delay, [this] { return stopping_; })) {
        // Without a thread there is nobody to tell: the client stays unconnected.
        if (Connect() != Attempt::BrokerAway) return;
        delay = std::min(delay * 2, kLastRetry);
    }
}

// Setting the flag under the mutex keeps the wake-up from falling between the helper's check and
// its sleep. After the join no helper uses client_ any more.
void MqttClient::StopConnecting() {
    {
        std::lock_guard lock(connectorMutex_);
        stopping_ = true;
    }
    connectorWake_.notify_all();
    if (connector_.joinable()) connector_.join();
}

MqttClient::~MqttClient() {
    StopConnecting();
    mosquitto_disconnect(client_);
    // Both threads must be gone before the handle is destroyed; `true` stops the network thread
    // even if the disconnect has not ended it.
    mosquitto_loop_stop(client_, true);
    mosquitto_destroy(client_);
    WipeSecret(settings_.password);
}

int MqttClient::Publish(const std::string& topic, const std::string& payload, int qos,
                        bool retain) {
    if (!connected_.load()) return -1;
    int messageId = 0;
    const int result =
        mosquitto_publish(client_, &messageId, topic.c_str(), static_cast<int>(payload.size()),
                          payload.data(), qos, retain);
    return result == MOSQ_ERR_SUCCESS ? messageId : -1;
}

void MqttClient::Close(const std::string& topic, const std::string& payload) {
    StopConnecting();
    if (connected_.load()) {
        Publish(topic, payload, 1, true);
        // The loop thread sends it; a moment for it to leave before the disconnect.
        for (int i = 0; i < 20 && mosquitto_want_write(client_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    mosquitto_disconnect(client_);
}

std::string MqttClient::ConnectText(int code) {
    return mosquitto_connack_string(code);
}

std::string MqttClient::TlsFailure() const {
    std::lock_guard lock(tlsMutex_);
    return tlsFailure_;
}

bool MqttClient::Untrusted() const {
    std::lock_guard lock(tlsMutex_);
    return untrusted_;
}

void MqttClient::Connected(mosquitto*, void* self, int code) {
    auto* client = static_cast<MqttClient*>(self);
    // Stored before the callback, so a thread woken by it already finds Publish open. A refusal
    // (non-zero code) is passed on too.
    client->connected_.store(code == 0);
    client->onConnect_(code);
}

void MqttClient::Disconnected(mosquitto*, void* self, int) {
    static_cast<MqttClient*>(self)->connected_.store(false);
}

void MqttClient::Published(mosquitto*, void* self, int messageId) {
    static_cast<MqttClient*>(self)->onAcknowledged_(messageId);
}

// libmosquitto tells of a failed handshake only in its log: "OpenSSL Error[0]: error:0A000086:
// SSL routines::certificate verify failed". The connection's SSL object is still there then,
// with the certificate check's own reason.
void MqttClient::Logged(mosquitto* connection, void* self, int level, const char* text) {
    constexpr const char* kTlsError = "OpenSSL Error";
    auto* client = static_cast<MqttClient*>(self);
    if ((level & MOSQ_LOG_ERR) == 0 || std::strncmp(text, kTlsError, std::strlen(kTlsError)) != 0 ||
        client->connected_.load()) {
        return;
    }
    std::string reason = text;
    // Keeps what follows the last colon: "error:0A000086:SSL routines::certificate verify failed"
    // becomes "certificate verify failed".
    if (const auto colon = reason.rfind(':'); colon != std::string::npos) {
        reason = reason.substr(colon + 1);
    }
    bool untrusted = reason.find("certificate verify failed") != std::string::npos;
    if (auto* tls = static_cast<SSL*>(mosquitto_ssl_get(connection))) {
        const long verified = SSL_get_verify_result(tls);
        if (verified != X509_V_OK) {
            untrusted = true;
            reason += std::string(": ") + X509_verify_cert_error_string(verified);
        }
    }
    std::lock_guard lock(client->tlsMutex_);
    // The first failure stays; later log lines do not replace the reason or its untrusted_ flag.
    if (client->tlsFailure_.empty()) {
        client->tlsFailure_ = reason;
        client->untrusted_ = untrusted;
    }
}

}  // namespace OrvTool::Telemetry
