#include "Wait.h"

#include <fmt/format.h>

#include <iostream>
#include <thread>

#include "Interrupt.h"
#include "Terminal.h"
#include "ToolError.h"

namespace OrvTool {

double WaitFor(const std::string& label, std::chrono::milliseconds limit,
               const std::function<WaitSample()>& sample) {
    using Clock = std::chrono::steady_clock;
    InstallInterruptHandler();
    const bool live = IsStderrTerminal();
    const auto start = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    auto clearLine = [&] {
        if (live) std::cerr << "\r\x1b[K" << std::flush;
    };
    for (;;) {
        const WaitSample now = sample();
        if (now.finished) {
            clearLine();
            return seconds();
        }
        if (live) {
            std::cerr << fmt::format("\r\x1b[K{}: {:.1f} s  {}", label, seconds(), now.progress)
                      << std::flush;
        }
        if (Interrupted()) {
            clearLine();
            throw ToolError(kExitInterrupted, "Interrupted",
                            fmt::format("{}: interrupted after {:.1f} s; the controller carries on",
                                        label, seconds()));
        }
        if (Clock::now() - start >= limit) {
            clearLine();
            throw ToolError(
                kExitTimeout, "Timeout",
                fmt::format("{}: not finished within {:.1f} s ({})", label,
                            std::chrono::duration<double>(limit).count(), now.progress));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace OrvTool
