#pragma once

// One deadline for several requests of one thread. While an ExchangeDeadline lives, every
// request the thread sends ends by the deadline set when the scope began (now + the request
// timeout), and a request made after it has passed fails with kAdsErrClientTimeout without
// being sent. The link opens one around each handle-value-release triple, so that a triple
// costs at most one request timeout however slowly the controller answers. Scopes nest; an
// inner scope never extends the deadline of an outer one.

#include <chrono>
#include <optional>

namespace Orvane::Motion::Ads {

class ExchangeDeadline {
  public:
    ExchangeDeadline();
    ~ExchangeDeadline();
    ExchangeDeadline(const ExchangeDeadline&) = delete;
    ExchangeDeadline& operator=(const ExchangeDeadline&) = delete;

    // The calling thread's deadline, if a scope is open on it.
    static std::optional<std::chrono::steady_clock::time_point> Current();

  private:
    std::optional<std::chrono::steady_clock::time_point> outer_;
};

// The release of a handle an exchange obtained. While it lives, a request is sent even when
// the exchange's deadline has passed, and waits for its answer until that deadline or for
// kGrace, whichever ends later: a handle left behind stays in the controller, while the caller
// waits at most kGrace beyond the exchange's time.
class ReleaseDeadline {
  public:
    static constexpr std::chrono::milliseconds kGrace{20};

    ReleaseDeadline();
    ~ReleaseDeadline();
    ReleaseDeadline(const ReleaseDeadline&) = delete;
    ReleaseDeadline& operator=(const ReleaseDeadline&) = delete;

  private:
    std::optional<std::chrono::steady_clock::time_point> outer_;
};

}  // namespace Orvane::Motion::Ads
