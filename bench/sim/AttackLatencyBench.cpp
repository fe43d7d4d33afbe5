// A client that reads the status as the library does (handle, read, release) while one
// attack at a time runs against the same virtual controller: its p50, p99 and worst
// latency, how many of its reads were served, and the process's peak resident memory.
// Figures for people, no pass or fail:
//   sim_attack_latency_bench [reads per attack] [only the attacks whose name has this]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/AmsTestClient.h"
#include "sim/VirtualController.h"
#include "sim/core/AmsServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using OrvTest::AmsTestClient;

// A memory figure of this process from /proc (VmHWM: the peak, VmRSS: now), in KiB.
std::size_t ResidentKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stoul(line.substr(field.size()));
    }
    return 0;
}

std::unique_ptr<AmsTestClient> Connect(Orvane::Sim::VirtualController& controller) {
    return std::make_unique<AmsTestClient>(controller.Port());
}

// Twelve bytes of read data: index group 0xF005 (value by handle), the handle as the offset, then
// the length wanted.
std::vector<std::uint8_t> ReadRequest(std::uint32_t handle, std::uint32_t length) {
    std::vector<std::uint8_t> data;
    OrvTest::PutU32(data, 0xF005);
    OrvTest::PutU32(data, handle);
    OrvTest::PutU32(data, length);
    return data;
}

// Runs until `stop`; owns its connections.
using Attack = std::function<void(Orvane::Sim::VirtualController&, const std::atomic<bool>& stop)>;

void MegabyteNames(Orvane::Sim::VirtualController& controller, const std::atomic<bool>& stop) {
    auto client = Connect(controller);
    // 1,048,512 name bytes, 64 short of a full MiB, built once so that the loop spends its time on
    // sending.
    const std::vector<std::uint8_t> name(1024 * 1024 - 64, 'N');
    while (!stop) client->ReadWrite(0xF003, 0, 4, name);
}

// `clients` connections, each looping handle requests for a 1 MiB name and connecting
// again when the controller closes it. The frame is built once: the attackers' own memory
// stays out of the peak.
Attack ParallelMegabyteNames(int clients) {
    return [clients](Orvane::Sim::VirtualController& controller, const std::atomic<bool>& stop) {
        std::vector<std::uint8_t> request;
        for (std::uint32_t field : {0xF003u, 0u, 4u, 1024u * 1024 - 64}) {
            OrvTest::PutU32(request, field);
        }
        request.resize(request.size() + 1024 * 1024 - 64, 'N');
        const auto frame = AmsTestClient(controller.Port()).Frame(9, request, 1);
        std::vector<std::thread> crowd;
        for (int i = 0; i < clients; ++i) {
            crowd.emplace_back([&] {
                std::unique_ptr<AmsTestClient> client;
                while (!stop) {
                    try {
                        if (!client) client = Connect(controller);
                        client->SendRaw(frame);
                        if (!client->Receive(1s)) client.reset();
                    } catch (const std::exception&) {
                        client.reset();
                    }
                }
            });
        }
        for (auto& thread : crowd) thread.join();
    };
}

// Fills the connection limit with two kinds of client: up to 60 that send a byte on each pass, and
// the rest silent.
void HoldEverySlot(Orvane::Sim::VirtualController& controller, const std::atomic<bool>& stop) {
    std::vector<std::unique_ptr<AmsTestClient>> idle;
    std::vector<std::unique_ptr<AmsTestClient>> trickling;
    // Reconnects whatever the controller closes, so the slots stay taken.
    while (!stop) {
        for (auto& client : idle) {
            if (client && client->ClosedByPeer(0ms)) client.reset();
        }
        // Closed clients were reset to null above; they must leave the vector before its size is
        // counted against the limit.
        std::erase(idle, nullptr);
        while (idle.size() + trickling.size() < Orvane::Sim::kMaxConnections) {
            try {
                (trickling.size() < 60 ? trickling : idle).push_back(Connect(controller));
            } catch (const std::exception&) {
                // A refused connection ends this pass; the next one tries again about 200 ms
                // later.
                break;
            }
        }
        for (auto& client : trickling) {
            try {
                client->SendRaw({0});
            } catch (const std::exception&) {
            }
        }
        std::this_thread::sleep_for(200ms);
    }
}

