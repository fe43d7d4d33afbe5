#pragma once

// Bounded waits for a controller to finish something (a move, an origin return, a search),
// with a live progress line on a terminal (elapsed time and what the sample says) and
// nothing but the caller's result line otherwise.

#include <chrono>
#include <functional>
#include <string>

namespace OrvTool {

inline constexpr std::chrono::milliseconds kDefaultWaitTimeout{120000};

struct WaitSample {
    bool finished = false;
    std::string progress;  // e.g. "position 12.500"
};

// Polls `sample` about every 50 ms until it reports finished. Returns the seconds waited;
// raises Timeout (exit 4) naming `label` after `limit`, Interrupted (exit 130) on Ctrl-C.
double WaitFor(const std::string& label, std::chrono::milliseconds limit,
               const std::function<WaitSample()>& sample);

// Whether something the controller starts asynchronously has run: true once `running` has
// been seen, or after `grace` without it (a run that ended between two samples).
class RunTracker {
  public:
    explicit RunTracker(std::chrono::milliseconds grace = std::chrono::milliseconds(500))
        : grace_(grace), start_(std::chrono::steady_clock::now()) {}

    // Feed one sample of the running flag; true once the run is over.
    bool Over(bool running) {
        if (running) {
            seenRunning_ = true;
            return false;
        }
        return seenRunning_ || std::chrono::steady_clock::now() - start_ >= grace_;
    }

  private:
    std::chrono::milliseconds grace_;
    std::chrono::steady_clock::time_point start_;
    bool seenRunning_ = false;
};

}  // namespace OrvTool
