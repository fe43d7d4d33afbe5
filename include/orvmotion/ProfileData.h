#pragma once

// The record of one packet of a recorded profile, shared by Alignment::ProfileData,
// AngleAdjustment::ProfileData and Profile::ProfileData. A plain value type, returned by
// value; it has no thread behaviour of its own.

#include <cstddef>

namespace Orvane::Motion {

struct ProfileData {
    static constexpr std::size_t kPointsPerPacket = 1000;

    short headerValue1 = 0;
    short headerValue2 = 0;
    short headerValue3 = 0;
    short headerValue4 = 0;
    short headerValue5 = 0;
    unsigned short reserved1 = 0;
    unsigned int packetIndex = 0;  // the packet number asked for
    unsigned int dataCount = 0;    // points in this packet; the recording's total past the last
    unsigned int reserved2 = 0;
    double column1[kPointsPerPacket] = {};  // entries from dataCount on are 0
    double column2[kPointsPerPacket] = {};
    double column3[kPointsPerPacket] = {};
    double column4[kPointsPerPacket] = {};
    double column5[kPointsPerPacket] = {};
};

static_assert(sizeof(ProfileData) == 40024);
static_assert(offsetof(ProfileData, packetIndex) == 12);
static_assert(offsetof(ProfileData, column1) == 24);
static_assert(offsetof(ProfileData, column5) == 32024);

}  // namespace Orvane::Motion
