#pragma once

// Runs a command line and gives back each line it printed with the time it arrived, and
// the time the command took in all: how long a tool run or each frame of it takes.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#if defined(_WIN32)
#define popen _popen
#define pclose _pclose
#endif

namespace OrvBench {

struct TimedLine {
    std::chrono::steady_clock::duration at;  // since the command was started
    std::string text;
};

struct TimedRun {
    std::chrono::steady_clock::duration took{};
    int status = -1;
    std::vector<TimedLine> lines;
};

inline TimedRun RunTimed(const std::string& commandLine) {
    TimedRun run;
    const auto begin = std::chrono::steady_clock::now();
    FILE* out = popen(commandLine.c_str(), "r");
    if (out == nullptr) return run;
    std::string line;
    for (int c; (c = std::fgetc(out)) != EOF;) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        run.lines.push_back({std::chrono::steady_clock::now() - begin, line});
        line.clear();
    }
    run.status = pclose(out);
    run.took = std::chrono::steady_clock::now() - begin;
    return run;
}

}  // namespace OrvBench
