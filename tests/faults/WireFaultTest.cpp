// Answers that go wrong on the wire: garbage frames, absurd lengths, answers for nobody,
// answers with missing bytes, and connections that break in the middle of an exchange.

#include <functional>

#include "ads/TransportStats.h"
#include "faults/FaultSupport.h"
#include "orvmotion/Profile.h"

namespace OrvFault {
namespace {

using Orvane::Motion::Ads::TransportCounts;
using Orvane::Motion::Ads::TransportStats;
using Orvane::Sim::JournalEntry;
using Orvane::Sim::Misbehaviour;

// 64 * 1024 KiB is 64 MiB, the growth of peak memory at which the test fails. Being a peak, the
// figure still shows a large buffer that was freed at once.
constexpr std::size_t kLargeAllocationKiB = 64 * 1024;

struct MisbehaviourCase {
    const char* name;
    Misbehaviour what;
    // The transport counter that shows the answer was dropped.
    std::uint64_t TransportCounts::*counter;
};

void PrintTo(const MisbehaviourCase& fault, std::ostream* out) {
    *out << fault.name;
}

class MisbehaviourTest : public FaultFixture,
                         public ::testing::WithParamInterface<MisbehaviourCase> {};

TEST_P(MisbehaviourTest, AnswerIsDroppedWithoutLargeAllocationAndTheLinkGoesOn) {
    const MisbehaviourCase& fault = GetParam();
    Workload workload;
    // The three baselines are taken before the bad answer is ordered. The transport counters
    // belong to a shared instance and may already hold counts from other tests, so only their
    // growth means anything.
    const std::size_t residentBefore = PeakResidentKiB();
    const TransportCounts before = TransportStats::Instance().Get();
    const std::size_t readsBefore = Controller().ReadCount("Main.machine.aggregateStatus");

    // Spoils one answer, whichever comes next; with the workload running this need not be an
    // answer to the status read.
    Controller().MisbehaveOnce(fault.what);
    ASSERT_TRUE(OrvTest::WaitUntil([&] {
        // The member pointer picks the counter of the row, so the WrongInvokeId case watches
        // unexpectedFrames and is not satisfied by growth of another counter.
        return TransportStats::Instance().Get().*fault.counter > before.*fault.counter;
    })) << "the transport did not drop the "
        << fault.name << " answer";

    EXPECT_TRUE(Reconnected(5s));
    EXPECT_TRUE(OrvTest::WaitUntil([&] {
        // At least four further reads are needed, for example 14 after a baseline of 10, so one
        // read that was finishing as the fault was ordered cannot pass for a link that goes on.
        return Controller().ReadCount("Main.machine.aggregateStatus") > readsBefore + 3;
    })) << "the status is not read any more";
    StopUnharmed(workload);
    EXPECT_LT(PeakResidentKiB(), residentBefore + kLargeAllocationKiB);
    // Both outcomes are allowed: the link may ride out the bad answer or reconnect once. A second
    // loss would mean that it did not recover cleanly from a single fault.
    EXPECT_LE(CountLines(ErrorLogLines(), "Connection lost."), 1u);
    EXPECT_TRUE(OnlyLogMessages(ErrorLogLines()));
}

// A bad frame or length spoils the stream itself, so those two share brokenStreams. In the other
// three the frame can be read but its answer is unusable, and each has a counter of its own.
INSTANTIATE_TEST_SUITE_P(
    Wire, MisbehaviourTest,
    ::testing::Values(
        MisbehaviourCase{"MalformedFrame", Misbehaviour::MalformedFrame,
                         &TransportCounts::brokenStreams},
        MisbehaviourCase{"HugeLength", Misbehaviour::HugeLength, &TransportCounts::brokenStreams},
        MisbehaviourCase{"WrongInvokeId", Misbehaviour::WrongInvokeId,
                         &TransportCounts::unexpectedFrames},
        MisbehaviourCase{"WrongSender", Misbehaviour::WrongSender,
                         &TransportCounts::mismatchedAnswers},
        MisbehaviourCase{"ShortData", Misbehaviour::ShortData, &TransportCounts::malformedAnswers}),
    [](const auto& info) { return std::string(info.param.name); });

// Drops the connection instead of the answer that follows the first handle request that
// `matches`. Every exchange of the link holds its mutex from the handle to the release, so
// the answer that follows is the next step of that very exchange. Answers are delayed a
// little so that the drop is armed before that step is answered.
class DropAfter {
  public:
    DropAfter(Orvane::Sim::VirtualController& controller,
              std::function<bool(const JournalEntry&)> matches)
        : controller_(controller), matches_(std::move(matches)) {
        // The order matters: with the journal emptied first, the watcher cannot match an older
        // exchange, and with the delay in place before it starts, the first match already leaves
        // time to arm the drop.
        controller_.ClearJournal();
        controller_.SetAnswerDelay(30ms);
        watcher_ = std::thread([this] { Watch(); });
    }
    // Joins before anything else is torn down, since the thread uses the members and a joinable
    // std::thread must not be destroyed. This also runs when a failed ASSERT leaves the scope
    // early, so the delay does not outlive the object.
    ~DropAfter() {
        stop_ = true;
        watcher_.join();
        controller_.SetAnswerDelay(0ms);
    }
    // Tells that the drop has been ordered, not that the connection has already broken.
    bool Armed() const { return armed_; }

