/*
 * Keeps one deadline per thread in a thread-local that each scope saves, replaces and restores, so
 * scopes must end in the reverse order of their opening, on the thread that opened them.
 */
#include "ads/ExchangeDeadline.h"

#include <algorithm>

#include "ads/TransportConfig.h"

namespace Orvane::Motion::Ads {

namespace {
thread_local std::optional<std::chrono::steady_clock::time_point> current;
}

ExchangeDeadline::ExchangeDeadline() : outer_(current) {
    const auto own =
        std::chrono::steady_clock::now() + TransportConfig::Instance().GetTimeouts().request;
    current = outer_ && *outer_ < own ? *outer_ : own;
}

ExchangeDeadline::~ExchangeDeadline() {
    current = outer_;
}

ReleaseDeadline::ReleaseDeadline() : outer_(current) {
    if (!outer_) return;  // outside an exchange a request has its own timeout anyway
    // With 5 ms left the release gets 20 ms; with 300 ms left it keeps them.
    current = std::max(*outer_, std::chrono::steady_clock::now() + kGrace);
}

ReleaseDeadline::~ReleaseDeadline() {
    current = outer_;
}

std::optional<std::chrono::steady_clock::time_point> ExchangeDeadline::Current() {
    return current;
}

}  // namespace Orvane::Motion::Ads
