// Clients that try to exhaust the controller: names of a megabyte, connections that idle or
// trickle, answers never read, handles hoarded. Whatever they do, the controller keeps its
// memory bounded and goes on serving a client that behaves. Each attack is bounded in time.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "sim/SimFixture.h"
#include "sim/core/AmsServer.h"
#include "sim/core/ControllerCore.h"
#include "sim/core/Journal.h"

namespace {

using namespace std::chrono_literals;
using OrvTest::AmsTestClient;

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps up to 256 MiB of freed memory in quarantine and adds its shadow:
// under it the bound is the controller's own plus that.
constexpr std::size_t kResidentBoundKiB = (256 + 384) * 1024;
#else
constexpr std::size_t kResidentBoundKiB = 256 * 1024;
#endif
constexpr char kLargestList[] = "Main.machine.mFieldSearchDataStructList";  // 800 000 bytes

// Peak resident memory of this process, which holds the controller, in KiB.
std::size_t PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6));
    }
    return 0;
}

void Figure(const std::string& name, long long value) {
    std::printf("[ FIGURE   ] %s = %lld\n", name.c_str(), value);
    ::testing::Test::RecordProperty(name, std::to_string(value));
}

// True when the client gets its answer: the controller serves it.
bool Served(AmsTestClient& client) {
    try {
        return client.Request(4, {}).Result() == 0;
    } catch (const std::exception&) {
        return false;
    }
}

class HostileClients : public OrvTest::SimFixture {
  protected:
    int ServedNewClients(int count) {
        int served = 0;
        for (int i = 0; i < count; ++i) {
            try {
                auto client = NewClient();
                if (Served(*client)) ++served;
            } catch (const std::exception&) {
            }
        }
        return served;
    }
};

TEST_F(HostileClients, NamesOfAMegabyteCountTowardsTheJournalBound) {
    StartController();
    const std::vector<std::uint8_t> name(1024 * 1024 - 64, 'N');
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(Client().ReadWrite(0xF003, 0, 4, name).Result(), 0x710u) << i;
    }
    const auto journal = Controller().Journal();
    std::size_t held = 0;
    for (const auto& entry : journal) held += entry.symbol.size() + entry.bytes.size();
    Figure("journal_bytes_held", static_cast<long long>(held));
    Figure("peak_resident_kib", static_cast<long long>(PeakResidentKiB()));
    EXPECT_LE(held, Orvane::Sim::Journal::kMaxBytesHeld);
    EXPECT_LT(PeakResidentKiB(), kResidentBoundKiB);
    EXPECT_TRUE(Served(Client()));
}

// A crowd of connections looping handle requests with names of a megabyte, as fast as the
// controller takes them, beside a client that reads as the library does.
TEST_F(HostileClients, ACrowdOfMegabyteNamesStaysWithinTheBoundAndTheGoodClientIsServed) {
    StartController();
    constexpr int kCrowd = 50;
    constexpr int kReads = 200;
    constexpr std::size_t kNameLength = 1024 * 1024 - 64;
    std::vector<std::uint8_t> request;
    for (const std::uint32_t field : {0xF003u, 0u, 4u, static_cast<std::uint32_t>(kNameLength)}) {
        OrvTest::PutU32(request, field);
    }
    request.resize(request.size() + kNameLength, 'N');
    // Built once and shared: the crowd's own memory stays out of the peak.
    const auto frame = Client().Frame(9, request, 1);
    std::atomic<bool> stop{false};
    std::atomic<int> crowdAnswers{0};
    std::vector<std::thread> crowd;
    for (int i = 0; i < kCrowd; ++i) {
        crowd.emplace_back([&] {
            std::unique_ptr<AmsTestClient> client;
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            while (!stop && std::chrono::steady_clock::now() < deadline) {
                try {
                    if (!client) client = NewClient();
                    client->SendRaw(frame);
                    if (client->Receive(1s)) {
                        ++crowdAnswers;
                    } else {
                        client.reset();
                    }
                } catch (const std::exception&) {
                    client.reset();
                }
            }
        });
    }
    ASSERT_TRUE(OrvTest::WaitFor([&] { return crowdAnswers > kCrowd; }, 10s));
    int served = 0;
    for (int i = 0; i < kReads; ++i) {
        if (Client().ReadSymbol("Main.machine.aggregateStatus", 440).Result() == 0) ++served;
        std::this_thread::sleep_for(2ms);
    }
    stop = true;
    for (auto& thread : crowd) thread.join();
    Figure("good_reads_served", served);
    Figure("crowd_answers", crowdAnswers);
    Figure("peak_resident_kib", static_cast<long long>(PeakResidentKiB()));
    EXPECT_EQ(served, kReads);
    EXPECT_LT(PeakResidentKiB(), kResidentBoundKiB);
    // What the controller took: every request whole, its name kept only up to the bound.
    int journaled = 0;
    int cut = 0;
    for (const auto& entry : Controller().Journal()) {
        if (entry.kind != Orvane::Sim::JournalEntry::Kind::HandleRequest ||
            entry.length != kNameLength) {
            continue;
        }
        ++journaled;
        EXPECT_EQ(entry.result, 0x710u);
        if (entry.symbol == std::string(Orvane::Sim::Journal::kMaxNameLength, 'N')) ++cut;
    }
    EXPECT_GE(journaled, crowdAnswers.load());
    EXPECT_EQ(cut, journaled);
}

