// The C++ API's side of the .NET benchmark: loops of C++ calls timed here, in the mono
// process, so that BindingOverhead.exe interleaves them with its own rounds. One call from
// .NET per round: its transition is not in the figure. The C++ library holds its own link.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "bench/support/AxisStateRead.h"
#include "bench/support/NanosPerCall.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/System.h"

#define CPP_LOOP extern "C" __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;
using OrvBench::NanosPerCall;

Orvane::Motion::AxisComponents& AxisOne() {
    static Orvane::Motion::AxisComponents axis(1);
    return axis;
}

}  // namespace

// Connects the C++ library's link; 0 once connected, -1 after 5 s without.
CPP_LOOP std::int32_t cpp_connect(const std::uint8_t* netId, std::uint16_t port) {
    unsigned char address[6];
    std::copy(netId, netId + 6, address);
    Orvane::Motion::Ads::AddRoute(address, "127.0.0.1", port);
    auto& system = Orvane::Motion::System::GetInstance();
    system.SetAddress(address);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!system.IsConnected()) {
        if (Clock::now() > deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

CPP_LOOP double cpp_state_query(std::int32_t calls) {
    return NanosPerCall([] { return AxisOne().GetStatus(); }, calls);
}

CPP_LOOP double cpp_axis_state(std::int32_t calls) {
    return NanosPerCall([] { return OrvBench::ReadAxisStateFramed(AxisOne()); }, calls);
}

CPP_LOOP double cpp_read_triple(std::int32_t calls) {
    return NanosPerCall([] { return AxisOne().GetTargetPosition(); }, calls);
}
