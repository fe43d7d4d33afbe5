#include <map>
#include <string>
#include <utility>

#include "ads/PerThread.h"
#include "link/AdsConnection.h"

namespace {

struct Frame {
    bool open = false;
    bool statusRead = false;
    std::map<std::pair<std::string, std::uint32_t>, AdsConnection::FrameRead> reads;
};

thread_local Frame* frameSlot = nullptr;

Frame& ThisThreadsFrame() {
    return Orvane::Motion::Ads::PerThread(frameSlot);
}

}  // namespace

bool AdsConnection::BeginFrame() {
    Frame& frame = ThisThreadsFrame();
    if (frame.open) return false;
    frame = Frame{};
    frame.open = true;
    return true;
}

void AdsConnection::EndFrame() {
    ThisThreadsFrame() = Frame{};
}

AdsConnection::FrameRead* AdsConnection::RememberedRead(const char* symbol, std::uint32_t length) {
    Frame& frame = ThisThreadsFrame();
    if (!frame.open) return nullptr;
    // The first request creates an empty entry. Map nodes do not move, so the pointer stays valid
    // until the frame ends.
    return &frame.reads[{symbol, length}];
}

bool AdsConnection::FrameHoldsStatus() {
    Frame& frame = ThisThreadsFrame();
    if (!frame.open) return false;
    const bool held = frame.statusRead;
    frame.statusRead = true;
    return held;
}
