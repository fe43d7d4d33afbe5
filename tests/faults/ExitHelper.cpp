// A process that uses the library and is told when to exit, for the exit tests:
//   orvmotion-fault-exit-helper PORT
// It connects to the controller at 127.0.0.1:PORT (Net ID 127.0.0.1.1.1) and reads commands
// from standard input, one a line:
//   wait-connected  waits (at most 5 s) until the link is connected, then says "connected"
//   command         starts a thread that sends one axis command
//   exit            calls std::exit(0) whatever the link is doing
// Each command is acknowledged with "ok" (or "connected") on standard output.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "orvmotion/AdsRoute.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/System.h"

int main(int argc, char** argv) {
    using namespace std::chrono_literals;
    if (argc != 2) return 2;
    unsigned char netId[6] = {127, 0, 0, 1, 1, 1};
    const auto port = static_cast<unsigned short>(std::stoi(argv[1]));
    Orvane::Motion::Ads::AddRoute(netId, "127.0.0.1", port);
    Orvane::Motion::Ads::SetTimeouts(2000ms, 500ms);
    auto& system = Orvane::Motion::System::GetInstance();
    system.SetAddress(netId);

    for (std::string line; std::getline(std::cin, line);) {
        if (line == "wait-connected") {
            const auto deadline = std::chrono::steady_clock::now() + 5s;
            while (!system.IsConnected() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(5ms);
            }
            std::cout << (system.IsConnected() ? "connected" : "not connected") << std::endl;
        } else if (line == "command") {
            std::thread([] {
                Orvane::Motion::AxisComponents(1).Stop();
                for (;;) std::this_thread::sleep_for(1h);  // parked, as an idle application thread
            }).detach();
            std::cout << "ok" << std::endl;
        } else if (line == "exit") {
            std::exit(0);
        }
    }
    return 0;
}
