/*
 * Turns error, status and range values of the motion library into the names shown in output and
 * error lines. Each NameOf overload either searches its own table through Lookup or casts to an
 * enum whose table has the same numbers. A number that is in no table does not fail: it comes back
 * as a prefix followed by the number.
 */
#include "EnumNames.h"

#include <array>
#include <utility>

namespace OrvTool {

namespace Motion = Orvane::Motion;

namespace {

// Searches from the front and returns the first match. The axis error table has no 6, so 6 gives
// "ErrorCode6", which keeps an unexpected value readable.
template <std::size_t N>
std::string Lookup(int value, const std::array<std::pair<int, const char*>, N>& names,
                   const char* unknownPrefix) {
    for (const auto& [number, name] : names) {
        if (number == value) return name;
    }
    return std::string(unknownPrefix) + std::to_string(value);
}

}  // namespace

std::string NameOf(Motion::AxisComponents::ErrorCode code) {
    // The array size must equal the number of rows: too small does not compile, and too large adds
    // rows whose name is a null pointer.
    static constexpr std::array<std::pair<int, const char*>, 8> kNames{{
        {0, "NoError"},
        {1, "AlarmError"},
        {2, "NotReadyError"},
        {3, "BusyError"},
        {4, "SensorError"},
        {5, "LimitError"},
        {7, "InvalidParameterError"},
        {8, "TorqueLimitError"},
    }};
    return Lookup(code, kNames, "ErrorCode");
}

std::string NameOf(Motion::AxisComponents::Status status) {
    static constexpr std::array<std::pair<int, const char*>, 10> kNames{{
        {0, "Alarm"},
        {1, "ServoOff"},
        {2, "Stopped"},
        {3, "StoppedMarked"},
        {4, "Moving"},
        {5, "SensorFault"},
        {6, "CwLimit"},
        {7, "CcwLimit"},
        {8, "CwTorqueLimit"},
        {9, "CcwTorqueLimit"},
    }};
    return Lookup(status, kNames, "Status");
}

std::string NameOf(Motion::Axis2D::ErrorCode code) {
    // The same values as AxisComponents::ErrorCode.
    return NameOf(static_cast<Motion::AxisComponents::ErrorCode>(code));
}

// Relies on Axis3D using the same numbers as AxisComponents. If they ever differ, this overload
// needs its own table, or it will print wrong names.
std::string NameOf(Motion::Axis3D::ErrorCode code) {
    return NameOf(static_cast<Motion::AxisComponents::ErrorCode>(code));
}

std::string NameOf(Motion::Alignment::ErrorCode code) {
    static constexpr std::array<std::pair<int, const char*>, 4> kNames{{
        {0, "NoError"},
        {1, "AxisError"},
        {2, "BusyError"},
        {3, "InvalidParameterError"},
    }};
    return Lookup(code, kNames, "ErrorCode");
}

std::string NameOf(Motion::AngleAdjustment::ErrorCode code) {
    // The same values as Alignment::ErrorCode.
    return NameOf(static_cast<Motion::Alignment::ErrorCode>(code));
}

// Shares the Alignment table, so its numbers must stay equal to those.
std::string NameOf(Motion::Profile::ErrorCode code) {
    return NameOf(static_cast<Motion::Alignment::ErrorCode>(code));
}

std::string NameOf(Motion::PowerMeter::ErrorCode code) {
    static constexpr std::array<std::pair<int, const char*>, 4> kNames{{
        {0, "NoError"},
        {1, "InvalidChannelError"},
        {2, "InvalidRangeError"},
        {3, "InvalidParameterError"},
    }};
    return Lookup(code, kNames, "ErrorCode");
}

// The prefix is "Range", so a value without a row, such as 5, gives "Range5", and -70 gives
// "Range-70".
std::string NameOf(Motion::PowerMeter::AllowedRange range) {
    static constexpr std::array<std::pair<int, const char*>, 11> kNames{{
        {-60, "RangeMinus60"},
        {-50, "RangeMinus50"},
        {-40, "RangeMinus40"},
        {-30, "RangeMinus30"},
        {-20, "RangeMinus20"},
        {-10, "RangeMinus10"},
        {0, "Range0"},
        {10, "Range10"},
        {20, "Range20"},
        {32767, "Range32767"},
        {-32768, "RangeUnknown"},
    }};
    return Lookup(range, kNames, "Range");
}

std::string NameOf(Motion::System::ErrorCode code) {
    static constexpr std::array<std::pair<int, const char*>, 3> kNames{{
        {0, "NoError"},
        {1, "ConnectionLostError"},
        {2, "VersionCheckError"},
    }};
    return Lookup(code, kNames, "ErrorCode");
}

}  // namespace OrvTool
