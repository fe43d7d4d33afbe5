/*
 * Turns on status by push, then checks the state every 10 ms until push is active, the controller
 * has refused or 2 s have passed. Refusal and timeout raise nothing here; they show only in the
 * returned state.
 */
#include "StatusPushStart.h"

#include <chrono>
#include <thread>

namespace OrvTool {

Orvane::Motion::StatusPushState StartStatusPush() {
    using namespace std::chrono_literals;
    Orvane::Motion::EnableStatusPush();
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    Orvane::Motion::StatusPushState state = Orvane::Motion::GetStatusPushState();
    while (state.mode != Orvane::Motion::StatusMode::Push && state.refusal == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        state = Orvane::Motion::GetStatusPushState();
    }
    return state;
}

std::string StatusModeText(Orvane::Motion::StatusMode mode) {
    return mode == Orvane::Motion::StatusMode::Push ? "push" : "polling";
}

}  // namespace OrvTool