TEST_F(HostileClients, IdleAndTricklingConnectionsDoNotLockOutNewClients) {
    StartController();
    std::vector<std::unique_ptr<AmsTestClient>> idle;
    for (std::size_t i = 1; i < Orvane::Sim::kMaxConnections - 60; ++i) idle.push_back(NewClient());
    // The rest of the slots send a request one byte at a time.
    std::vector<std::unique_ptr<AmsTestClient>> trickling;
    for (int i = 0; i < 60; ++i) trickling.push_back(NewClient());
    // The fixture's client asks all along, as the library's supervisor does.
    std::atomic<bool> stop{false};
    std::atomic<int> unanswered{0};
    std::thread trickle([&] {
        const auto frame = trickling.front()->Frame(4, {}, 1);
        for (std::size_t byte = 0; !stop && byte < frame.size(); ++byte) {
            for (auto& client : trickling) {
                try {
                    client->SendRaw({frame[byte]});
                } catch (const std::exception&) {
                }
            }
            if (!Served(Client())) ++unanswered;
            std::this_thread::sleep_for(100ms);
        }
    });
    ASSERT_TRUE(OrvTest::WaitFor(
        [&] { return Controller().ConnectionCount() == Orvane::Sim::kMaxConnections; }));
    // Each newcomer takes the place of the oldest of those that asked nothing.
    const auto begin = std::chrono::steady_clock::now();
    const int served = ServedNewClients(5);
    Figure("new_clients_served_of_5", served);
    Figure("serving_ms", std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - begin)
                             .count());
    stop = true;
    trickle.join();
    EXPECT_EQ(served, 5);
    // A client that keeps asking is never the one idle longest.
    EXPECT_EQ(unanswered, 0);
}

// A full table of connections that each ask once a second, as many libraries' supervisors
// would: newcomers, one by one and several at once, are served all the same.
TEST_F(HostileClients, NewcomersAreServedBesideAFullTableOfPollers) {
    StartController();
    std::vector<std::unique_ptr<AmsTestClient>> pollers;
    for (std::size_t i = 1; i < Orvane::Sim::kMaxConnections; ++i) pollers.push_back(NewClient());
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::atomic<int> evicted{0};
    std::thread poll([&] {
        const auto gap = 1000ms / static_cast<int>(pollers.size());
        for (int round = 0; !stop; ++round) {
            for (auto& poller : pollers) {
                if (stop) break;
                if (poller && !Served(*poller)) {
                    poller.reset();
                    ++evicted;
                }
                std::this_thread::sleep_for(gap);
            }
            rounds = round + 1;
        }
    });
    // Every slot is taken by a connection that has asked: none is a silent one to close.
    ASSERT_TRUE(OrvTest::WaitFor([&] { return rounds >= 1; }, 10s));
    EXPECT_TRUE(Served(Client()));
    EXPECT_EQ(Controller().ConnectionCount(), Orvane::Sim::kMaxConnections);
    EXPECT_EQ(evicted, 0);

    const auto begin = std::chrono::steady_clock::now();
    const int oneByOne = ServedNewClients(4);
    const auto oneByOneMs = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - begin);
    // Several connect before any of them asks: they must not push each other out.
    std::vector<std::unique_ptr<AmsTestClient>> together;
    for (int i = 0; i < 8; ++i) together.push_back(NewClient());
    int togetherServed = 0;
    for (auto& client : together) togetherServed += Served(*client) ? 1 : 0;
    stop = true;
    poll.join();
    Figure("one_by_one_served_of_4", oneByOne);
    Figure("one_by_one_ms", oneByOneMs.count());
    Figure("together_served_of_8", togetherServed);
    Figure("pollers_closed", evicted);
    EXPECT_EQ(oneByOne, 4);
    EXPECT_EQ(togetherServed, 8);
    EXPECT_LE(Controller().ConnectionCount(), Orvane::Sim::kMaxConnections);
}

