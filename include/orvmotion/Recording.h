#pragma once

// Whole recordings in one go: every point of one unit's recorded profile, fetched with a
// single header read and then one data read per packet (one read in all for the flat list
// of controllers below 1.3.0). RequestProfileData of Alignment, AngleAdjustment and Profile
// reads the header again for every packet, each read a handle request, the read and the
// release; these calls do not, and make the header read and each packet read by name in one
// request (ReadWrite, index group 0xF004), or by handle from a controller that refuses
// reads by name (0x701, 0x702). Each packet is its own exchange with the controller, so that state queries of
// other threads go on in between.
// The controller may change the recording while it is fetched; the header read first
// decides how many points are read.
//
// Threads: any thread may call; each call uses the process's one link.

#include <array>
#include <functional>
#include <vector>

#include "orvmotion/Alignment.h"
#include "orvmotion/AngleAdjustment.h"
#include "orvmotion/Export.h"

namespace Orvane::Motion {

struct RecordedProfile {
    // The most points one fetch accepts (40 bytes each in memory): a header announcing more
    // raises std::length_error before any data is read.
    static constexpr unsigned int kMaxPoints = 4'000'000;

    std::array<short, 5> headerValues{};  // as RequestProfileData gives them
    unsigned int totalPoints = 0;         // the header's point count
    unsigned int packets = 0;             // packets read, as GetProfilePacketSumIndex counts
    // Point i of the recording: its five values (column1 to column5). Points the controller
    // did not deliver are 0.
    std::vector<std::array<double, 5>> points;
};

// Raise AdsException when a read fails, std::runtime_error("Exception : argument out of
// range") for a unit or kind outside the controller's table (before any traffic), and
// std::length_error for a recording longer than RecordedProfile::kMaxPoints.
ORVMOTION_API RecordedProfile FetchAlignmentRecording(unsigned long unit,
                                                      Alignment::ProfileDataType kind);
ORVMOTION_API RecordedProfile FetchAngleAdjustmentRecording(unsigned long unit,
                                                            AngleAdjustment::ProfileDataType kind);
ORVMOTION_API RecordedProfile FetchProfileRecording(unsigned long unit);

// Called after each packet with the packets read so far and the recording's packet count,
// while no exchange is held (a recording with no points calls it never); an exception it
// throws ends the fetch and leaves the call. Lets a caller show progress or cancel.
using RecordingProgress = std::function<void(unsigned int packetsRead, unsigned int packets)>;

// As above, with `progress` called between packets.
ORVMOTION_API RecordedProfile FetchAlignmentRecording(unsigned long unit,
                                                      Alignment::ProfileDataType kind,
                                                      const RecordingProgress& progress);
ORVMOTION_API RecordedProfile FetchAngleAdjustmentRecording(unsigned long unit,
                                                            AngleAdjustment::ProfileDataType kind,
                                                            const RecordingProgress& progress);
ORVMOTION_API RecordedProfile FetchProfileRecording(unsigned long unit,
                                                    const RecordingProgress& progress);

}  // namespace Orvane::Motion
