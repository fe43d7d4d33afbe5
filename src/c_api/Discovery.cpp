// Finding controllers and registering this computer with them.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "c_api/CallGuard.h"
#include "orvmotion/AdsDiscovery.h"

namespace {

namespace Ads = Orvane::Motion::Ads;

// Copies `text` into a fixed member, cut to fit, always terminated.
template <std::size_t N>
void CopyText(char (&target)[N], const std::string& text) {
    // One place is held back for the terminator: a 20-character text going into a 16-byte member
    // keeps 15 characters, and target[15] becomes the null. N is deduced from the array, so a
    // plain pointer does not compile here.
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// Version numbers are copied whether or not they were reported, so a reader must look at
// hasVersion and hasOsVersion first. The net id copy takes its length from the C++ side, so the C
// array must hold at least that many bytes.
orv_system_identity ToC(const Ads::SystemIdentity& in) {
    orv_system_identity out{};
    CopyText(out.address, in.address);
    CopyText(out.computerName, in.computerName);
    CopyText(out.osServicePack, in.osServicePack);
    CopyText(out.fingerprint, in.fingerprint);
    std::copy(in.netId.begin(), in.netId.end(), out.netId);
    out.hasVersion = in.hasVersion ? 1 : 0;
    out.versionMajor = in.versionMajor;
    out.versionMinor = in.versionMinor;
    out.versionBuild = in.versionBuild;
    out.hasOsVersion = in.hasOsVersion ? 1 : 0;
    out.osMajor = static_cast<std::uint32_t>(in.osMajor);
    out.osMinor = static_cast<std::uint32_t>(in.osMinor);
    out.osBuild = static_cast<std::uint32_t>(in.osBuild);
    out.osPlatform = static_cast<std::uint32_t>(in.osPlatform);
    return out;
}

// A negative timeout is refused by a throw. Callers use this as a function argument, so the
// refusal comes before the network call starts.
std::chrono::milliseconds TimeoutOf(std::int32_t timeoutMs) {
    OrvC::RequireTimeout(timeoutMs);
    return std::chrono::milliseconds(timeoutMs);
}

// The password's copy is wiped before the call returns.
class SecretText {
  public:
    explicit SecretText(const char* text) : text_(text) {}
    ~SecretText() {
        // Writing through a volatile pointer keeps the compiler from dropping these stores as
        // useless, since the string is about to be destroyed.
        volatile char* bytes = text_.data();
        for (std::size_t i = 0; i < text_.size(); ++i) bytes[i] = '\0';
    }
    // Deleting the copies also leaves the class without a move, so the text stays in the one
    // object whose destructor clears it.
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace

extern "C" {

int32_t orv_identify(const char* host, uint16_t port, int32_t timeout_ms,
                     orv_system_identity* system) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointers({host, system});
        const auto found = Ads::Identify(host, port, TimeoutOf(timeout_ms));
        // A nonzero result goes back to the caller as it is, and `system` is left unwritten.
        if (found.result != 0) return static_cast<std::int32_t>(found.result);
        *system = ToC(found.system);
        return ORV_OK;
    });
}

int32_t orv_discover(const char* address, uint16_t port, int32_t timeout_ms,
                     orv_system_identity* systems, int32_t capacity, int32_t* count) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointers({address, count});
        if (capacity < 0) OrvC::Refuse(ORV_E_INVALID_ARGUMENT);
        // A null `systems` is accepted with a capacity of 0, which asks for the count alone.
        if (systems == nullptr && capacity > 0) OrvC::Refuse(ORV_E_NULL_POINTER);
        const auto found = Ads::Discover(address, TimeoutOf(timeout_ms), port);
        if (found.result != 0) return static_cast<std::int32_t>(found.result);
        // With room for 2 and 3 systems found, two are written, `count` becomes 3 and the result
        // is ORV_E_BUFFER_TOO_SMALL. A repeated call searches again, so the number may have
        // changed. The cast relies on the earlier refusal of negative capacities.
        const std::size_t given =
            std::min(found.systems.size(), static_cast<std::size_t>(capacity));
        for (std::size_t i = 0; i < given; ++i) systems[i] = ToC(found.systems[i]);
        *count = static_cast<std::int32_t>(found.systems.size());
        return given < found.systems.size() ? ORV_E_BUFFER_TOO_SMALL : ORV_OK;
    });
}

int32_t orv_add_remote_route(const char* host, uint16_t port, const char* route_name,
                             const uint8_t* net_id, const char* host_address, const char* user,
                             const char* password, int32_t temporary, int32_t timeout_ms,
                             int32_t* answered) {
    return OrvC::Guarded([&] {
        OrvC::RequirePointers({host, route_name, net_id, host_address, user, password});
        Ads::AmsNetId netId{};
        // The caller must supply as many bytes as an AmsNetId holds; a bare pointer gives no way
        // to check that.
        std::copy(net_id, net_id + netId.size(), netId.begin());
        // Being a local object, it is also cleared when a refused timeout or an exception from the
        // route call unwinds the lambda.
        const SecretText secret(password);
        const auto route =
            Ads::AddRemoteRoute(host, route_name, netId, host_address, user, secret.Text(),
                                OrvC::Flag(temporary), TimeoutOf(timeout_ms), port);
        // `answered` is optional and is written even when the route's result is an error, so the
        // caller can tell a reply that reported failure from no reply.
        if (answered != nullptr) *answered = route.answered ? 1 : 0;
        return static_cast<std::int32_t>(route.result);
    });
}

}  // extern "C"
