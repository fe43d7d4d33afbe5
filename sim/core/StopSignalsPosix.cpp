#include <pthread.h>
#include <signal.h>

#include "sim/core/StopSignals.h"

namespace Orvane::Sim {
namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

// Every thread started from here on inherits the blocked signals; Wait takes them.
StopSignals::StopSignals() {
    const sigset_t set = StopSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void StopSignals::Wait() {
    const sigset_t set = StopSet();
    int received = 0;
    sigwait(&set, &received);
}

}  // namespace Orvane::Sim
