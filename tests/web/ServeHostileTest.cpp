// Clients of `orvmotion serve` that try to exhaust it: endless chunked bodies and header
// lines, crowds of idle and trickling connections, and the largest recording downloaded.
// Each attack is bounded in bytes and time; each test checks the bound the server keeps (its
// memory, the bytes it took, a STOP ALL answered), not only that it survives.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/TestSocket.h"
#include "web/ServeFixture.h"

namespace OrvTest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMiB = 1024 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kSlack = 384 * kMiB;  // quarantine and shadow of AddressSanitizer
#else
constexpr std::size_t kSlack = 0;
#endif

std::size_t StatusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(std::string(field).size()));
    }
    return 0;
}

// The peak resident memory from here on, in bytes above what is resident now.
class PeakGrowth {
  public:
    PeakGrowth() {
        std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak to what is resident
        base_ = StatusKiB("VmRSS:");
    }
    std::size_t Bytes() const {
        const std::size_t peak = StatusKiB("VmHWM:");
        return (peak > base_ ? peak - base_ : 0) * 1024;
    }

  private:
    std::size_t base_ = 0;
};

void Figure(const std::string& name, long long value) {
    std::printf("[ FIGURE   ] %s = %lld\n", name.c_str(), value);
    ::testing::Test::RecordProperty(name, std::to_string(value));
}

class ServeHostileTest : public ServeTest {
  protected:
    std::string Head(const std::string& requestLine) const {
        return requestLine + "\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    }

    // Sends `first`, then `more` again and again until `limit` bytes went out or the server
    // closed; the bytes sent.
    std::size_t Flood(const std::string& first, const std::string& more, std::size_t limit) {
        TestSocket socket(static_cast<std::uint16_t>(port_));
        std::size_t sent = 0;
        if (!socket.SendAll(reinterpret_cast<const std::uint8_t*>(first.data()), first.size())) {
            return sent;
        }
        sent += first.size();
        while (sent < limit &&
               socket.SendAll(reinterpret_cast<const std::uint8_t*>(more.data()), more.size())) {
            sent += more.size();
        }
        return sent;
    }
};

TEST_F(ServeHostileTest, AnEndlessChunkedBodyIsRefusedBeforeItIsBuffered) {
    StartServer("127.0.0.1");
    const std::string head = Head("POST /api/control/stop-all HTTP/1.1") +
                             "Content-Type: application/json\r\n"
                             "Transfer-Encoding: chunked\r\n\r\n";
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    const PeakGrowth growth;
    const std::size_t sent = Flood(head, chunk, 256 * kMiB);
    Figure("chunked_bytes_sent", static_cast<long long>(sent));
    Figure("chunked_peak_growth_bytes", static_cast<long long>(growth.Bytes()));
    EXPECT_LT(sent, 64 * kMiB) << "the server went on reading the body";
    EXPECT_LT(growth.Bytes(), 32 * kMiB + kSlack);

    // A body with its length is still taken, and the chunked one is named.
    auto refused = Client().Post("/api/control/stop-all", "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 200);
    TestSocket socket(static_cast<std::uint16_t>(port_));
    const std::string small = head + "2\r\n{}\r\n0\r\n\r\n";
    ASSERT_TRUE(socket.SendAll(reinterpret_cast<const std::uint8_t*>(small.data()), small.size()));
    std::string answer(4096, '\0');
    const long got =
        socket.Receive(reinterpret_cast<std::uint8_t*>(answer.data()), answer.size(), 5000ms);
    ASSERT_GT(got, 0);
    EXPECT_EQ(answer.rfind("HTTP/1.1 411", 0), 0u) << answer.substr(0, 200);
}

TEST_F(ServeHostileTest, EndlessHeaderLinesAreCutAtTheHeadBound) {
    StartServer("127.0.0.1");
    const std::string line = "X-Fill: " + std::string(1000, 'a') + "\r\n";
    const PeakGrowth growth;
    std::vector<std::thread> attackers;
    std::atomic<std::size_t> sent{0};
    for (int i = 0; i < 8; ++i) {
        attackers.emplace_back(
            [&] { sent += Flood(Head("GET /api/info HTTP/1.1"), line, 64 * kMiB); });
    }
    for (std::thread& attacker : attackers) attacker.join();
    Figure("header_flood_bytes_sent", static_cast<long long>(sent.load()));
    Figure("header_flood_peak_growth_bytes", static_cast<long long>(growth.Bytes()));
    EXPECT_LT(sent.load(), 8 * 16 * kMiB) << "the server went on reading header lines";
    EXPECT_LT(growth.Bytes(), 32 * kMiB + kSlack);
    auto info = Client().Get("/api/info");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, 200);
}

TEST_F(ServeHostileTest, StopAllIsAnsweredBesideIdleAndTricklingCrowds) {
    StartServer("127.0.0.1");
    // 100 connections that send nothing and 200 that send their head a byte at a time: more
    // than the server holds at once.
    const auto port = static_cast<std::uint16_t>(port_);
    std::vector<std::unique_ptr<TestSocket>> idle;
    for (int i = 0; i < 100; ++i) idle.push_back(std::make_unique<TestSocket>(port));
    std::vector<std::unique_ptr<TestSocket>> slow;
    for (int i = 0; i < 200; ++i) slow.push_back(std::make_unique<TestSocket>(port));
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // Longer than what a byte every 20 ms brings within the server's head deadline.
        const std::string head =
            Head("GET /api/history HTTP/1.1") + "X-Pad: " + std::string(400, 'p') + "\r\n\r\n";
        for (std::size_t at = 0; !done && at < 500; ++at) {
            for (auto& socket : slow) {
                const auto byte = static_cast<std::uint8_t>(head[at % head.size()]);
                // One the server closed is opened anew: the crowd keeps its size.
                if (!socket->SendAll(&byte, 1)) socket = std::make_unique<TestSocket>(port);
            }
            std::this_thread::sleep_for(20ms);
        }
    });
    std::this_thread::sleep_for(500ms);  // the crowd is in place
    Controller().ClearJournal();
    long long slowest = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = Clock::now();
        httplib::Client client(host_, port_);
        client.set_connection_timeout(10s);
        client.set_read_timeout(10s);
        auto answer = client.Post("/api/control/stop-all", "{}", "application/json");
        slowest = std::max<long long>(
            slowest,
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
        ASSERT_TRUE(answer) << "STOP ALL " << i << " was not answered";
        EXPECT_EQ(answer->status, 200);
    }
    done = true;
    trickle.join();
    Figure("stop_all_slowest_ms", slowest);
    EXPECT_GE(Writes(), 5u) << "the stops did not reach the controller";
}

