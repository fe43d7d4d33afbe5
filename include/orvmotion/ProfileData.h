#pragma once

// The record of one packet of a recorded profile, shared by Alignment::ProfileData,
// AngleAdjustment::ProfileData and Profile::ProfileData. A plain value type, returned by
// value; it has no thread behaviour of its own.

#include <cstddef>

namespace Orvane::Motion {

struct ProfileData {
    static constexpr std::size_t kPointsPerPacket = 1000;  // the length of each column

    short headerValue1 = 0;        // the controller's header values, as recorded
    short headerValue2 = 0;        // second header value
    short headerValue3 = 0;        // third header value
    short headerValue4 = 0;        // fourth header value
    short headerValue5 = 0;        // fifth header value
    unsigned short reserved1 = 0;  // always 0
    unsigned int packetIndex = 0;  // the packet number asked for
    unsigned int dataCount = 0;    // points in this packet; the recording's total past the last
    unsigned int reserved2 = 0;    // always 0
    double column1[kPointsPerPacket] = {};  // first value of each point; from dataCount on 0
    double column2[kPointsPerPacket] = {};  // second value of each point
    double column3[kPointsPerPacket] = {};  // third value of each point
    double column4[kPointsPerPacket] = {};  // fourth value of each point
    double column5[kPointsPerPacket] = {};  // fifth value of each point
};

static_assert(sizeof(ProfileData) == 40024);
static_assert(offsetof(ProfileData, packetIndex) == 12);
static_assert(offsetof(ProfileData, column1) == 24);
static_assert(offsetof(ProfileData, column5) == 32024);

}  // namespace Orvane::Motion
