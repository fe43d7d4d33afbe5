#pragma once

// What every fault test needs: a private current directory (for "error.log"), short
// transport timeouts, application threads that keep querying and commanding while the fault
// happens and report anything a caller would not expect, and the process's own figures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "link/AdsConnection.h"
#include "link/AdsException.h"
#include "orvmotion/AdsRoute.h"
#include "orvmotion/AxisComponents.h"
#include "orvmotion/System.h"
#include "support/ControllerFixture.h"

namespace OrvFault {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Short enough that a stall is over in a test, long enough that a busy machine does not
// time out a healthy controller.
inline constexpr std::chrono::milliseconds kRequestTimeout{1000};
inline constexpr std::chrono::milliseconds kStallTimeout{200};
inline constexpr std::chrono::milliseconds kConnectTimeout{500};

// Lines of "error.log" in the current directory (none when it does not exist).
inline std::vector<std::string> ErrorLogLines() {
    std::vector<std::string> lines;
    std::ifstream file("error.log");
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// True when every line is a time stamp and one of the link's two messages.
inline bool OnlyLogMessages(const std::vector<std::string>& lines) {
    static const std::regex entry(
        R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}: (Connection lost\.|Version check error\.)$)");
    return std::all_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return std::regex_match(line, entry); });
}

inline std::size_t CountLines(const std::vector<std::string>& lines, const std::string& message) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.size() >= message.size() &&
                   line.compare(line.size() - message.size(), message.size(), message) == 0;
        }));
}

// A measured figure: on the console for people, in the XML report for tools.
inline void Figure(const std::string& name, long long value) {
    std::printf("[ FIGURE   ] %s = %lld\n", name.c_str(), value);
    ::testing::Test::RecordProperty(name, std::to_string(value));
}

// Resident memory in KiB (now, and the peak so far) and open descriptors of this process.
inline std::size_t StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(field.size()));
    }
    return 0;
}
inline std::size_t ResidentKiB() {
    return StatusKiB("VmRSS:");
}
inline std::size_t PeakResidentKiB() {
    return StatusKiB("VmHWM:");
}

inline std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// Application threads busy with what applications do: state queries, commands and direct
// reads on four axes, and the system queries. Queries and commands must never raise; direct
// reads may raise AdsException only. Every call is timed.
class Workload {
  public:
    explicit Workload(int threads = 4) {
        for (int index = 0; index < threads; ++index) {
            threads_.emplace_back([this, index] { Run(index); });
        }
    }
    ~Workload() { Stop(); }

    void Stop() {
        running_ = false;
        for (auto& thread : threads_) {
            if (thread.joinable()) thread.join();
        }
    }

    std::uint64_t Calls() const { return calls_.load(); }
    std::chrono::milliseconds LongestCall() const {
        return std::chrono::milliseconds(longestMs_.load());
    }
    std::vector<std::string> Surprises() const {
        std::lock_guard lock(mutex_);
        return surprises_;
    }
    std::set<std::int32_t> AdsCodes() const {
        std::lock_guard lock(mutex_);
        return adsCodes_;
    }
    // Waits until every thread has completed `more` further calls.
    bool WaitForProgress(std::uint64_t more, std::chrono::milliseconds limit = 10s) const {
        const std::uint64_t target = Calls() + more;
        return OrvTest::WaitUntil([&] { return Calls() >= target; }, limit);
    }

  private:
    void Run(int index) {
        Orvane::Motion::AxisComponents axis(static_cast<unsigned long>(index % 4 + 1));
        auto& system = Orvane::Motion::System::GetInstance();
        for (std::uint64_t step = 0; running_; ++step) {
            const auto begin = Clock::now();
            try {
                switch (step % 8) {
                    case 0:
                        axis.GetStatus();
                        axis.IsMoving();
                        break;
                    case 1:
                        axis.GetActualPosition();
                        axis.IsServoOn();
                        break;
                    case 2:
                        system.IsEmergencyAsserted();
                        system.GetCurrentErrorCode();
                        break;
                    case 3:
                        axis.SetMaxSpeed(10.0 + index);
                        break;
                    case 4:
                        axis.Stop();
                        break;
                    case 5:
                        DirectRead(axis);
                        break;
                    case 6:
                        axis.GetErrorCode();
                        break;
                    default:
                        axis.SetAccelTime(0.1);
                        break;
                }
            } catch (const std::exception& error) {
                Surprise(step % 8, error.what());
            }
            Record(Clock::now() - begin);
            std::this_thread::sleep_for(1ms);
        }
    }

    void DirectRead(Orvane::Motion::AxisComponents& axis) {
        try {
            axis.GetTargetPosition();
        } catch (const AdsException& error) {
            std::lock_guard lock(mutex_);
            adsCodes_.insert(error.GetAdsErrorCode());
        }
    }

    void Surprise(std::uint64_t kind, const char* what) {
        std::lock_guard lock(mutex_);
        if (surprises_.size() < 20) {
            surprises_.push_back("call kind " + std::to_string(kind) + " raised: " + what);
        }
    }

    void Record(Clock::duration took) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
        std::int64_t seen = longestMs_.load();
        while (ms > seen && !longestMs_.compare_exchange_weak(seen, ms)) {
        }
        ++calls_;
    }

    std::atomic<bool> running_{true};
    std::atomic<std::uint64_t> calls_{0};
    std::atomic<std::int64_t> longestMs_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> surprises_;
    std::set<std::int32_t> adsCodes_;
    std::vector<std::thread> threads_;
};

// A controller fixture that runs in a fresh temporary directory with short timeouts.
class FaultFixture : public OrvTest::ControllerFixture {
  protected:
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        OrvTest::ControllerFixture::Configure(config);
        config.journalLimit = 20000;
    }

    void SetUp() override {
        previous_ = std::filesystem::current_path();
        directory_ = std::filesystem::temp_directory_path() /
                     ("orvmotion-fault-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        std::filesystem::current_path(directory_);
        Orvane::Motion::Ads::SetTimeouts(kRequestTimeout, kConnectTimeout);
        OrvTest::ControllerFixture::SetUp();
    }

    void TearDown() override {
        OrvTest::ControllerFixture::TearDown();
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

    static Orvane::Motion::System& System() { return Orvane::Motion::System::GetInstance(); }
    static AdsConnection& Link() { return AdsConnection::GetInstance(); }

    bool Reconnected(std::chrono::milliseconds limit) {
        return OrvTest::WaitUntil(
            [] { return System().IsConnected() && System().GetCurrentErrorCode() == 0; }, limit);
    }

    // What any fault must leave: calls go on being answered, and once stopped the callers
    // have seen only what their contracts allow.
    static void StopUnharmed(Workload& workload) {
        EXPECT_TRUE(workload.WaitForProgress(20)) << "application calls stopped returning";
        workload.Stop();
        EXPECT_TRUE(workload.Surprises().empty()) << ::testing::PrintToString(workload.Surprises());
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path directory_;
};

}  // namespace OrvFault
