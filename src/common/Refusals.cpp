/*
 * Carries out refusals, either by ending the process or by printing and raising, and holds the
 * texts for the Refusal values.
 */
#include "common/Refusals.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "link/AdsConnection.h"
#include "link/MessageSink.h"
#include "orvmotion/Capabilities.h"

void EndProcessWithMessage(std::string_view message) {
    std::cout << message << std::endl;
    // std::_Exit need not flush C streams, so text still buffered could be lost without these two
    // calls.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

void RaiseAfterPrinting(const std::string& message) {
    PrintMessage(message);
    throw std::runtime_error(message);
}

void RaiseUnsupportedVersion(AdsConnection& link, std::string_view ending) {
    // The parts join without added spaces: version text 1.2 gives "System Ver.1.2 does not support
    // this method."
    RaiseAfterPrinting("System Ver." + link.GetVersionText() + std::string(ending));
}

namespace Orvane::Motion::Capabilities {

const char* MessageOf(Refusal refusal) {
    switch (refusal) {
        case Refusal::None:
            return "";
        case Refusal::ArgumentOutOfRange:
            return "Exception : argument out of range";
        case Refusal::InvalidArgument:
            return "Exception : invalid argument";
        case Refusal::InvalidOperation:
            return "Exception : invalid operation";
    }
    return "";
}

}  // namespace Orvane::Motion::Capabilities
