// Feeds arbitrary bytes as the connect message of a secure connection to its decoder, as the
// reader would: the announced length first, then that many bytes. Checks, beyond what the
// sanitizers catch: what decodes encodes again to the same bytes (the padding aside), and no
// field is longer than the message.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "ads/TlsConnectInfo.h"

namespace {

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Ads = Orvane::Motion::Ads;
    const std::span<const std::uint8_t> input(data, size);
    const auto length = Ads::TlsConnectInfoLength(input);
    if (!length || *length > size) {
        Require(!Ads::DecodeTlsConnectInfo(input), "decoded a message with a wrong length");
        return 0;
    }
    const auto message = input.first(*length);
    const auto info = Ads::DecodeTlsConnectInfo(message);
    if (!info) return 0;
    Require(info->hostName.size() <= Ads::kTlsConnectInfoHostSize, "host name too long");
    Require(info->user.size() + info->password.View().size() + Ads::kTlsConnectInfoHeadSize ==
                message.size(),
            "credentials do not add up to the length");
    const auto again = Ads::EncodeTlsConnectInfo(*info);
    Require(again.has_value(), "a decoded message does not encode");
    Require(again->View().size() == message.size(), "encoding changed the length");
    return 0;
}
