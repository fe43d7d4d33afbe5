#include "WaitEnds.h"

#include <fmt/format.h>

#include <array>
#include <utility>

namespace OrvTool {

namespace Motion = Orvane::Motion;

namespace {

template <std::size_t N>
std::string NameIn(int status, const std::array<std::pair<int, const char*>, N>& names) {
    for (const auto& [value, name] : names) {
        if (value == status) return name;
    }
    return "Status" + std::to_string(status);
}

}  // namespace

WaitEnd StageEnd(const WaitOutcome& outcome, Motion::AxisComponents::Status status,
                 Motion::AxisComponents::ErrorCode error) {
    WaitEnd end;
    end.outcome = outcome;
    const std::string statusName = NameOf(status);
    const std::string errorName = NameOf(error);
    end.stateName = error != Motion::AxisComponents::NoError ? errorName : statusName;
    end.stateText = fmt::format("status {} ({}), error code {} ({})", statusName,
                                static_cast<int>(status), errorName, static_cast<int>(error));
    end.state = {{"status", static_cast<int>(status)},
                 {"statusName", statusName},
                 {"errorCode", static_cast<int>(error)},
                 {"errorName", errorName}};
    return end;
}

WaitEnd RunEnd(const WaitOutcome& outcome, int status, const std::string& statusName,
               std::optional<unsigned long> errorAxis) {
    WaitEnd end;
    end.outcome = outcome;
    end.stateName = statusName;
    end.stateText = fmt::format("status {} ({})", statusName, status);
    end.state = {{"status", status}, {"statusName", statusName}};
    if (errorAxis) {
        end.stateText += fmt::format(", error axis {}", *errorAxis);
        end.state["errorAxis"] = *errorAxis;
    }
    return end;
}

std::string AlignmentStatusName(int status) {
    static constexpr std::array<std::pair<int, const char*>, 9> kNames{{
        {0, "Idle"},
        {1, "Completed"},
        {2, "Aligning"},
        {3, "InvalidNumber"},
        {4, "InvalidValue"},
        {5, "NoLight"},
        {8, "Stopped"},
        {9, "AxisAlarm"},
        {10, "AxisServoOff"},
    }};
    return NameIn(status, kNames);
}

std::string RunStatusName(int status, const char* running) {
    if (status == 2) return running;
    static constexpr std::array<std::pair<int, const char*>, 4> kNames{{
        {0, "Idle"},
        {1, "Completed"},
        {3, "Failed"},
        {4, "Stopped"},
    }};
    return NameIn(status, kNames);
}

}  // namespace OrvTool
