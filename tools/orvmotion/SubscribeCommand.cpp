// `orvmotion subscribe SYMBOL --size N`: each value the controller pushes for the symbol,
// with its stamp, until Ctrl-C or --count samples.

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>

#include "Commands.h"
#include "Interrupt.h"
#include "ToolError.h"
#include "orvmotion/AdsNotifications.h"

namespace OrvTool {

namespace {

using Orvane::Motion::Notification;

// The numbers are signed and 64 bits wide, so a negative argument is still negative when
// RunSubscribe checks it, before size is cast to an unsigned type.
struct SubscribeOptions {
    std::string symbol;
    std::int64_t size = 0;
    std::int64_t cycleMs = 10;
    bool onChange = false;
    std::int64_t count = 0;  // samples; 0 = until Ctrl-C
};

// UTC with microseconds, as the controller's 100 ns stamps allow. The fraction is written by
// hand: fmt drops it from a time point's %S.
std::string StampText(std::chrono::system_clock::time_point time) {
    // Floor rounds towards the past, so the remainder is 0 to 999999 µs even for a time before
    // 1970. With 345 µs past second 12 the text ends in 12.000345Z; the zero padding keeps the
    // fraction's place value.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time - seconds);
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:06}Z", seconds, micros.count());
}

// Two digits per byte in the order received, leading zeros kept: the bytes 5 and 160 give 05a0. An
// empty span gives an empty string.
std::string Hex(std::span<const std::uint8_t> bytes) {
    std::string text;
    for (const std::uint8_t byte : bytes) text += fmt::format("{:02x}", byte);
    return text;
}

// The callback only queues: printing happens on the tool's own thread.
struct Printed {
    bool gap = false;
    std::string time;
    std::string bytes;
};

void RunSubscribe(Tool& tool, const SubscribeOptions& options) {
    // The options are checked before Connect, so a bad one ends with the usage status without
    // waiting for a controller.
    if (options.size < 1 || options.size > 1024 * 1024) {
        throw UsageError("--size must be 1 to 1048576 bytes");
    }
    if (options.cycleMs < 0 || options.cycleMs > 3'600'000) {
        throw UsageError("--cycle must be 0 to 3600000 ms");
    }
    if (options.count < 0) throw UsageError("--count must be 0 or more");
    tool.Connect();
    InstallInterruptHandler();
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<Printed> queue;
    Orvane::Motion::NotificationOptions notification;
    notification.mode = options.onChange ? Orvane::Motion::NotificationMode::OnChange
                                         : Orvane::Motion::NotificationMode::Cyclic;
    notification.cycle = std::chrono::milliseconds(options.cycleMs);
    // The callback holds references to mutex, arrived and queue. Locals are destroyed in reverse
    // order, so the subscription, declared after them, goes first, also when an exception leaves
    // the function.
    auto subscription = Orvane::Motion::Subscribe(
        options.symbol, static_cast<std::size_t>(options.size), notification,
        [&](const Notification& n) {
            // Both texts are built before the lock is taken, which keeps the locked part short,
            // and they leave the queue with no reference to the notification's own bytes.
            Printed line{n.kind == Notification::Kind::Gap, StampText(n.time), Hex(n.bytes)};
            std::lock_guard lock(mutex);
            queue.push_back(std::move(line));
            arrived.notify_one();
        });
    std::int64_t samples = 0;
    // With --count 3 the loop ends after the third printed sample; whatever is still queued then
    // is dropped.
    while (!Interrupted() && (options.count == 0 || samples < options.count)) {
        std::unique_lock lock(mutex);
        // The 50 ms limit brings the loop back to Interrupted() when nothing arrives. The
        // predicate catches lines queued before the wait began and ignores spurious wake-ups.
        if (!arrived.wait_for(lock, std::chrono::milliseconds(50),
                              [&] { return !queue.empty(); })) {
            continue;
        }
        const Printed line = std::move(queue.front());
        queue.pop_front();
        // Unlocked before printing, so a slow terminal or pipe does not hold up the callback.
        lock.unlock();
        if (tool.options.json) {
            const nlohmann::json document =
                line.gap ? nlohmann::json{{"time", line.time}, {"gap", true}}
                         : nlohmann::json{{"time", line.time}, {"bytes", line.bytes}};
            // Dumped without indentation: one JSON document per line, which a reader can parse
            // line by line.
            std::cout << document.dump() << '\n';
        } else {
            std::cout << line.time << ' ' << (line.gap ? "gap (connection lost)" : line.bytes)
                      << '\n';
        }
        std::cout.flush();
        // Gap lines are printed but do not use up --count.
        if (!line.gap) ++samples;
    }
}

}  // namespace

void AddSubscribeCommand(CLI::App& app, Tool& tool, Action& action) {
    auto options = std::make_shared<SubscribeOptions>();
    Command command = Command(app).Subcommand(
        "subscribe", "Each value the controller pushes for a variable, with its stamp");
    command.Option("symbol", options->symbol, "The variable, e.g. MAIN.machine.mDInOn").Required();
    command.Option("--size", options->size, "Bytes of the value").Required();
    command.Option("--cycle", options->cycleMs, "Milliseconds between samples (0: every PLC cycle)")
        .ShowDefault();
    command.Flag("--on-change", options->onChange,
                 "Only values that changed (default: every cycle)");
    command.Option("--count", options->count, "Stop after this many samples (0: never)")
        .ShowDefault();
    // Both lambdas copy the shared pointer, so the options outlive this function while parsing
    // fills them. Choosing the command only stores the action; RunSubscribe starts when that
    // action is called.
    command.OnChosen([&, options] { action = [&, options] { RunSubscribe(tool, *options); }; });
}

}  // namespace OrvTool
