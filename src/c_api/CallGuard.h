#pragma once

// What every C entry point shares: no exception leaves it, every argument is checked before
// anything is constructed or sent, and the C++ API's results become the one table of codes.

#include <cmath>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>

#include "orvmotion/Capabilities.h"
#include "orvmotion/Diagnostics.h"
#include "orvmotion/orvmotion_c.h"

namespace OrvC {

// Raised inside the layer to leave a call with a result code; Guarded turns it back.
struct Refusal {
    std::int32_t code;
};

[[noreturn]] inline void Refuse(std::int32_t code) {
    throw Refusal{code};
}

// The result code of an exception raised by the C++ API.
std::int32_t CodeOfException(const std::exception& error) noexcept;

// Runs `call` and gives its result; any exception becomes a code.
template <class Call>
std::int32_t Guarded(Call&& call) noexcept {
    try {
        return call();
    } catch (const Refusal& refusal) {
        return refusal.code;
    } catch (const std::exception& error) {
        return CodeOfException(error);
    } catch (...) {
        return ORV_E_INTERNAL;
    }
}

inline void RequirePointer(const void* pointer) {
    if (pointer == nullptr) Refuse(ORV_E_NULL_POINTER);
}

inline void RequirePointers(std::initializer_list<const void*> pointers) {
    for (const void* pointer : pointers) RequirePointer(pointer);
}

inline void RequireFinite(std::initializer_list<double> values) {
    for (const double value : values) {
        if (!std::isfinite(value)) Refuse(ORV_E_NOT_FINITE);
    }
}

// Unit, axis, channel and port numbers: 1 to `count`.
inline void RequireNumber(std::uint32_t number, unsigned count) {
    if (number == 0 || number > count) Refuse(ORV_E_OUT_OF_RANGE);
}

// The counts the C++ API accepts now (the controller's after a connection).
Orvane::Motion::Diagnostics::ControllerCounts AcceptedCounts();

// ORV_E_NOT_CONNECTED before the first connection, ORV_E_UNSUPPORTED_VERSION for a controller
// without `feature`: the C++ API would print and raise.
void RequireFeature(Orvane::Motion::Capabilities::Feature feature);

// A constructor's refusal as its code (the constructor would end the process):
// ORV_E_OUT_OF_RANGE, ORV_E_INVALID_ARGUMENT, or `invalidOperation` for a unit the controller
// lacks or a class whose numbers are all taken.
void RequireAccepted(Orvane::Motion::Capabilities::Refusal refusal, std::int32_t invalidOperation);

// ORV_E_NOT_CONNECTED before the first connection: direct reads need the controller's counts.
void RequireFirstConnection();

// A timeout in milliseconds, 0 or more.
void RequireTimeout(std::int32_t timeoutMs);

// Copies `text` into the caller's buffer as the header describes.
std::int32_t WriteText(const std::string& text, char* buffer, std::int32_t capacity,
                       std::int32_t* needed);

// Flags as C gives them.
inline bool Flag(std::int32_t value) {
    return value != 0;
}

}  // namespace OrvC