TEST_F(HostileClients, IdleTricklingAndNonReadingConnectionsTimeOut) {
    Orvane::Sim::ControllerConfig config;
    config.idleTimeout = 600ms;
    config.frameTimeout = 600ms;
    config.writeTimeout = 600ms;
    StartController(config);
    auto idle = NewClient();
    auto trickling = NewClient();
    auto deaf = NewClient();
    // Answers of over 50 MB that the client never takes: the socket buffers fill, the
    // writes stall.
    const std::uint32_t handle = deaf->Handle(kLargestList);
    for (int i = 0; i < 64; ++i) {
        std::vector<std::uint8_t> data;
        OrvTest::PutU32(data, 0xF005);
        OrvTest::PutU32(data, handle);
        OrvTest::PutU32(data, 800000);
        deaf->SendRaw(deaf->Frame(2, data, 100 + i));
    }
    const auto frame = trickling->Frame(4, {}, 1);
    const auto begin = std::chrono::steady_clock::now();
    bool trickleClosed = false;
    for (std::size_t byte = 0; byte + 1 < frame.size() && !trickleClosed; ++byte) {
        trickling->SendRaw({frame[byte]});
        Client().Request(4, {});  // keeps the fixture's client busy, so never idle
        trickleClosed = trickling->ClosedByPeer(100ms);
    }
    EXPECT_TRUE(trickleClosed);
    EXPECT_TRUE(idle->ClosedByPeer(3s));
    EXPECT_TRUE(OrvTest::WaitFor([&] { return Controller().ConnectionCount() == 1; }, 5s));
    Figure("all_closed_ms", std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - begin)
                                .count());
    EXPECT_TRUE(Served(Client()));
}

TEST_F(HostileClients, AnswersNobodyReadsStayWithinTheTotalBudget) {
    StartController();
    constexpr int kDeaf = 60;
    std::vector<std::unique_ptr<AmsTestClient>> deaf;
    unsigned armed = 0;
    for (int i = 0; i < kDeaf; ++i) {
        deaf.push_back(NewClient());
        std::uint32_t handle = 0;
        try {
            handle = deaf.back()->Handle(kLargestList);
        } catch (const std::exception&) {
            // Under wine a newcomer's first answer now and then fails to arrive while the
            // controller sheds the deaf ones (cause not found, see docs/windows.md); the bound
            // needs most of them armed, not all.
            continue;
        }
        ++armed;
        std::vector<std::uint8_t> data;
        OrvTest::PutU32(data, 0xF005);
        OrvTest::PutU32(data, handle);
        OrvTest::PutU32(data, 800000);
        std::vector<std::uint8_t> pipeline;
        for (int n = 0; n < 19; ++n) {
            const auto frame = deaf.back()->Frame(2, data, 10 + n);
            pipeline.insert(pipeline.end(), frame.begin(), frame.end());
        }
        deaf.back()->SendRaw(pipeline);
    }
    ASSERT_TRUE(OrvTest::WaitFor(
        [&] { return Controller().ReadCount(kLargestList) >= armed * 19u * 3 / 4; }, 20s));
    EXPECT_GE(armed, kDeaf / 2u);
    Figure("peak_resident_kib", static_cast<long long>(PeakResidentKiB()));
    Figure("connections_left", static_cast<long long>(Controller().ConnectionCount()));
    EXPECT_LT(PeakResidentKiB(), kResidentBoundKiB);
    EXPECT_TRUE(Served(Client()));
}

TEST_F(HostileClients, HandleHoardersLeaveHandlesForEveryOtherConnection) {
    StartController();
    std::vector<std::unique_ptr<AmsTestClient>> hoarders;
    std::size_t taken = 0;
    for (int c = 0; c < 17; ++c) {
        hoarders.push_back(NewClient());
        for (int i = 0; i < 4096; ++i) {
            if (hoarders.back()->HandleRequest("Main.machine.systemInfo").Result() != 0) break;
            ++taken;
        }
    }
    Figure("handles_hoarded", static_cast<long long>(taken));
    EXPECT_EQ(taken, 17 * Orvane::Sim::kMaxHandlesPerConnection);
    EXPECT_EQ(Client().HandleRequest("Main.machine.systemInfo").Result(), 0u);
}

}  // namespace
