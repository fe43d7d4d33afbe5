// Feeds arbitrary bytes as a notification frame's data to the transport's decoder. Checks,
// beyond what the sanitizers catch: every sample's value lies inside the data (and inside
// the announced length), samples come in wire order without overlapping, and a frame that
// decodes completely accounts for its announced length.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "ads/NotificationFrame.h"

namespace {

using namespace Orvane::Motion::Ads;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::span<const std::uint8_t> data(bytes, size);
    const std::uint8_t* end = bytes + size;
    if (size >= 4) {
        const std::uint64_t announced = ReadU32(bytes);
        if (announced + 4 < size) end = bytes + 4 + announced;
    }
    const std::uint8_t* next =
        bytes + (size < kNotificationHeadSize ? size : kNotificationHeadSize);
    std::size_t samples = 0;
    const auto status = DecodeNotificationFrame(data, [&](const NotificationSample& sample) {
        Require(sample.value.data() >= next + kSampleHeadSize, "a sample after the one before");
        Require(sample.value.data() + sample.value.size() <= end, "a value inside the frame");
        next = sample.value.data() + sample.value.size();
        ++samples;
    });
    if (status == NotificationFrameStatus::Complete) {
        Require(size >= kNotificationHeadSize, "a complete frame has its head");
        Require(next <= end, "a complete frame ends inside its length");
    }
    return 0;
}
