#pragma once

// Shared by the examples: connect to the controller named on the command line,
//   example NET-ID [HOST[:PORT]] ...
// where HOST[:PORT] says where the Net ID is reached (default: its first four numbers as
// the IPv4 address, port 48898). Returns false with a message when it cannot connect.
// TurnOnServos switches axes on and waits until their servos show it.

#include <orvmotion/AdsRoute.h>
#include <orvmotion/AxisComponents.h>
#include <orvmotion/Diagnostics.h>
#include <orvmotion/System.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <thread>

namespace Example {

inline bool ParseNetId(const char* text, std::array<unsigned char, 6>& netId) {
    unsigned int b[6];
    char end = 0;
    if (std::sscanf(text, "%u.%u.%u.%u.%u.%u%c", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &end) !=
        6) {
        return false;
    }
    for (int i = 0; i < 6; ++i) {
        if (b[i] > 255) return false;
        netId[i] = static_cast<unsigned char>(b[i]);
    }
    return true;
}

inline bool Connect(const char* netIdText, const char* route) {
    std::array<unsigned char, 6> netId{};
    if (!ParseNetId(netIdText, netId)) {
        std::fprintf(stderr, "'%s' is not an AMS Net ID (A.B.C.D.E.F)\n", netIdText);
        return false;
    }
    if (route) {
        std::string host = route;
        unsigned short port = 48898;
        if (const auto colon = host.rfind(':'); colon != std::string::npos) {
            port = static_cast<unsigned short>(std::stoul(host.substr(colon + 1)));
            host.resize(colon);
        }
        Orvane::Motion::Ads::AddRoute(netId.data(), host, port);
    }
    Orvane::Motion::System::GetInstance().SetAddress(netId.data());
    // Connected and holding a first status read of the controller.
    if (!Orvane::Motion::Diagnostics::WaitUntilReady(std::chrono::seconds(7))) {
        const long code = Orvane::Motion::Diagnostics::GetLinkState().lastAdsError;
        std::fprintf(stderr, "not connected to %s: %s\n", netIdText,
                     Orvane::Motion::Diagnostics::DescribeAdsError(code).c_str());
        return false;
    }
    return true;
}

// The servo follows its command within a poll period or two; 5 s means it will not.
inline bool TurnOnServos(std::initializer_list<unsigned long> axes) {
    for (unsigned long number : axes) {
        Orvane::Motion::AxisComponents axis(number);
        axis.TurnOnServo();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!axis.IsServoOn()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                std::fprintf(stderr, "the servo of axis %lu does not turn on\n", number);
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return true;
}

}  // namespace Example