  private:
    void Watch() {
        std::size_t checked = 0;
        while (!stop_ && !armed_) {
            // A copy, so the loop walks a fixed list while the controller goes on recording.
            // `checked` keeps its place between rounds and entries already seen are not matched
            // again.
            const auto journal = controller_.Journal();
            for (; checked < journal.size(); ++checked) {
                const JournalEntry& entry = journal[checked];
                // Only a granted handle counts, because a refused one ends the exchange and the
                // drop would then hit some unrelated answer.
                if (entry.kind == JournalEntry::Kind::HandleRequest && entry.result == 0 &&
                    matches_(entry)) {
                    controller_.MisbehaveOnce(Misbehaviour::DropConnection);
                    // Ends the outer loop as well, while the break leaves only the inner one; one
                    // object therefore orders one drop at most.
                    armed_ = true;
                    break;
                }
            }
            // The journal can shrink when it is cleared meanwhile. With 40 entries checked and 5
            // now present, the place goes back to 0 and the next round looks at those 5.
            if (checked > journal.size()) checked = 0;
            // Short against the 30 ms answer delay, so the journal is looked at several times
            // before the next answer is due.
            std::this_thread::sleep_for(1ms);
        }
    }

    Orvane::Sim::VirtualController& controller_;
    std::function<bool(const JournalEntry&)> matches_;
    // Both flags cross threads: the destructor sets stop_ for the watcher, and the watcher sets
    // armed_ for the test.
    std::atomic<bool> stop_{false};
    std::atomic<bool> armed_{false};
    std::thread watcher_;
};

class DropTest : public FaultFixture {};

TEST_F(DropTest, DropInTheMiddleOfAStatusReadIsOneLossAndAReconnect) {
    Workload workload;
    Orvane::Motion::AxisComponents axis(1);
    Controller().Modify([](auto& state) { state.axes[0].position = 7.25; });
    // The position has to be known before the drop, so that the same 7.25 can be asked for while
    // the link is down. It has an exact binary form, which makes == suitable.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return axis.GetActualPosition() == 7.25; }));
    {
        DropAfter drop(Controller(), [](const JournalEntry& entry) {
            return entry.declared == "Main.machine.aggregateStatus";
        });
        ASSERT_TRUE(OrvTest::WaitUntil([] { return !System().IsConnected(); }))
            << "the dropped status read was not noticed";
        // Ties the loss to the drop ordered here and not to some other break of the link.
        EXPECT_TRUE(drop.Armed());
        EXPECT_EQ(axis.GetActualPosition(), 7.25);
    }
    // Checked outside the block, after the destructor has taken the answer delay away again.
    EXPECT_TRUE(Reconnected(3s));
    StopUnharmed(workload);
    const auto lines = ErrorLogLines();
    EXPECT_EQ(CountLines(lines, "Connection lost."), 1u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(OnlyLogMessages(lines));
}

TEST_F(DropTest, DropInTheMiddleOfACommandWriteReportsNothingAndLaterCommandsArrive) {
    Controller().Modify([](auto& state) { state.axes[1].servoOn = true; });
    Workload workload;
    Orvane::Motion::AxisComponents axis(2);
    // Makes sure that the link is up and has read the state of axis 2, which is axes[1], before
    // commands are sent.
    ASSERT_TRUE(OrvTest::WaitUntil([&] { return axis.IsServoOn(); }));
    {
        DropAfter drop(Controller(), [](const JournalEntry& entry) {
            return entry.declared == "Main.machine.axisCompCommand";
        });
        // Commands always return their own result, whatever became of the write.
        ASSERT_TRUE(OrvTest::WaitUntil([&] {
            EXPECT_EQ(axis.Stop(), Orvane::Motion::AxisComponents::NoError);
            return drop.Armed();
        }));
        // Sent after the drop was ordered, so this command may meet the broken connection; its
        // result must be the same.
        EXPECT_EQ(axis.Stop(), Orvane::Motion::AxisComponents::NoError);
    }
    // Taken after the drop, so that writes which arrived before or during it do not count. From 4
    // writes, for example, the loop below needs 7.
    const std::size_t writesBefore = Controller().WritesTo("Main.machine.axisCompCommand").size();
    EXPECT_TRUE(OrvTest::WaitUntil([&] {
        axis.Stop();
        return Controller().WritesTo("Main.machine.axisCompCommand").size() > writesBefore + 2;
    })) << "commands do not reach the controller after the drop";
    EXPECT_TRUE(Reconnected(3s));
    StopUnharmed(workload);
    EXPECT_TRUE(OnlyLogMessages(ErrorLogLines()));
}

TEST_F(DropTest, DropInTheMiddleOfAProfilePacketRaisesAndTheNextRequestSucceeds) {
    Orvane::Sim::Recording recording;
    recording.headerValues = {1, 2, 3, 4, 5};
    for (int point = 0; point < 1500; ++point) {
        // Each point carries its own index, with a different rule for the filled columns, so a
        // shifted packet or swapped columns give wrong numbers below.
        const double value = point;
        recording.points.push_back({value, value + 0.5, 0.0, 0.0, -value});
    }
    Controller().SetRecording(Orvane::Sim::RecordingKind::Profile, 1, recording);
    Orvane::Motion::Profile profile;
    Workload workload;

    std::set<std::int32_t> codes;
    {
        DropAfter drop(Controller(), [](const JournalEntry& entry) {
            return entry.declared.rfind("Main.machine.mProfileDataStructList", 0) == 0;
        });
        ASSERT_TRUE(OrvTest::WaitUntil(
            [&] {
                // Requests that succeed are simply repeated. The first exception fills the set and
                // ends the wait, so it holds one code at most.
                try {
                    profile.RequestProfileData(2);
                } catch (const AdsException& error) {
                    codes.insert(error.GetAdsErrorCode());
                }
                return !codes.empty();
            },
            10s))
            << "the dropped packet read did not fail";
    }
    // The caller gets the transport's send error, not a code from the controller, which never
    // answered this step.
    EXPECT_EQ(codes, std::set<std::int32_t>{kAdsErrTcpSend});

    // Made without waiting for the reconnect and outside any try block: the very next request has
    // to succeed. A full packet holds 1000 points, so packet 2 has points 1000 to 1499: 500 of
    // them, the first 1000.0 in column 1 and the last -1499.0 in column 5.
    const auto packet = profile.RequestProfileData(2);
    EXPECT_EQ(packet.dataCount, 500u);
    EXPECT_EQ(packet.column1[0], 1000.0);
    EXPECT_EQ(packet.column5[499], -1499.0);
    EXPECT_TRUE(Reconnected(3s));
    StopUnharmed(workload);
}

}  // namespace
}  // namespace OrvFault
