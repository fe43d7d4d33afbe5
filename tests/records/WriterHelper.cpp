// A process that writes runs until it is killed: "begin PATH" starts one run, prints its id
// and waits; "flood PATH" writes finished runs with large profiles without end.

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "tests/records/RunLogTestSupport.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string mode = argv[1];
    auto log = Orvane::Motion::RunLog::Open(argv[2]);
    if (mode == "begin") {
        auto run = OrvTest::SampleRun("killed");
        std::cout << log->Begin(run) << std::endl;
        std::this_thread::sleep_for(std::chrono::minutes(5));
        return 0;
    }
    for (int i = 0;; ++i) {
        auto run = OrvTest::SampleRun("flood");
        run.id = log->Begin(run);
        OrvTest::AddResults(run, 20'000);
        log->Finish(run);
        if (i == 0) std::cout << "writing" << std::endl;
    }
}
