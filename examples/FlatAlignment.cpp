// Runs a flat search on alignment unit 1 over stage axes X = 1 and Y = 2, then saves the
// recorded field-search profile as CSV.
//   orvmotion-example-flat NET-ID HOST[:PORT] [FILE.csv]

#include <orvmotion/Alignment.h>
#include <orvmotion/Wait.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>

#include "ExampleConnection.h"

using Orvane::Motion::Alignment;
using namespace std::chrono_literals;

namespace {

// Every packet of the field search, one CSV row per point. The virtual controller records
// the X, Y and Z positions (µm), the power (dBm) and the analog input (V) of each point.
unsigned long SaveFieldSearch(Alignment& unit, const char* fileName) {
    std::ofstream file(fileName);
    file << "packet,point,x_um,y_um,z_um,power_dBm,analog_V\n";
    const unsigned long packets = unit.GetProfilePacketSumIndex(Alignment::FieldSearch);
    unsigned long points = 0;
    for (unsigned long packet = 1; packet <= packets; ++packet) {
        const Alignment::ProfileData data = unit.RequestProfileData(Alignment::FieldSearch, packet);
        for (unsigned int i = 0; i < data.dataCount && i < data.kPointsPerPacket; ++i) {
            file << packet << ',' << ++points << ',' << data.column1[i] << ',' << data.column2[i]
                 << ',' << data.column3[i] << ',' << data.column4[i] << ',' << data.column5[i]
                 << '\n';
        }
    }
    return points;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s NET-ID HOST[:PORT] [FILE.csv]\n", argv[0]);
        return 2;
    }
    const char* fileName = argc == 4 ? argv[3] : "flat-profile.csv";
    if (!Example::Connect(argv[1], argv[2])) return 3;
    if (!Example::TurnOnServos({1, 2})) return 1;

    Alignment unit(1);
    Alignment::FlatParameter flat;  // the library's defaults, then the search's own values
    flat.xAxisID = 1;
    flat.yAxisID = 2;
    flat.axisParamAX = flat.axisParamAY = 30.0;  // field
    flat.axisParamBX = flat.axisParamBY = 2.0;   // pitch
    flat.axisParamDX = flat.axisParamDY = 10.0;  // peak width
    if (unit.SetFlat(flat) != Alignment::NoError || unit.StartFlat() != Alignment::NoError) {
        std::fprintf(stderr, "flat search refused\n");
        return 1;
    }
    // Waits for the run to end; a search that fails ends early with Failed.
    const Orvane::Motion::WaitResult waited = Orvane::Motion::WaitUntilDone(unit, 120s);
    if (waited == Orvane::Motion::WaitResult::TimedOut) {
        unit.Stop();
        std::fprintf(stderr, "flat search did not end within 120 s; stopped\n");
        return 4;
    }
    if (waited == Orvane::Motion::WaitResult::LinkLost) {
        std::fprintf(stderr, "the connection was lost during the search\n");
        return 3;
    }
    std::printf("flat search ended: error code %d, status %d\n",
                static_cast<int>(unit.GetErrorCode()), static_cast<int>(unit.GetStatus()));
    try {
        std::printf("%lu points saved to %s\n", SaveFieldSearch(unit, fileName), fileName);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "profile read failed: %s\n", error.what());
        return 3;
    }
    return unit.GetErrorCode() == Alignment::NoError ? 0 : 1;
}
