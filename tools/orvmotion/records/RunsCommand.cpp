// `orvmotion runs`: list, show, export, plot and prune what the run log keeps.

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iostream>
#include <memory>

#include "../Commands.h"
#include "../NumberText.h"
#include "../ProfileExport.h"
#include "../ToolError.h"
#include "RunDocument.h"
#include "RunLogAccess.h"
#include "RunPlot.h"
#include "RunsFilter.h"

namespace OrvTool {
namespace {

using nlohmann::json;
using Orvane::Motion::RunFilter;
using Orvane::Motion::RunRecord;

// One instance serves all the `runs` subcommands, each binding only the options it takes. The
// defaults double as "not given": empty texts, unit 0, and -1 for the two prune limits.
struct RunsOptions {
    std::string since;
    std::int64_t unit = 0;
    std::string kind;
    std::string serial;
    std::string status;
    int limit = 50;
    int offset = 0;
    std::int64_t id = 0;
    std::string profile;  // kind of the run's profile; default its first
    bool csv = false;
    bool asJson = false;
    std::string out;
    std::string png;
    // -1 rather than 0 marks "not given", because RunPrune takes 0 as a number the user chose.
    int keep = -1;
    int olderThanDays = -1;
};

// Fields of the filter are set only for options that were given, so the rest stay at the filter's
// own defaults. Raises a usage error for a bad --since, --limit or --offset.
RunFilter FilterOf(const RunsOptions& options) {
    RunFilter filter;
    if (!options.since.empty()) filter.since = SinceOf(options.since);
    if (options.unit > 0) filter.unit = static_cast<unsigned int>(options.unit);
    if (!options.kind.empty()) filter.kind = options.kind;
    if (!options.serial.empty()) filter.serial = options.serial;
    if (!options.status.empty()) filter.statusName = options.status;
    // Checked before the casts below, where a negative number would wrap to a huge unsigned one.
    if (options.limit < 1 || options.limit > 10'000) throw UsageError("--limit: 1 to 10000");
    if (options.offset < 0) throw UsageError("--offset: 0 or more");
    filter.limit = static_cast<std::size_t>(options.limit);
    filter.offset = static_cast<std::size_t>(options.offset);
    return filter;
}

std::string PowerText(const std::optional<double>& power) {
    return power ? fmt::format("{:.2f} dBm", *power) : "-";
}

// Builds the JSON list and the text table in one pass over the same records, so both outputs show
// the same runs in the same order.
void RunList(Tool& tool, const RunsOptions& options) {
    auto log = OpenRunLog(tool);
    const RunFilter filter = FilterOf(options);
    const auto runs = log->List(filter);
    json list = json::array();
    std::string text =
        fmt::format("{:>6}  {:<19}  {:<12}  {:<13} {:>4}  {:<11}  {:>11}  {}\n", "id",
                    "started (UTC)", "station", "kind", "unit", "status", "power", "serial");
    for (const RunRecord& run : runs) {
        list.push_back(RunSummaryJson(run));
        // The serial number is a tag, not a field of the record; a run without that tag gets an
        // empty column.
        const auto serial = run.tags.find("serial");
        text +=
            fmt::format("{:>6}  {:%Y-%m-%d %H:%M:%S}  {:<12}  {:<13} {:>4}  {:<11}  {:>11}  {}\n",
                        run.id, std::chrono::floor<std::chrono::seconds>(run.started), run.station,
                        run.kind, run.unit, run.finished ? run.statusName : "unfinished",
                        PowerText(run.powerAfter), serial == run.tags.end() ? "" : serial->second);
    }
    // Counted with the same filter as the listing, for a last line such as "50 of 120 runs in
    // ...".
    const std::size_t total = log->Count(filter);
    text += fmt::format("{} of {} runs in {}", runs.size(), total, log->Location());
    tool.Emit(json{{"command", "runs list"},
                   {"records", log->Location()},
                   {"total", total},
                   {"offset", filter.offset},
                   {"runs", list}},
              text);
}

// The log is opened for this one lookup and let go at the end of the statement; the record is
// returned by value, so callers don't depend on the log. An unknown id ends as a usage error, so
// callers need no check of their own.
RunRecord Found(Tool& tool, std::int64_t id) {
    auto run = OpenRunLog(tool)->Get(id);
    if (!run) throw ToolError(kExitUsage, "NoSuchRun", fmt::format("there is no run {}", id));
    return *run;
}

void RunShow(Tool& tool, const RunsOptions& options) {
    const RunRecord run = Found(tool, options.id);
    tool.Emit(RunJson(run, false), RunText(run));
}

// Returns a reference into `run`, so the record must outlive the result; passing a temporary would
// leave it dangling. Raises NoProfile when the run has no profiles or none of the asked kind.
const Orvane::Motion::RunProfile& ProfileNamed(const RunRecord& run, const std::string& kind) {
    if (run.profiles.empty()) {
        throw ToolError(kExitUsage, "NoProfile", fmt::format("run {} kept no profile", run.id));
    }
    if (kind.empty()) {  // the longest: a field search's single point shows little
        // On a tie the first one wins: with profiles of 1, 40 and 40 points the second is
        // returned. The list can't be empty here, as that was refused above, so the dereference is
        // valid.
        return *std::max_element(
            run.profiles.begin(), run.profiles.end(),
            [](const auto& a, const auto& b) { return a.points.size() < b.points.size(); });
    }
    // If two profiles share a kind, the first one is taken.
    for (const auto& profile : run.profiles) {
        if (profile.kind == kind) return profile;
    }
    std::string kinds;
    // The separator goes in front of each name but the first, giving "a, b" with no trailing
    // comma.
    for (const auto& profile : run.profiles) kinds += (kinds.empty() ? "" : ", ") + profile.kind;
    throw ToolError(kExitUsage, "NoProfile",
                    fmt::format("run {} has no {} profile (it has {})", run.id, kind, kinds));
}

// Hands `write` either standard output, for an empty path or "-", or a newly opened file whose old
// content is replaced. Binary mode keeps line ends as '\n' on every platform.
void WriteTo(const std::string& path, const std::function<void(std::ostream&)>& write) {
    if (path.empty() || path == "-") {
        write(std::cout);
        return;
    }
    std::ofstream file(path, std::ios::binary);
    if (!file) throw UsageError(fmt::format("cannot write '{}'", path));
    write(file);
    // Buffered data may fail only when it reaches the disk. Flushing before the check reports a
    // full disk as an error; the destructor would drop it silently.
    file.flush();
    if (!file) throw UsageError(fmt::format("writing '{}' failed", path));
}

void RunExport(Tool& tool, const RunsOptions& options) {
    // Equal flags mean both or neither were given; exactly one is accepted, and this is settled
    // before the log is opened.
    if (options.csv == options.asJson) throw UsageError("runs export takes --csv or --json");
    const RunRecord run = Found(tool, options.id);
    if (options.asJson) {
        // JSON takes the whole run, so --profile plays no part in this branch.
        WriteTo(options.out, [&](std::ostream& out) { out << RunJson(run, true).dump(2) << '\n'; });
        return;
    }
    // Looked up before WriteTo opens the output, so an unknown profile kind doesn't leave an
    // emptied file behind.
    const ProfileRecording recording = ToolRecordingOf(run, ProfileNamed(run, options.profile));
    // Four decimals: the values were kept as float32, whose last digits say nothing.
    WriteTo(options.out, [&](std::ostream& out) { WriteCsv(recording, out, 4); });
}

void RunPlotCommand(Tool& tool, const RunsOptions& options) {
    // Also catches a path given as empty text, before the log is read.
    if (options.png.empty()) throw UsageError("runs plot needs --png FILE");
    const RunRecord run = Found(tool, options.id);
    // Refers into `run`, which lives until the end of this function.
    const auto& profile = ProfileNamed(run, options.profile);
    const PlotSummary plotted = WritePowerPlot(profile, options.png);
    tool.Emit(json{{"command", "runs plot"},
                   {"id", run.id},
                   {"profile", profile.kind},
                   {"x", plotted.xName},
                   {"y", plotted.yName},
                   {"file", options.png}},
              fmt::format("run {}: {} ({} against {}) written to {}", run.id, profile.kind,
                          plotted.yName, plotted.xName, options.png));
}

// Turns the given options into a retention rule and applies it once. Either limit may be given
// alone, or both together.
void RunPrune(Tool& tool, const RunsOptions& options) {
    Orvane::Motion::RunRetention retention;
    if (options.keep >= 0) retention.maxCount = static_cast<std::size_t>(options.keep);
    if (options.olderThanDays >= 0) {
        // Days become hours: 30 gives 720.
        retention.maxAge = std::chrono::hours(24 * options.olderThanDays);
    }
    // With no limit at all the command is refused before the log is opened, so a bare `runs prune`
    // deletes nothing.
    if (!retention.maxCount && !retention.maxAge) {
        throw UsageError("runs prune takes --keep N and/or --older-than DAYS");
    }
    auto log = OpenRunLog(tool);
    const std::size_t removed = log->Prune(retention);
    tool.Emit(
        json{{"command", "runs prune"}, {"removed", removed}, {"records", log->Location()}},
        fmt::format("{} removed from {}", removed == 1 ? "1 run" : fmt::format("{} runs", removed),
                    log->Location()));
}

}  // namespace

// Only declares the subcommands; nothing runs here. Choosing one stores a closure in `action`,
// which the caller invokes later, once parsing has filled the options. The closures share
// ownership of the options, which therefore outlive this function, but hold `tool` and `action` by
// reference, so both must live until the action has run.
void AddRunsCommand(CLI::App& app, Tool& tool, Action& action) {
    auto options = std::make_shared<RunsOptions>();
    Command runs = Command(app).Subcommand("runs", "The run log: runs recorded with --record");
    runs.RequireSubcommand();

    // These options feed FilterOf, which checks their ranges when the command runs.
    Command list = runs.Subcommand("list", "Recorded runs, newest first");
    list.Option("--since", options->since, "Started since: 7d, 12h, 30m or YYYY-MM-DD (UTC)");
    list.Option("--unit", options->unit, "Only this unit");
    list.Option("--kind", options->kind,
                "Only this kind: flat, focus, ..., angle-adjust, profile-scan");
    list.Option("--serial", options->serial, "Only this serial number");
    list.Option("--status", options->status,
                "Only this final status (Completed, ...) or unfinished");
    list.Option("--limit", options->limit, "At most this many").ShowDefault();
    list.Option("--offset", options->offset, "Skip this many of the newest").ShowDefault();
    list.OnChosen([&, options] { action = [&, options] { RunList(tool, *options); }; });

    Command show = runs.Subcommand("show", "One run: parameters, end, positions, profiles");
    show.Option("id", options->id, "Run id").Required();
    show.OnChosen([&, options] { action = [&, options] { RunShow(tool, *options); }; });

    Command exportCommand =
        runs.Subcommand("export", "A run as JSON, or one of its profiles as CSV");
    exportCommand.Option("id", options->id, "Run id").Required();
    // Two independent flags; RunExport enforces that exactly one is set.
    exportCommand.Flag("--csv", options->csv, "The profile as CSV (as profile fetch writes it)");
    exportCommand.Flag("--json", options->asJson, "The whole run with every profile as JSON");
    exportCommand.Option("--profile", options->profile, "Which profile (default: the longest)");
    exportCommand.Option("--out", options->out, "Output file (default: standard output)");
    exportCommand.OnChosen([&, options] { action = [&, options] { RunExport(tool, *options); }; });

    Command plot =
        runs.Subcommand("plot", "A run's profile as a PNG chart: power against position");
    plot.Option("id", options->id, "Run id").Required();
    plot.Option("--png", options->png, "The PNG file to write").Required();
    plot.Option("--profile", options->profile, "Which profile (default: the longest)");
    plot.OnChosen([&, options] { action = [&, options] { RunPlotCommand(tool, *options); }; });

    Command prune = runs.Subcommand("prune", "Delete old runs");
    prune.Option("--keep", options->keep, "Keep only the newest N runs");
    prune.Option("--older-than", options->olderThanDays, "Delete runs started more than DAYS ago");
    prune.OnChosen([&, options] { action = [&, options] { RunPrune(tool, *options); }; });
}

}  // namespace OrvTool
