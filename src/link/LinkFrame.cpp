/*
 * Remembers reads per thread while a frame is open; threads share no frame, so no lock is taken.
 */
#include "link/LinkFrame.h"

#include <map>
#include <string>
#include <utility>

#include "ads/PerThread.h"

namespace {

struct Frame {
    bool open = false;
    bool statusRead = false;
    std::map<std::pair<std::string, std::uint32_t>, LinkFrame::Read> reads;
};

thread_local Frame* frameSlot = nullptr;

Frame& ThisThreadsFrame() {
    return Orvane::Motion::Ads::PerThread(frameSlot);
}

}  // namespace

namespace LinkFrame {

bool Begin() {
    Frame& frame = ThisThreadsFrame();
    if (frame.open) return false;
    frame = Frame{};
    frame.open = true;
    return true;
}

void End() {
    ThisThreadsFrame() = Frame{};
}

Read* RememberedRead(const char* symbol, std::uint32_t length) {
    Frame& frame = ThisThreadsFrame();
    if (!frame.open) return nullptr;
    // The first request inserts an entry with done false; map nodes do not move, so the pointer
    // holds until End or the next successful Begin.
    return &frame.reads[{symbol, length}];
}

bool HoldsStatus() {
    Frame& frame = ThisThreadsFrame();
    if (!frame.open) return false;
    const bool held = frame.statusRead;
    // Marked at the asking, so only a frame's first call returns false.
    frame.statusRead = true;
    return held;
}

}  // namespace LinkFrame
