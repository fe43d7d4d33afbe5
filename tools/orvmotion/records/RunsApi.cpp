/*
 * Answers queries about the run log as JSON: a filtered page of runs, one run by id, or a power
 * trend. Query text is first checked and turned into numbers and a filter, then the log is read
 * and its records become JSON. One log object is opened by OpenRunsApi and kept for the life of
 * the API object, so a mutex lets one request at a time use it.
 */
#include "../RunsApi.h"

#include <charconv>
#include <mutex>

#include "../ToolError.h"
#include "RunDocument.h"
#include "RunLogAccess.h"
#include "RunsFilter.h"

namespace OrvTool {
namespace {

using nlohmann::json;

// A larger "limit" is refused with a usage error, not cut down to this.
constexpr std::size_t kMaxPage = 500;
constexpr std::size_t kMaxTrend = 5000;

// An empty value counts as absent, so "?unit=" behaves like no unit at all.
std::optional<std::string> Given(const QueryParameters& query, const std::string& name) {
    const auto found = query.find(name);
    if (found == query.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

std::int64_t Number(const QueryParameters& query, const std::string& name, std::int64_t fallback,
                    std::int64_t low, std::int64_t high) {
    const auto text = Given(query, name);
    if (!text) return fallback;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be the number: "12x" stops at the x and is refused, as are "+5" and a
    // value too large for 64 bits.
    if (error != std::errc() || end != text->data() + text->size() || value < low || value > high) {
        throw UsageError(name + " must be a number from " + std::to_string(low) + " to " +
                         std::to_string(high));
    }
    return value;
}

class LogRunsApi final : public RunsApi {
  public:
    explicit LogRunsApi(std::unique_ptr<Orvane::Motion::RunLog> log) : log_(std::move(log)) {}

    json List(const QueryParameters& query) override {
        Orvane::Motion::RunFilter filter;
        if (const auto since = Given(query, "since")) filter.since = SinceOf(*since);
        // Asked first so that a missing unit leaves the filter open; the fallback of 1 is never
        // used here.
        if (Given(query, "unit")) {
            filter.unit = static_cast<unsigned int>(Number(query, "unit", 1, 1, 65535));
        }
        filter.kind = Given(query, "kind");
        filter.serial = Given(query, "serial");
        filter.statusName = Given(query, "status");
        filter.limit = static_cast<std::size_t>(Number(query, "limit", 50, 1, kMaxPage));
        filter.offset = static_cast<std::size_t>(Number(query, "offset", 0, 0, INT64_MAX));
        // Taken after parsing, so a bad query fails without waiting for the log, and held so that
        // no other request comes between List and Count.
        std::lock_guard lock(mutex_);
        json runs = json::array();
        for (const auto& run : log_->List(filter)) runs.push_back(RunSummaryJson(run));
        return {{"runs", runs},
                {"total", log_->Count(filter)},
                {"offset", filter.offset},
                {"limit", filter.limit},
                {"records", log_->Location()}};
    }

    std::optional<json> Get(std::int64_t id) override {
        std::lock_guard lock(mutex_);
        const auto run = log_->Get(id);
        if (!run) return std::nullopt;
        // The same call as `runs export --json` makes, so both give a run in the same form.
        return RunJson(*run, true);
    }

    json Trend(const QueryParameters& query) override {
        // Unlike in List, a missing unit means unit 1 here, since a trend is asked for one unit.
        const auto unit = static_cast<unsigned int>(Number(query, "unit", 1, 1, 65535));
        const auto kind = Given(query, "kind");
        const auto limit = static_cast<std::size_t>(Number(query, "limit", 500, 1, kMaxTrend));
        std::lock_guard lock(mutex_);
        json points = json::array();
        for (const auto& point : log_->Trend(unit, kind, limit)) {
            points.push_back(
                {{"id", point.id}, {"started", IsoTime(point.started)}, {"powerDbm", point.power}});
        }
        // "kind" is null when the query named none.
        return {{"unit", unit}, {"kind", kind ? json(*kind) : json()}, {"points", points}};
    }

  private:
    std::mutex mutex_;
    std::unique_ptr<Orvane::Motion::RunLog> log_;
};

}  // namespace

std::unique_ptr<RunsApi> OpenRunsApi(const Tool& tool) {
    return std::make_unique<LogRunsApi>(OpenRunLog(tool));
}

}  // namespace OrvTool
