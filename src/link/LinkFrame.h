#pragma once

// Frames of the calling thread (orvmotion/StatusFrame.h): while one is open, the status is
// read at most once and each checked read's symbol at most once.

#include <cstdint>
#include <vector>

namespace LinkFrame {

// One read of a frame: its bytes, or the ADS code it failed with.
struct Read {
    bool done = false;
    std::int32_t code = 0;
    std::vector<std::uint8_t> bytes;
};

// False when a frame was open already (that frame goes on).
bool Begin();
void End();
// Inside a frame: the read of `symbol` with `length` bytes (done once made); else nullptr.
Read* RememberedRead(const char* symbol, std::uint32_t length);
// True inside a frame whose status read is behind it (this call marks it so).
bool HoldsStatus();

}  // namespace LinkFrame
