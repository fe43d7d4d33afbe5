// Prints the newest runs of a run log (liborvmotion-records), one line each: id, start (UTC), kind,
// unit, how it ended, the power after it and the part's serial. It needs no controller.
//   orvmotion-example-runs [LOCATION [COUNT]]
// LOCATION is a SQLite file ("sqlite:PATH" or a plain PATH) or a "postgresql://..." URI; by
// default the station's own file, where `orvmotion --record` writes.

#include <orvmotion/RunLog.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <string>

using Orvane::Motion::RunLog;

namespace {

std::string UtcTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&seconds));
    return text;
}

std::string Power(const std::optional<double>& dBm) {
    if (!dBm) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f dBm", *dBm);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3) {
        std::fprintf(stderr, "usage: %s [LOCATION [COUNT]]\n", argv[0]);
        return 2;
    }
    Orvane::Motion::RunFilter newest;
    if (argc == 3) newest.limit = std::stoul(argv[2]);
    try {
        const auto log = RunLog::Open(argc >= 2 ? argv[1] : RunLog::DefaultLocation());
        const auto runs = log->List(newest);
        std::printf("%zu of %zu runs in %s\n", runs.size(), log->Count({}),
                    log->Location().c_str());
        for (const auto& run : runs) {
            const auto serial = run.tags.find("serial");
            std::printf(
                "%6lld  %s  %-13s unit %u  %-10s %11s  %s\n", static_cast<long long>(run.id),
                UtcTime(run.started).c_str(), run.kind.c_str(), run.unit,
                run.finished ? run.statusName.c_str() : "unfinished", Power(run.powerAfter).c_str(),
                serial != run.tags.end() ? serial->second.c_str() : "");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
