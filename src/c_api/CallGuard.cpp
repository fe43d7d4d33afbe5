/*
 * Turns what the C++ layer throws or refuses into C result codes, and holds the argument checks
 * and the text copy that entry points share. The Require functions leave by throwing a Refusal, so
 * they belong inside Guarded, which turns it back into a code; standard exceptions pass through
 * CodeOfException instead. WriteText returns its code directly. The connection checks ask for the
 * current capabilities on each call and take an empty version text as not connected.
 */
#include "c_api/CallGuard.h"

#include <cstring>
#include <new>
#include <stdexcept>

#include "orvmotion/AdsException.h"

namespace OrvC {

std::int32_t CodeOfException(const std::exception& error) noexcept {
    if (const auto* ads = dynamic_cast<const Orvane::Motion::AdsException*>(&error)) {
        // An ADS error keeps its own number, except that 0 would read as success and so becomes
        // ORV_E_INTERNAL.
        return ads->GetAdsErrorCode() != 0 ? ads->GetAdsErrorCode() : ORV_E_INTERNAL;
    }
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return ORV_E_NO_MEMORY;
    if (dynamic_cast<const std::length_error*>(&error) != nullptr) return ORV_E_TOO_LONG;
    // The C++ API's refusals are told apart by their fixed messages.
    const char* message = error.what();
    // These tests depend on the exact wording of the messages: a reworded one falls through to
    // ORV_E_INTERNAL.
    if (std::strstr(message, "argument out of range") != nullptr) return ORV_E_OUT_OF_RANGE;
    if (std::strstr(message, "does not support") != nullptr) return ORV_E_UNSUPPORTED_VERSION;
    if (std::strstr(message, "invalid operation") != nullptr) return ORV_E_NO_MORE_UNITS;
    if (std::strstr(message, "invalid argument") != nullptr) return ORV_E_INVALID_ARGUMENT;
    return ORV_E_INTERNAL;
}

namespace Capabilities = Orvane::Motion::Capabilities;

Orvane::Motion::Diagnostics::ControllerCounts AcceptedCounts() {
    return Capabilities::Current().bounds;
}

void RequireFeature(Capabilities::Feature feature) {
    // One copy serves both the feature test and the version test, so the two cannot disagree about
    // the controller.
    const auto controller = Capabilities::Current();
    if (controller.Has(feature)) return;
    Refuse(controller.versionText.empty() ? ORV_E_NOT_CONNECTED : ORV_E_UNSUPPORTED_VERSION);
}

void RequireAccepted(Capabilities::Refusal refusal, std::int32_t invalidOperation) {
    switch (refusal) {
        case Capabilities::Refusal::None:
            return;
        case Capabilities::Refusal::ArgumentOutOfRange:
            Refuse(ORV_E_OUT_OF_RANGE);
        case Capabilities::Refusal::InvalidArgument:
            Refuse(ORV_E_INVALID_ARGUMENT);
        case Capabilities::Refusal::InvalidOperation:
            Refuse(invalidOperation);
    }
    // Reached just for a value outside the listed enumerators; the cases above need no break
    // because Refuse does not return.
    Refuse(ORV_E_INTERNAL);
}

void RequireFirstConnection() {
    if (Capabilities::Current().versionText.empty()) Refuse(ORV_E_NOT_CONNECTED);
}

void RequireTimeout(std::int32_t timeoutMs) {
    if (timeoutMs < 0) Refuse(ORV_E_INVALID_ARGUMENT);
}

std::int32_t WriteText(const std::string& text, char* buffer, std::int32_t capacity,
                       std::int32_t* needed) {
    if (capacity < 0) return ORV_E_INVALID_ARGUMENT;
    if (buffer == nullptr && capacity > 0) return ORV_E_NULL_POINTER;
    // The size includes the terminator. "abc" needs 4, so a capacity of 3 stores 4 in `needed`,
    // leaves an empty string and returns ORV_E_BUFFER_TOO_SMALL.
    const auto size = static_cast<std::int64_t>(text.size()) + 1;
    if (size > INT32_MAX) return ORV_E_TOO_LONG;
    if (needed != nullptr) *needed = static_cast<std::int32_t>(size);
    if (size > capacity) {
        if (capacity > 0) buffer[0] = '\0';
        return ORV_E_BUFFER_TOO_SMALL;
    }
    std::memcpy(buffer, text.c_str(), static_cast<std::size_t>(size));
    return ORV_OK;
}

}  // namespace OrvC
