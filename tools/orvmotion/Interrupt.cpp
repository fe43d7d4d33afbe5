/*
 * Turns SIGINT into a flag that ordinary code polls; once set, nothing here clears it again.
 */
#include "Interrupt.h"

#include <atomic>
#include <csignal>

namespace OrvTool {

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) {
    interrupted.store(true);
}

}  // namespace

void InstallInterruptHandler() {
    std::signal(SIGINT, OnInterrupt);
}

bool Interrupted() {
    return interrupted.load();
}

}  // namespace OrvTool
