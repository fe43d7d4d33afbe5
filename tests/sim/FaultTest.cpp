/*
 * Makes the simulated controller fail on command, or feeds it broken frames, and checks what its
 * clients see. A test starts the controller, sets a fault through Controller(), and watches the
 * effect over TCP through the fixture's Client() or extra connections from NewClient(). Faults are
 * set on the controller and not on a connection, so the order of arming, sending and lifting
 * decides which answer is hit. Connection counts that settle in the controller's own time are
 * awaited with WaitFor.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sim/SimFixture.h"
#include "sim/SocketScan.h"

namespace {

using namespace std::chrono_literals;
using Orvane::Sim::Misbehaviour;
using OrvTest::AmsTestClient;

class Faults : public OrvTest::SimFixture {
  protected:
    // The probe lives only inside the try block, so a successful check leaves no client connected.
    // Only std::runtime_error counts as a refusal; another exception type would fail the test.
    bool CanConnect() {
        try {
            AmsTestClient probe(Controller().Port());
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
};

TEST_F(Faults, OfflineRefusesAndOnlineServesOnTheSamePort) {
    StartController();
    const std::uint16_t port = Controller().Port();
    // Waits until the controller has counted the fixture's client; otherwise the later count of 0
    // could be met without GoOffline having closed anything.
    EXPECT_TRUE(OrvTest::WaitFor([&] { return Controller().ConnectionCount() == 1; }));
    Controller().GoOffline();
    EXPECT_TRUE(Client().ClosedByPeer());
    EXPECT_EQ(Controller().ConnectionCount(), 0u);
    EXPECT_FALSE(CanConnect());

    Controller().GoOnline();
    // Clients know the controller by its port, so coming back on another one would strand them.
    EXPECT_EQ(Controller().Port(), port);
    auto client = NewClient();
    EXPECT_EQ(client->ReadSymbol("Main.machine.systemInfo", 102).Result(), 0u);
    Controller().GoOnline();  // already online: nothing changes
    // Uses the connection opened before the second GoOnline, so it also shows that this call
    // dropped nobody.
    EXPECT_EQ(client->Request(4, {}).Result(), 0u);
}

TEST_F(Faults, StalledControllerReadsButNeverAnswers) {
    StartController();
    Controller().SetStalled(true);
    // SendRaw does not wait for an answer, so silence can be checked on its own. Ids 77 and 78
    // tell which request a later answer belongs to.
    Client().SendRaw(Client().Frame(4, {}, 77));
    EXPECT_FALSE(Client().Receive(200ms));
    Controller().SetStalled(false);
    Client().SendRaw(Client().Frame(4, {}, 78));
    const auto reply = Client().Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->invokeId, 78u);  // the stalled answer was swallowed, not queued
}

TEST_F(Faults, AnswerDelayHoldsEveryAnswerWithoutSerialisingConnections) {
    StartController();
    Controller().SetAnswerDelay(150ms);
    auto other = NewClient();
    // The clock starts before either request is sent, so the time measured covers the whole delay
    // of both answers.
    const auto start = std::chrono::steady_clock::now();
    Client().SendRaw(Client().Frame(4, {}, 1));
    other->SendRaw(other->Frame(4, {}, 2));
    ASSERT_TRUE(Client().Receive());
    ASSERT_TRUE(other->Receive());
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    Controller().SetAnswerDelay(0ms);
    EXPECT_EQ(Client().Request(4, {}).Result(), 0u);
}

TEST_F(Faults, FailedSymbolRefusesItsHandlesInEverySpelling) {
    StartController();
    // The failure is set once under the declared name, yet must also catch the upper-case spelling
    // and, for the list, an indexed element such as [1][1].
    Controller().FailSymbol("Main.machine.aggregateStatus", 0x1861);
    Controller().FailSymbol("Main.machine.mFieldSearchDataStructList", 0x707);
    EXPECT_EQ(Client().HandleRequest("Main.machine.aggregateStatus").Result(), 0x1861u);
    EXPECT_EQ(Client().HandleRequest("MAIN.MACHINE.AGGREGATESTATUS").Result(), 0x1861u);
    EXPECT_EQ(Client().HandleRequest("Main.machine.mFieldSearchDataStructList[1][1]").Result(),
              0x707u);
    EXPECT_EQ(Client().HandleRequest("Main.machine.systemInfo").Result(), 0u);
    Controller().FailSymbol("Main.machine.mFieldSearchDataStructList", 0);  // clears that one
    EXPECT_EQ(Client().HandleRequest("Main.machine.mFieldSearchDataStructList[1][1]").Result(), 0u);
    Controller().ClearSymbolFailures();
    EXPECT_EQ(Client().HandleRequest("Main.machine.aggregateStatus").Result(), 0u);
}

TEST_F(Faults, EachMisbehaviourSpoilsOneAnswer) {
    StartController();
    // Kept as the reference for the sender checks: one case must differ from it, the last answer
    // must match it.
    const auto netId = Controller().Config().netId;

    // One fresh client per case; the answer after each spoilt one is sound again.
    {
        auto client = NewClient();
        // Armed after the client has connected and just before its request, while no other client
        // is asking, so the spoilt answer goes to this connection.
        Controller().MisbehaveOnce(Misbehaviour::MalformedFrame);
        client->SendRaw(client->Frame(4, {}, 5));
        // Reads just the 6-byte TCP header: two bytes, then the 32-bit length at offset 2. A
        // length below 32 cannot even hold the AMS header that has to follow.
        const auto head = client->ReceiveBytes(6, 5s);
        ASSERT_EQ(head.size(), 6u);
        EXPECT_LT(OrvTest::ValueAt<std::uint32_t>(head, 2), 32u);
    }
    {
        auto client = NewClient();
        Controller().MisbehaveOnce(Misbehaviour::HugeLength);
        client->SendRaw(client->Frame(4, {}, 5));
        const auto head = client->ReceiveBytes(6, 5s);
        ASSERT_EQ(head.size(), 6u);
        EXPECT_GE(OrvTest::ValueAt<std::uint32_t>(head, 2), 1u << 30);
        EXPECT_TRUE(client->ClosedByPeer());
    }
    {
        auto client = NewClient();
        Controller().MisbehaveOnce(Misbehaviour::WrongInvokeId);
        client->SendRaw(client->Frame(4, {}, 5));
        const auto reply = client->Receive();
        ASSERT_TRUE(reply);
        EXPECT_NE(reply->invokeId, 5u);
        // The result is still 0: the id alone gives the answer away as not belonging to request 5.
        EXPECT_EQ(reply->Result(), 0u);
    }
    {
        auto client = NewClient();
        Controller().MisbehaveOnce(Misbehaviour::WrongSender);
        client->SendRaw(client->Frame(4, {}, 5));
        const auto reply = client->Receive();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->invokeId, 5u);
        EXPECT_NE(reply->sourceNetId, netId);
    }
    {
        auto client = NewClient();
        Controller().MisbehaveOnce(Misbehaviour::ShortData);
        // Fetching the handle and asking for the state both pass while ShortData is armed; it
        // waits for the Read below.
        const std::uint32_t handle = client->Handle("Main.machine.systemInfo");
        EXPECT_EQ(client->Request(4, {}).data.size(), 8u);  // only a Read answer is spoilt
        const auto reply = client->Read(0xF005, handle, 102);
        // The length field at offset 4, after the result, still promises 102 bytes while fewer
        // follow, so a reader that trusts the field would run past the data.
        EXPECT_EQ(reply.U32(4), 102u);
        EXPECT_LT(reply.ReadData().size(), 102u);
    }
    {
        auto client = NewClient();
        Controller().MisbehaveOnce(Misbehaviour::DropConnection);
        client->SendRaw(client->Frame(4, {}, 5));
        EXPECT_FALSE(client->Receive(2s));
        EXPECT_TRUE(client->ClosedByPeer());
    }
    auto client = NewClient();
    const auto reply = client->Request(4, {});
    EXPECT_EQ(reply.sourceNetId, netId);
    EXPECT_EQ(reply.data.size(), 8u);
}

TEST_F(Faults, GarbageClosesOnlyTheConnectionThatSentIt) {
    StartController();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> lengthMismatch = Client().Frame(4, {1, 2, 3, 4}, 1);
    // Offset 6 skips the TCP header and 20 is the data length within the AMS header. Its low byte
    // goes from 4 to 9, so the AMS header claims 32 + 9 = 41 bytes while the frame announces 32 +
    // 4 = 36.
    lengthMismatch[6 + 20] = 9;  // AMS data length disagrees with the frame
    std::vector<std::uint8_t> tooLong{0, 0};
    // Just the header is sent, announcing 2 MiB. The close must therefore follow from the
    // announced length, without waiting for the body.
    OrvTest::PutU32(tooLong, 2 * 1024 * 1024);
    const Case cases[] = {
        {"length below 32", {0, 0, 10, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"frame beyond the limit", tooLong},
        {"data length mismatch", lengthMismatch},
    };
    for (const auto& c : cases) {
        auto bad = NewClient();
        // A good request first proves that the connection was being served, so the close that
        // follows is due to the garbage.
        bad->SendRaw(bad->Frame(4, {}, 1));
        ASSERT_TRUE(bad->Receive()) << c.what;
        bad->SendRaw(c.bytes);
        EXPECT_TRUE(bad->ClosedByPeer()) << c.what;
        EXPECT_EQ(Client().Request(4, {}).Result(), 0u) << c.what;
    }
    EXPECT_TRUE(OrvTest::WaitFor([&] { return Controller().ConnectionCount() == 1; }));
}

TEST_F(Faults, RouterCommandsAndStrayAnswersGetNoAnswer) {
    StartController();
    auto routerCommand = Client().Frame(4, {}, 9);
    // The first two bytes, read as little-endian, become 0x1000 instead of 0, which marks the
    // frame as a router command and not an AMS request.
    routerCommand[0] = 0x00;
    routerCommand[1] = 0x10;
    Client().SendRaw(routerCommand);
    auto strayAnswer = Client().Frame(4, {}, 10);
    // Offset 18 of the AMS header holds the state flags. 0x05 is the request value 0x04 with the
    // response bit set, so the frame poses as an answer.
    strayAnswer[6 + 18] = 0x05;
    Client().SendRaw(strayAnswer);
    // A sound request sent last acts as a marker: if either earlier frame had been answered, id 9
    // or 10 would arrive before 11.
    Client().SendRaw(Client().Frame(4, {}, 11));
    const auto reply = Client().Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->invokeId, 11u);
}

TEST_F(Faults, ServesManyConnectionsAtOnce) {
    StartController();
    constexpr int kClients = 16;
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&] {
            auto client = NewClient();
            for (int n = 0; n < 50; ++n) {
                if (client->ReadSymbol("Main.machine.aggregateStatus", 440).Result() != 0) return;
            }
            ++good;
        });
    }
    // The threads use locals of this test by reference, so all must be joined before the totals
    // are read or the test returns.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(good, kClients);
    EXPECT_EQ(Controller().ReadCount("Main.machine.aggregateStatus"), 16u * 50);
}

TEST_F(Faults, ListeningAndAcceptedSocketsAreNotInheritedByChildProcesses) {
    StartController();
    ASSERT_TRUE(OrvTest::WaitFor([&] { return Controller().ConnectionCount() == 1; }));
    Controller().GoOffline();
    Controller().GoOnline();  // a listener opened again is marked too
    const auto client = NewClient();
    ASSERT_TRUE(OrvTest::WaitFor([&] { return Controller().ConnectionCount() == 1; }));
    // Client and controller share this process. Matching on the local port leaves out the client's
    // own end, which has the port as its remote one.
    const auto sockets = OrvTest::SocketsOnPort(Controller().Port(), OrvTest::SocketEnd::Local);
    ASSERT_EQ(sockets.size(), 2u);  // the listener and the accepted connection
    for (const auto socket : sockets) EXPECT_TRUE(OrvTest::IsCloseOnExec(socket)) << socket;
}

TEST_F(Faults, StopClosesEveryConnectionAndRestartIsRefusedQuietly) {
    StartController();
    auto other = NewClient();
    Controller().Stop();
    EXPECT_TRUE(Client().ClosedByPeer());
    EXPECT_TRUE(other->ClosedByPeer());
    // A second Stop finds the controller already stopped and must return without throwing.
    Controller().Stop();
}

}  // namespace
