/*
 * Both refusals put their text on standard output and flush it before leaving, one by ending the
 * process and the other by throwing, so neither returns.
 */
#include "motion/Refusals.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "link/AdsConnection.h"

void EndProcessWithMessage(const char* message) {
    std::cout << message << std::endl;
    std::fflush(stdout);
    std::exit(1);
}

void RaiseUnsupportedVersion(AdsConnection& link) {
    const std::string message =
        "System Ver." + link.GetVersionText() + " does not support this method.";
    std::cout << message << std::flush;
    throw std::runtime_error(message);
}
