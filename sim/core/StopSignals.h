#pragma once

// The requests that end the controller program: interrupt and terminate on POSIX, the console's
// Ctrl+C, Ctrl+Break and close on Windows.

namespace Orvane::Sim {

class StopSignals {
  public:
    // Takes the requests over before any thread starts, so that only Wait sees them.
    StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Blocks until a stop is requested.
    void Wait();
};

}  // namespace Orvane::Sim
