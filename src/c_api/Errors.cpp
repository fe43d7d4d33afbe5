// The one table of result codes, and the versions.

#include <map>
#include <mutex>
#include <string>

#include "c_api/CallGuard.h"
#include "orvmotion/Diagnostics.h"

namespace {

struct CodeText {
    std::int32_t code;
    const char* text;
};

// Searched from the top by orv_error_text, so the order matters just if two entries share a code.
// A new result code needs a row here, or its text becomes one of the unknown ones.
constexpr CodeText kCodeTexts[] = {
    {ORV_OK, "ORV_OK: success"},
    {ORV_E_NULL_POINTER, "ORV_E_NULL_POINTER: a required pointer is NULL"},
    {ORV_E_BUFFER_TOO_SMALL, "ORV_E_BUFFER_TOO_SMALL: the buffer cannot hold the result"},
    {ORV_E_NOT_FINITE, "ORV_E_NOT_FINITE: a value is NaN or infinite"},
    {ORV_E_OUT_OF_RANGE, "ORV_E_OUT_OF_RANGE: a unit, axis, channel or port the controller lacks"},
    {ORV_E_INVALID_ARGUMENT, "ORV_E_INVALID_ARGUMENT: an argument the call does not accept"},
    {ORV_E_NO_MORE_UNITS, "ORV_E_NO_MORE_UNITS: as many groups or stages exist as axes"},
    {ORV_E_NOT_CONNECTED, "ORV_E_NOT_CONNECTED: the link is not connected"},
    {ORV_E_UNSUPPORTED_VERSION,
     "ORV_E_UNSUPPORTED_VERSION: the controller's version does not support the call"},
    {ORV_E_TIMEOUT, "ORV_E_TIMEOUT: the wait timed out"},
    {ORV_E_LINK_LOST, "ORV_E_LINK_LOST: the link was lost during the wait"},
    {ORV_E_WAIT_FAILED, "ORV_E_WAIT_FAILED: the motion or run ended in an error state"},
    {ORV_E_CANCELLED, "ORV_E_CANCELLED: a callback asked to stop"},
    {ORV_E_NO_MEMORY, "ORV_E_NO_MEMORY: out of memory"},
    {ORV_E_TOO_LONG, "ORV_E_TOO_LONG: the recording is longer than the library accepts"},
    {ORV_E_INTERNAL, "ORV_E_INTERNAL: an unexpected failure inside the library"},
    {ORV_E_ALARM, "ORV_E_ALARM: servo alarm"},
    {ORV_E_NOT_READY, "ORV_E_NOT_READY: servo off or emergency stop asserted"},
    {ORV_E_BUSY, "ORV_E_BUSY: the axis is moving or the unit is running"},
    {ORV_E_SENSOR, "ORV_E_SENSOR: origin, CW and CCW signals all on"},
    {ORV_E_LIMIT, "ORV_E_LIMIT: a limit signal blocks the move"},
    {ORV_E_INVALID_PARAMETER, "ORV_E_INVALID_PARAMETER: a value or parameter rule is broken"},
    {ORV_E_TORQUE_LIMIT, "ORV_E_TORQUE_LIMIT: a torque limit is on"},
    {ORV_E_AXIS, "ORV_E_AXIS: an axis of the unit has a servo alarm or its servo off"},
    {ORV_E_INVALID_CHANNEL, "ORV_E_INVALID_CHANNEL: a power-meter channel the controller lacks"},
    {ORV_E_INVALID_RANGE, "ORV_E_INVALID_RANGE: a power-meter range that cannot be set"},
};

// ADS codes have names of their own; each text is made once and kept for the process, so the
// pointer stays valid. Codes without a name share one text.
const char* AdsCodeText(std::int32_t code) {
    static std::mutex mutex;
    static std::map<std::int32_t, std::string> texts;
    // Unnamed codes return before the map is touched, so arbitrary numbers from a caller cannot
    // make it grow.
    if (Orvane::Motion::Diagnostics::AdsErrorName(code).empty()) return "unknown ADS error";
    // Callers on several threads share the map, and the lock covers both the search and the
    // insertion.
    std::lock_guard lock(mutex);
    auto found = texts.find(code);
    if (found == texts.end()) {
        found = texts.emplace(code, Orvane::Motion::Diagnostics::DescribeAdsError(code)).first;
    }
    // The pointer outlives the lock because map nodes do not move when others are added, and no
    // entry is changed or erased. The caller must not free it.
    return found->second.c_str();
}

}  // namespace

extern "C" {

// The table is searched first, so 0 gives the success text and never reaches the ADS lookup.
// Beyond the table, the sign decides: negative numbers are unknown result codes, and positive ones
// are treated as ADS codes.
const char* orv_error_text(int32_t code) {
    for (const auto& entry : kCodeTexts) {
        if (entry.code == code) return entry.text;
    }
    if (code < 0) return "unknown result code";
    // Guarded yields an integer code, so this function, which returns text, needs its own handler.
    // If building the description throws, a literal is returned, and the caller still gets a valid
    // pointer.
    try {
        return AdsCodeText(code);
    } catch (...) {
        return "unknown ADS error";
    }
}

// Gives the value the library was built with, which a program can compare with the ORV_ABI_VERSION
// it was compiled against.
int32_t orv_abi_version(void) {
    return ORV_ABI_VERSION;
}

int32_t orv_library_version(char* text, int32_t capacity, int32_t* needed) {
    return OrvC::Guarded([&] {
        // A null `text` with a capacity of 0 stores the required size in `needed` and returns
        // ORV_E_BUFFER_TOO_SMALL, so a caller can size its buffer and call again.
        return OrvC::WriteText(Orvane::Motion::Diagnostics::LibraryVersion(), text, capacity,
                               needed);
    });
}

}  // extern "C"
