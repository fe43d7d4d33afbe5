// Feeds arbitrary bytes as a datagram of the UDP discovery service to both readers: the
// library's answer decoder (with the invoke id and service the datagram itself carries, so
// that inputs get past the header checks) and the virtual controller's request decoder.
// Checks, beyond what the sanitizers catch: decoded texts are printable ASCII and no longer
// than the datagram, and every request tag lies inside it.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "ads/ByteOrder.h"
#include "ads/DiscoveryMessage.h"
#include "sim/core/DiscoveryDatagram.h"

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

void RequirePrintable(const std::string& text, std::size_t size) {
    Require(text.size() <= size, "a text longer than the datagram");
    for (char c : text) Require(c >= 0x20 && c <= 0x7E, "a text with a non-printable byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Ads = Orvane::Motion::Ads;
    const std::span<const std::uint8_t> datagram(data, size);
    if (size >= Ads::kDiscoveryHeaderSize) {
        const std::uint32_t invokeId = Ads::ReadU32(data + 4);
        const std::uint32_t service = Ads::ReadU32(data + 8) & ~Ads::DiscoveryService::AnswerBit;
        if (const auto answer = Ads::DecodeDiscoveryAnswer(datagram, invokeId, service)) {
            const Ads::SystemIdentity& system = answer->identity;
            RequirePrintable(system.computerName, size);
            RequirePrintable(system.fingerprint, size);
            RequirePrintable(system.osServicePack, size);
        }
    }
    if (const auto request = Orvane::Sim::DecodeDiscoveryRequest(datagram)) {
        std::size_t total = 0;
        for (const auto& [id, value] : request->tags) total += value.size();
        Require(total <= size, "request tags hold more bytes than the datagram");
    }
    return 0;
}