// A controller that holds a long recording (it keeps every kind at that capacity, so the
// test stays at a tenth of the largest the library accepts).
class ServeLongRecordingTest : public ServeHostileTest {
  protected:
    static constexpr std::size_t kPoints = 400'000;
    void Configure(Orvane::Sim::ControllerConfig& config) override {
        ServeHostileTest::Configure(config);
        config.alignmentUnits = 1;
        config.angleAdjustmentUnits = 0;
        config.profilePacketsPerUnit = kPoints / 1000;
    }
};

TEST_F(ServeLongRecordingTest, ARecordingIsSentWithoutItsWholeText) {
    Orvane::Sim::Recording recording;
    recording.points.resize(kPoints, {123.456789, -98.7654321, 0.5, -21.123456, 1.0 / 3.0});
    Controller().SetRecording(Orvane::Sim::RecordingKind::FieldSearch, 1, recording);
    recording.points = {};
    StartServer("127.0.0.1");

    const PeakGrowth growth;
    std::size_t bytes = 0;
    auto answer = Client().Get("/api/recording?kind=FieldSearch&unit=1&format=json",
                               [&bytes](const char*, std::size_t size) {
                                   bytes += size;
                                   return true;
                               });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    Figure("download_bytes", static_cast<long long>(bytes));
    Figure("download_peak_growth_bytes", static_cast<long long>(growth.Bytes()));
    EXPECT_GT(bytes, kPoints * 80);
    // The fetched points (40 bytes each) are held, their text (some 130 bytes each) never.
    EXPECT_LT(growth.Bytes(), bytes + kSlack);
}

TEST_F(ServeLongRecordingTest, DownloadsBeyondTheBoundAreRefusedWhileOthersAreSent) {
    Orvane::Sim::Recording recording;
    recording.points.resize(kPoints, {1.0, 2.0, 3.0, 4.0, 5.0});
    Controller().SetRecording(Orvane::Sim::RecordingKind::FieldSearch, 1, recording);
    StartServer("127.0.0.1");

    // Two downloads that take their first piece and then wait: they hold both slots.
    std::atomic<int> started{0};
    std::atomic<bool> release{false};
    std::vector<std::thread> holders;
    for (int i = 0; i < 2; ++i) {
        holders.emplace_back([&] {
            bool first = true;
            Client().Get("/api/recording?kind=FieldSearch&unit=1&format=csv",
                         [&](const char*, std::size_t) {
                             if (first) ++started;
                             first = false;
                             while (!release) std::this_thread::sleep_for(5ms);
                             return true;
                         });
        });
    }
    const auto deadline = Clock::now() + 20s;
    while (started < 2 && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_EQ(started.load(), 2);
    auto third = Client().Get("/api/recording?kind=FieldSearch&unit=1&format=csv");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->status, 503);
    EXPECT_NE(third->body.find("TooManyDownloads"), std::string::npos);
    release = true;
    for (std::thread& holder : holders) holder.join();
    auto after = Client().Get("/api/recording?kind=FieldSearch&unit=1&format=csv");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->status, 200);
}

}  // namespace
}  // namespace OrvTest
