#pragma once

// Where a benchmark's client and server threads run. On a virtual machine the cost of a
// ping-pong depends mostly on where the scheduler puts its two threads (one core or two, a
// halted one to wake), so that a fresh server and its baseline can differ by half for reasons
// of neither. Pinned, every server thread starts on one core and the measuring thread runs on
// one core, the same for a row and its baseline: apart (two cores, each message wakes the
// other) or together (one core: the ratio is then one of CPU time). Linux only; elsewhere, and
// with fewer than two cores allowed, nothing is pinned.

#include <string_view>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace OrvBench {

enum class Pinning { Free, Apart, Together };

// "free", "apart" or "together"; Free for anything else.
inline Pinning PinningNamed(std::string_view name) {
    if (name == "apart") return Pinning::Apart;
    if (name == "together") return Pinning::Together;
    return Pinning::Free;
}

class Placement {
  public:
    explicit Placement(Pinning pinning) {
#if defined(__linux__)
        if (pinning == Pinning::Free ||
            pthread_getaffinity_np(pthread_self(), sizeof allowed_, &allowed_) != 0) {
            return;
        }
        int found = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && found < 2; ++cpu) {
            if (!CPU_ISSET(cpu, &allowed_)) continue;
            (found++ == 0 ? client_ : server_) = cpu;
        }
        pinned_ = found == 2;
        if (pinning == Pinning::Together) server_ = client_;
#else
        (void)pinning;
#endif
    }

    bool Pinned() const {
        return pinned_;
    }
    int ClientCore() const {
        return client_;
    }
    int ServerCore() const {
        return server_;
    }

    // While it lives, the calling thread runs on one core; threads it starts meanwhile start
    // there too.
    class Scope {
      public:
        Scope(const Placement& placement, int core) : placement_(placement) {
            placement_.RunOn(core);
        }
        ~Scope() { placement_.RunOn(-1); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        const Placement& placement_;
    };

    // Runs `start` on the server core, so that the threads it starts stay there.
    template <class Start>
    decltype(auto) Servers(Start&& start) const {
        const Scope scope(*this, server_);
        return std::forward<Start>(start)();
    }

    // The measuring thread on the client core: for one-thread measurements only.
    Scope Client() const {
        return Scope(*this, client_);
    }

  private:
    // Pins the calling thread to `core`, or lets it run anywhere allowed again for -1.
    void RunOn(int core) const {
#if defined(__linux__)
        if (!pinned_) return;
        cpu_set_t set = allowed_;
        if (core >= 0) {
            CPU_ZERO(&set);
            CPU_SET(core, &set);
        }
        pthread_setaffinity_np(pthread_self(), sizeof set, &set);
#else
        (void)core;
#endif
    }

    bool pinned_ = false;
    int client_ = -1;
    int server_ = -1;
#if defined(__linux__)
    cpu_set_t allowed_{};
#endif
};

}  // namespace OrvBench
