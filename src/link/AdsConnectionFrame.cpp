#include <map>
#include <string>
#include <utility>

#include "link/AdsConnection.h"
#include "orvmotion/StatusFrame.h"

namespace {

struct Frame {
    bool open = false;
    bool statusRead = false;
    std::map<std::pair<std::string, std::uint32_t>, AdsConnection::FrameRead> reads;
};

thread_local Frame frame;

}  // namespace

bool AdsConnection::BeginFrame() {
    if (frame.open) return false;
    frame = Frame{};
    frame.open = true;
    return true;
}

void AdsConnection::EndFrame() {
    frame = Frame{};
}

AdsConnection::FrameRead* AdsConnection::RememberedRead(const char* symbol, std::uint32_t length) {
    if (!frame.open) return nullptr;
    return &frame.reads[{symbol, length}];
}

bool AdsConnection::FrameHoldsStatus() {
    if (!frame.open) return false;
    const bool held = frame.statusRead;
    frame.statusRead = true;
    return held;
}

namespace Orvane::Motion {

StatusFrame::StatusFrame() : outermost_(AdsConnection::GetInstance().BeginFrame()) {}

StatusFrame::~StatusFrame() {
    if (outermost_) AdsConnection::GetInstance().EndFrame();
}

}  // namespace Orvane::Motion
