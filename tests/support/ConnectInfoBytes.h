#pragma once

// The connect message of Secure ADS written byte by byte, independent of the codec under
// test: the 64-byte head, then `tail` (user name and password).

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace OrvTest {

struct ConnectInfoFields {
    std::uint16_t length = 64;
    std::uint16_t flags = 0;
    std::uint8_t error = 0;
    std::array<std::uint8_t, 6> netId{};
    std::uint8_t userLength = 0;
    std::uint8_t passwordLength = 0;
    std::string host;
    std::string tail;
};

inline std::vector<std::uint8_t> ConnectInfoBytes(const ConnectInfoFields& f) {
    std::vector<std::uint8_t> out(64 + f.tail.size(), 0);
    out[0] = std::uint8_t(f.length);
    out[1] = std::uint8_t(f.length >> 8);
    out[2] = std::uint8_t(f.flags);
    out[3] = std::uint8_t(f.flags >> 8);
    out[4] = 1;
    out[5] = f.error;
    std::copy(f.netId.begin(), f.netId.end(), out.begin() + 6);
    out[12] = f.userLength;
    out[13] = f.passwordLength;
    std::copy(f.host.begin(), f.host.end(), out.begin() + 32);
    std::copy(f.tail.begin(), f.tail.end(), out.begin() + 64);
    return out;
}

}  // namespace OrvTest
