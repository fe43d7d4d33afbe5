// The C++ snippets of README.md, as one program that runs them in order against a
// controller:
//   orvmotion-example-readme NET-ID HOST[:PORT]
// Each "README" block below is shown in README.md character for character (the test suite
// checks that the two agree, and runs this program against the virtual controller).

// README begin
#include <orvmotion/orvmotion.h>
using namespace Orvane::Motion;
using namespace std::chrono_literals;
// README end

#include <cstdio>
#include <string>

#include "../ExampleConnection.h"

namespace {

void Motion() {
    // README begin
    for (unsigned long number : {1, 2, 3, 4, 5}) {  // X, Y, Z and the tilt axes Tx, Ty
        AxisComponents axis(number);
        axis.TurnOnServo();
        WaitUntilStopped(axis, 5s);  // Done once the servo is on and the axis stands
    }
    AxisComponents x(1);
    x.ReturnOrigin();
    WaitUntilStopped(x, 30s);
    if (x.MoveAbsolute(10.0) == AxisComponents::NoError &&
        WaitUntilStopped(x, 30s) == WaitResult::Done) {
        std::printf("axis 1 at %.3f\n", x.GetActualPosition());  // from the status snapshot
    }

    Axis2D group(1, 2);  // group numbers 1, 2, ... per process
    if (group.MoveRelative(Axis2D::Point{0.5, -0.5}) == Axis2D::NoError) {
        std::printf("group: %s\n", ToString(WaitUntilStopped(group, 30s)));  // both arrive together
    }

    Axis3D stage(1, 2, 3);
    stage.MoveAbsolute(Axis3D::Point3D{1.0, 2.0, 3.0});
    WaitResult stood = WaitUntilStopped(stage, 30s);
    std::printf("stage: %s, error code %d\n", ToString(stood), stage.GetErrorCode());
    // README end
}

void Search() {
    // README begin
    // needs the servos of axes 1 and 2 on (Motion)
    Alignment unit(1);
    Alignment::FlatParameter flat;  // members start at the controller's defaults
    flat.xAxisID = 1;
    flat.yAxisID = 2;
    flat.powerMeterChannel = 1;
    if (unit.SetFlat(flat) == Alignment::NoError && unit.StartFlat() == Alignment::NoError &&
        WaitUntilDone(unit, 60s) == WaitResult::Done) {
        std::printf("power %.2f\n", unit.GetPower(1));  // signal channel 1
        unsigned long packets = unit.GetProfilePacketSumIndex(Alignment::PeakSearchX);
        for (unsigned long p = 1; p <= packets; ++p) {
            Alignment::ProfileData data = unit.RequestProfileData(Alignment::PeakSearchX, p);
            std::printf("packet %lu: %u points\n", p, data.dataCount);  // in column1 ... column5
        }
    }
    PowerMeter meter;  // controllers from 1.3.3
    std::printf("range: error code %d\n", meter.SetRange(1, PowerMeter::RangeMinus20));
    // README end
}

void Adjustment() {
    // README begin
    // Z to contact on analog input 1, then tilt Tx (4) and Ty (5); needs their servos on (Motion)
    AngleAdjustment adjust(1);
    AngleAdjustment::AngleAdjustParameter p;  // library defaults
    p.analogChannel = 1;
    p.analogParam = 0.5;
    p.zAxisID = 3;
    p.zParamE = 5.0;  // pressed on after contact: keep Z within its travel
    if (adjust.SetParameter(p) == AngleAdjustment::NoError &&
        adjust.Start() == AngleAdjustment::NoError) {
        WaitResult result = WaitUntilDone(adjust, 60s);
        std::printf("angle adjustment: %s, status %d\n", ToString(result), adjust.GetStatus());
        auto z = adjust.RequestProfileData(AngleAdjustment::AngleAdjustmentZ, 1);
        std::printf("%u points along Z\n", z.dataCount);
    }
    // README end
}

void Scan() {
    // README begin
    // axis 1 from its position to +2.0 in steps of 0.5, analog inputs 1 and 2; its servo on
    Profile profile;  // one per process
    Profile::ProfileParameter s;
    s.axisID1 = 1;
    s.analogChannel1 = 1;
    s.analogChannel2 = 2;
    s.profileParamB = 2.0;
    s.profileParamD = 0.5;
    s.profileParamE = 10.0;
    s.profileParamF = 10.0;
    if (profile.SetProfile(s) == Profile::NoError && profile.Start() == Profile::NoError &&
        WaitUntilDone(profile, 60s) == WaitResult::Done) {
        for (unsigned long k = 1; k <= profile.GetProfilePacketSumIndex(); ++k) {
            auto packet = profile.RequestProfileData(k);  // column1 position, column2/3 channels
            std::printf("scan packet %lu: %u points\n", k, packet.dataCount);
        }
    }
    // README end
}

void InputsAndOutputs() {
    // README begin
    IO io;
    double volts = io.GetAnalogValue(IO::AnalogInput, 1);
    io.SetAnalogValue(2, 3.75);
    bool in1 = io.GetPortState(IO::DigitalInput, 1);
    io.SetPortState(1, true);
    io.SetPulseOutput(2, 100, 200, 300, IO::RepetitionCountForever);
    std::printf("analog input 1: %.3f V, digital input 1 %s\n", volts, in1 ? "on" : "off");
    // README end
}

// README begin
int Connect(unsigned char* netId, const std::string& host, unsigned short port) {
    Ads::AddRoute(netId, host, port);         // where the transport finds that Net ID
    System::GetInstance().SetAddress(netId);  // connects in the background
    if (!WaitUntilConnected(5s)) return 3;    // not reachable: try `orvmotion doctor`
    return 0;
}
// README end

}  // namespace

int main(int argc, char** argv) {
    std::array<unsigned char, 6> netId{};
    if (argc != 3 || !Example::ParseNetId(argv[1], netId)) {
        std::fprintf(stderr, "usage: %s NET-ID HOST[:PORT]\n", argv[0]);
        return 2;
    }
    std::string host = argv[2];
    unsigned short port = 48898;
    if (const auto colon = host.rfind(':'); colon != std::string::npos) {
        port = static_cast<unsigned short>(std::stoul(host.substr(colon + 1)));
        host.resize(colon);
    }
    if (const int status = Connect(netId.data(), host, port); status != 0) return status;
    try {
        Motion();
        Search();
        Adjustment();
        Scan();
        InputsAndOutputs();
    } catch (const AdsException& error) {
        std::fprintf(stderr, "controller read failed: ADS error %d\n", error.GetAdsErrorCode());
        return 3;
    }
    return 0;
}
