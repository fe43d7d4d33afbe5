/*
 * Drives a simulated controller through its test client and checks what it records of the
 * exchanges, both in the in-memory journal and in a file of JSON lines. A test starts the
 * controller with its own limits, sends requests through Client(), then reads the outcome back
 * through Controller() or from disk. An entry holds the name as the client spelled it beside the
 * declared name, and the per-variable queries go by the declared one. The record file is read only
 * after EndController, when nothing more is written to it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sim/SimFixture.h"

namespace {

using Orvane::Sim::ControllerConfig;
using Orvane::Sim::JournalEntry;

class JournalTest : public OrvTest::SimFixture {};

TEST_F(JournalTest, RecordsEveryExchangeInOrderWithTheClientsSpelling) {
    StartController();
    // The client writes MAIN where the declaration has Main. The handle is granted all the same,
    // so one entry can show both spellings.
    const std::uint32_t handle = Client().Handle("MAIN.machine.axisCompCommand");
    const std::vector<std::uint8_t> record(16, 0x5A);
    Client().Write(0xF005, handle, record);
    Client().Read(0xF005, handle, 4);
    Client().Release(handle);
    Client().HandleRequest("Main.machine.nothing");

    const auto journal = Controller().Journal();
    // An ASSERT, because the fixed indexes below would run past the end of a shorter journal.
    ASSERT_EQ(journal.size(), 5u);
    const JournalEntry::Kind kinds[] = {
        JournalEntry::Kind::HandleRequest, JournalEntry::Kind::Write, JournalEntry::Kind::Read,
        JournalEntry::Kind::Release, JournalEntry::Kind::HandleRequest};
    for (std::size_t i = 0; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].kind, kinds[i]) << i;
        if (i > 0) {
            // Two entries may fall on the same clock tick, so equal times are allowed and only a
            // step backwards fails.
            EXPECT_GE(journal[i].time, journal[i - 1].time);
        }
    }
    EXPECT_EQ(journal[0].symbol, "MAIN.machine.axisCompCommand");
    EXPECT_EQ(journal[0].declared, "Main.machine.axisCompCommand");
    EXPECT_EQ(journal[0].length, 29u);  // the name with its NUL
    EXPECT_EQ(journal[1].bytes, record);
    // A write by handle carries no name, so the entry takes the spelling from the request that
    // obtained the handle.
    EXPECT_EQ(journal[1].symbol, "MAIN.machine.axisCompCommand");
    EXPECT_EQ(journal[2].bytes, std::vector<std::uint8_t>(4, 0x5A));
    EXPECT_EQ(journal[2].length, 4u);
    EXPECT_EQ(journal[3].symbol, "");
    EXPECT_EQ(journal[4].result, 0x710u);
    // A name that resolves to nothing has no declared form; the entry keeps the refusal's code
    // instead.
    EXPECT_EQ(journal[4].declared, "");

    const auto writes = Controller().WritesTo("Main.machine.axisCompCommand");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].bytes, record);
    // The query compares with the declared spelling exactly, so the client's own spelling finds
    // nothing.
    EXPECT_TRUE(Controller().WritesTo("MAIN.machine.axisCompCommand").empty());
    EXPECT_EQ(Controller().ReadCount("Main.machine.axisCompCommand"), 1u);
    EXPECT_EQ(Controller().ReadCount("Main.machine.systemInfo"), 0u);

    Controller().ClearJournal();
    EXPECT_TRUE(Controller().Journal().empty());
    // Clearing resets the read counts along with the entries, whereas trimming to the limit leaves
    // the counts alone.
    EXPECT_EQ(Controller().ReadCount("Main.machine.axisCompCommand"), 0u);
}

TEST_F(JournalTest, RefusedWritesAreJournalledButNotCountedAsReceived) {
    StartController();
    const std::uint32_t handle = Client().Handle("Main.machine.axisCompCommand");
    // The variable takes 16 bytes in the other tests; 17 is one too many. The entry still shows
    // the 17 that were sent, with the refusal's code.
    Client().Write(0xF005, handle, std::vector<std::uint8_t>(17, 1));
    const auto journal = Controller().Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1].result, 0x705u);
    EXPECT_EQ(journal[1].length, 17u);
    EXPECT_TRUE(Controller().WritesTo("Main.machine.axisCompCommand").empty());
}

TEST_F(JournalTest, KeepsOnlyTheNewestEntriesWithinItsLimit) {
    ControllerConfig config;
    config.journalLimit = 3;
    StartController(config);
    // One ReadSymbol makes three entries: handle, read and release. Five calls make 15, and a
    // limit of 3 leaves just the last call's three, hence the Release at the end.
    for (int i = 0; i < 5; ++i) Client().ReadSymbol("Main.machine.systemInfo", 2);
    const auto journal = Controller().Journal();
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal.back().kind, JournalEntry::Kind::Release);
    // At most one Read entry is left by now, so the count of 5 cannot come from the kept entries:
    // it is carried on apart from them.
    EXPECT_EQ(Controller().ReadCount("Main.machine.systemInfo"), 5u);
}

// Reads that answered the same bytes share them in the journal; each entry must still show
// what its own read answered, whatever was read before and after it.
TEST_F(JournalTest, EachReadKeepsTheBytesItAnswered) {
    StartController();
    const std::string name = "Main.machine.axisCompCommand";
    const std::uint32_t handle = Client().Handle(name);
    const std::vector<std::uint8_t> first(16, 0x11);
    const std::vector<std::uint8_t> second(16, 0x22);
    // The order covers a repeat of the previous bytes, a change, and a return to bytes seen
    // earlier but not last.
    const std::vector<std::vector<std::uint8_t>> answered{first, first, second, first};
    for (const auto& bytes : answered) {
        Client().Write(0xF005, handle, bytes);
        Client().Read(0xF005, handle, 16);
    }
    // This read answers a prefix of the bytes before it. Its entry must show 8 bytes, not the 16
    // of the read it resembles.
    Client().Read(0xF005, handle, 8);
    std::vector<std::vector<std::uint8_t>> reads;
    for (const auto& entry : Controller().Journal()) {
        if (entry.kind == JournalEntry::Kind::Read) reads.push_back(entry.bytes);
    }
    const std::vector<std::vector<std::uint8_t>> expected{
        first, first, second, first, {first.begin(), first.begin() + 8}};
    EXPECT_EQ(reads, expected);
}

// A read is answered from the journal's copy of its bytes when the journal keeps one, else
// from a copy of its own: either way with what the variable held when it was read.
TEST_F(JournalTest, ReadsAnswerTheVariablesBytesWhetherOrNotTheJournalKeepsThem) {
    // A limit of 0 keeps nothing, 2 drops older entries on nearly every exchange, and 200000 keeps
    // everything these few requests produce.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{2}, std::size_t{200000}}) {
        ControllerConfig config;
        config.journalLimit = limit;
        StartController(config);
        const std::uint32_t handle = Client().Handle("Main.machine.axisCompCommand");
        for (const std::uint8_t fill : {0x11, 0x11, 0x22, 0x11}) {
            const std::vector<std::uint8_t> bytes(16, fill);
            Client().Write(0xF005, handle, bytes);
            const auto reply = Client().Read(0xF005, handle, 16);
            EXPECT_EQ(reply.Result(), 0u);
            EXPECT_EQ(reply.ReadData(), bytes) << "journal limit " << limit;
        }
        // Ended within the loop so that the next pass can start a controller with another limit.
        EndController();
    }
}

TEST_F(JournalTest, RecordFileHoldsOneJsonObjectPerLine) {
    // The process id keeps test processes that run side by side out of each other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("orvmotion-sim-journal-" + std::to_string(::getpid()) + ".jsonl");
    ControllerConfig config;
    config.recordFile = path.string();
    StartController(config);
    Client().ReadSymbol("Main.machine.mDInOn", 2);
    // The 14 takes in the 13 characters and the literal's closing NUL, which does not appear in
    // the recorded symbol.
    Client().HandleRequest(std::string("we\"ird\\name\x01\xC3", 14));
    EndController();

    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    file.close();  // Windows removes no open file
    std::filesystem::remove(path);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("\"kind\":\"handle\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"symbol\":\"Main.machine.mDInOn\""), std::string::npos);
    EXPECT_NE(lines[1].find("\"kind\":\"read\""), std::string::npos) << lines[1];
    // Bytes are written as hex with two digits each, so two zero bytes give 0000.
    EXPECT_NE(lines[1].find("\"bytes\":\"0000\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"kind\":\"release\""), std::string::npos);
    EXPECT_NE(lines[3].find(R"("symbol":"we\"ird\\name\u0001\u00c3")"), std::string::npos)
        << lines[3];
    // The file has results in decimal: 1808 is 0x710, the code of an unknown name.
    EXPECT_NE(lines[3].find("\"result\":1808"), std::string::npos);
    for (const auto& line : lines) {
        EXPECT_EQ(line.front(), '{');
        EXPECT_EQ(line.back(), '}');
    }
}

TEST_F(JournalTest, RecordFileEndsWithANoteAtItsLimit) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("orvmotion-sim-limited-" + std::to_string(::getpid()) + ".jsonl");
    ControllerConfig config;
    config.recordFile = path.string();
    // At 1200 escaped characters a name, no more than three such lines fit, so the 20 requests
    // below are sure to reach the limit.
    config.recordFileLimit = 4096;
    StartController(config);
    // Control bytes are escaped six-fold: each of these names makes a line of some 1.2 kB.
    for (int i = 0; i < 20; ++i) Client().HandleRequest(std::string(200, '\x01'));
    Client().ReadSymbol("Main.machine.mDInOn", 2);
    EXPECT_EQ(Client().ReadSymbol("Main.machine.mDInOn", 2).Result(), 0u) << "it serves on";
    EndController();

    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    file.close();
    const auto size = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    // The closing note counts towards the limit too, so room for it has to be left before the last
    // record is written.
    EXPECT_LE(size, 4096u);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(),
              R"({"note":"record file limit of 4096 bytes reached: recording stopped"})");
    // A record that does not fit is left out whole; none is cut off in the middle.
    for (const auto& line : lines) EXPECT_EQ(line.back(), '}');
}

TEST_F(JournalTest, UnwritableRecordFileFailsTheConstruction) {
    ControllerConfig config;
    config.recordFile = "/nonexistent-directory/journal.jsonl";
    // Constructed directly rather than through the fixture, because the exception has to come from
    // the constructor itself.
    EXPECT_THROW(Orvane::Sim::VirtualController{config}, std::runtime_error);
}

}  // namespace
