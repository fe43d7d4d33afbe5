// The C interface's cost over the C++ API, in one run, interleaved: a state query (an axis'
// status from the snapshot), an axis' whole state (orv_axis_get_state against the same twelve
// C++ queries in one StatusFrame, and apart) and a read triple (a target position read from
// the controller: handle, read, release) through liborvmotion_c against the same through
// liborvmotion. Each library holds its own link; both are connected to one virtual controller
// in the process.
// Prints per-call medians and the median ratio with its spread (scripts/check-c-exports.sh
// counts the C library's exports).
//   bench/c_api/c_api_bench [rounds]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/AxisStateRead.h"
#include "bench/support/ConnectedController.h"
#include "bench/support/NanosPerCall.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/orvmotion_c.h"

namespace {

using OrvBench::NanosPerCall;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds of `calls` calls of each, C++ first and C second, then C first; the ratio is C/C++.
template <class Cpp, class C>
void Compare(const char* name, Cpp cpp, C c, int calls, int rounds) {
    std::vector<double> cppTimes, cTimes, ratios;
    for (int round = 0; round < rounds; ++round) {
        double cppNanos, cNanos;
        if (round % 2 == 0) {
            cppNanos = NanosPerCall(cpp, calls);
            cNanos = NanosPerCall(c, calls);
        } else {
            cNanos = NanosPerCall(c, calls);
            cppNanos = NanosPerCall(cpp, calls);
        }
        cppTimes.push_back(cppNanos);
        cTimes.push_back(cNanos);
        ratios.push_back(cNanos / cppNanos);
    }
    std::printf("%-12s C++ %10.1f ns   C %10.1f ns   ratio %.3f (min %.3f, max %.3f)\n", name,
                Median(cppTimes), Median(cTimes), Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    auto controller = OrvBench::StartConnectedController();
    const auto netId = controller->Config().netId;
    if (orv_add_route(netId.data(), "127.0.0.1", controller->Port()) != ORV_OK ||
        orv_set_address(netId.data()) != ORV_OK || orv_wait_until_connected(5000) != ORV_OK) {
        std::fprintf(stderr, "the C library did not connect\n");
        return 1;
    }
    Orvane::Motion::AxisComponents axis(1);
    int32_t status = 0;
    double target = 0.0;
    Compare(
        "state query", [&] { return axis.GetStatus(); },
        [&] { return orv_axis_status(1, &status); }, 1000000, rounds);
    orv_axis_state state;
    Compare(
        "axis state", [&] { return OrvBench::ReadAxisStateFramed(axis); },
        [&] { return orv_axis_get_state(1, &state); }, 200000, rounds);
    Compare(
        "state apart", [&] { return OrvBench::ReadAxisStateApart(axis); },
        [&] { return orv_axis_get_state(1, &state); }, 200000, rounds);
    Compare(
        "read triple", [&] { return axis.GetTargetPosition(); },
        [&] { return orv_axis_target_position(1, &target); }, 2000, rounds);
    return 0;
}