// Opens at most 100 connections (10 rounds of 10), each asking for 19 answers of 800,000 bytes,
// about 15 MB, and reading none of them.
void UnreadAnswers(Orvane::Sim::VirtualController& controller, const std::atomic<bool>& stop) {
    std::vector<std::unique_ptr<AmsTestClient>> deaf;
    for (int round = 0; !stop && round < 10; ++round) {
        for (int i = 0; i < 10 && !stop; ++i) {
            try {
                auto client = Connect(controller);
                const auto handle = client->Handle("Main.machine.mFieldSearchDataStructList");
                for (int n = 0; n < 19; ++n) {
                    client->SendRaw(client->Frame(2, ReadRequest(handle, 800000), 10 + n));
                }
                // Keeps the connection open with its answers pending. If a step above throws, the
                // client is dropped instead and the next attempt follows.
                deaf.push_back(std::move(client));
            } catch (const std::exception&) {
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    while (!stop) std::this_thread::sleep_for(10ms);
}

// Asks for up to 4096 handles on each of 32 connections, 131,072 in all, and releases none. The
// clients stay in the vector until stop, so their connections stay open.
void HoardHandles(Orvane::Sim::VirtualController& controller, const std::atomic<bool>& stop) {
    std::vector<std::unique_ptr<AmsTestClient>> hoarders;
    for (int c = 0; c < 32 && !stop; ++c) {
        hoarders.push_back(Connect(controller));
        for (int i = 0; i < 4096 && !stop; ++i) {
            // A refusal ends the requests of this client alone; the next connection still tries.
            if (hoarders.back()->HandleRequest("Main.machine.systemInfo").Result() != 0) break;
        }
    }
    while (!stop) std::this_thread::sleep_for(10ms);
}

// The peak of the attack alone, not of the attacks before it (Linux).
void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Measure(const char* name, const Attack& attack, int reads) {
    ResetPeakResident();
    Orvane::Sim::VirtualController controller;
    controller.Start();
    std::atomic<bool> stop{false};
    std::thread attacker;
    if (attack) {
        attacker = std::thread([&] {
            try {
                attack(controller, stop);
            } catch (const std::exception&) {
            }
        });
        std::this_thread::sleep_for(Orvane::Sim::kNewcomerGrace + 1500ms);
    }
    std::vector<double> latencies;
    int served = 0;
    std::unique_ptr<AmsTestClient> client;
    for (int i = 0; i < reads; ++i) {
        const auto begin = Clock::now();
        try {
            if (!client) client = Connect(controller);
            if (client->ReadSymbol("Main.machine.aggregateStatus", 440).Result() == 0) ++served;
        } catch (const std::exception&) {
            client.reset();
        }
        latencies.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        std::this_thread::sleep_for(2ms);
    }
    stop = true;
    if (attacker.joinable()) attacker.join();
    const std::size_t held = ResidentKiB("VmRSS:");
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
        return latencies[static_cast<std::size_t>(q * static_cast<double>(latencies.size() - 1))];
    };
    std::printf(
        "%-22s served %4d/%-4d p50 %7.3f ms  p99 %8.3f ms  max %8.3f ms  peak RSS %zu KiB  "
        "after %zu KiB\n",
        name, served, reads, at(0.5), at(0.99), latencies.back(), ResidentKiB("VmHWM:"), held);
    std::fflush(stdout);
    controller.Stop();
}

}  // namespace

int main(int argc, char** argv) {
    const int reads = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
    const std::string only = argc > 2 ? argv[2] : "";
    const std::vector<std::pair<const char*, Attack>> attacks = {
        {"no attack", nullptr},
        {"megabyte names", MegabyteNames},
        {"50 x megabyte names", ParallelMegabyteNames(50)},
        {"200 x megabyte names", ParallelMegabyteNames(200)},
        {"every slot held", HoldEverySlot},
        {"answers never read", UnreadAnswers},
        {"handles hoarded", HoardHandles},
    };
    for (const auto& [name, attack] : attacks) {
        if (std::string(name).find(only) != std::string::npos) Measure(name, attack, reads);
    }
    return 0;
}
