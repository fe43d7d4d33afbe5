// A profile scan (Profile): axis 1 steps from 20 µm below to 20 µm above where it stands,
// every 2 µm, and analog input 1 is sampled at each point. The recording is printed as the
// signal along the scan, and the scan axis is left where it ended.
//   orvmotion-example-scan NET-ID HOST[:PORT]

#include <orvmotion/Profile.h>
#include <orvmotion/Recording.h>
#include <orvmotion/Wait.h>

#include <chrono>
#include <cstdio>
#include <exception>

#include "ExampleConnection.h"

using Orvane::Motion::Profile;
using Orvane::Motion::WaitResult;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s NET-ID HOST[:PORT]\n", argv[0]);
        return 2;
    }
    if (!Example::Connect(argv[1], argv[2])) return 3;
    if (!Example::TurnOnServos({1})) return 1;

    // Every member starts at 0; the meanings (virtual controller) are in
    // docs/virtual-controller.md.
    Profile::ProfileParameter scan;
    scan.axisID1 = 1;            // the scan axis
    scan.analogChannel1 = 1;     // the signal sampled at each point
    scan.profileParamA = 20.0;   // from 20 µm below the start
    scan.profileParamB = 20.0;   // to 20 µm above it
    scan.profileParamD = 2.0;    // every 2 µm
    scan.profileParamE = 100.0;  // speed between points, µm/s
    scan.profileParamF = 100.0;  // speed to the first point, µm/s
    scan.profileParamC = 10.0;   // dwell at each point, ms

    // One Profile per process: the controller's profile unit 1.
    Profile profile;
    if (profile.SetProfile(scan) != Profile::NoError || profile.Start() != Profile::NoError) {
        std::fprintf(stderr, "profile scan refused\n");
        return 1;
    }
    const WaitResult waited = Orvane::Motion::WaitUntilDone(profile, std::chrono::seconds(120));
    std::printf("profile scan: %s, status %d\n", Orvane::Motion::ToString(waited),
                static_cast<int>(profile.GetProfileStatus()));
    if (waited != WaitResult::Done) return waited == WaitResult::LinkLost ? 3 : 1;

    try {
        // Columns of each point: scan position, signal 1, signal 2, positions of axes 2 and 3.
        const auto recording = Orvane::Motion::FetchProfileRecording(1);
        std::printf("%zu points\n%12s %10s\n", recording.points.size(), "position_um", "signal_V");
        for (const auto& point : recording.points) {
            std::printf("%12.4f %10.4f\n", point[0], point[1]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "recording read failed: %s\n", error.what());
        return 3;
    }
    return 0;
}
