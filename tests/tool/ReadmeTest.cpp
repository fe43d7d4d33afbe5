// The C++ snippets of README.md are the program examples/readme/ReadmeSnippets.cpp: each
// README block is one of its marked regions, every region is shown, and the program runs
// against a fresh virtual controller with every snippet succeeding.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tool/ToolFixture.h"

namespace OrvTest {
namespace {

// A file that cannot be opened gives an empty string, not an error; the region check in the first
// test catches that for the example source.
std::string ReadFile(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Line ends are dropped, empty lines kept: "a\n\nb\n" gives "a", "" and "b". A last line without a
// line end counts too.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The ```cpp blocks of a Markdown text.
std::vector<std::string> CodeBlocks(const std::string& markdown) {
    std::vector<std::string> blocks;
    std::string block;
    bool inside = false;
    for (const std::string& line : Lines(markdown)) {
        // The fence must be the whole line, so an indented fence or one for another language opens
        // no block.
        if (!inside && line == "```cpp") {
            inside = true;
            block.clear();
        } else if (inside && line == "```") {
            inside = false;
            // Stored only at the closing fence; a block that is never closed is left out.
            blocks.push_back(block);
        } else if (inside) {
            // Each line ends in one "\n", just as Regions joins its lines, because the two texts
            // are compared exactly.
            block += line + "\n";
        }
    }
    return blocks;
}

// The regions between "// README begin" and "// README end", without their common indent.
std::vector<std::string> Regions(const std::string& source) {
    std::vector<std::string> regions;
    std::vector<std::string> region;
    bool inside = false;
    for (const std::string& line : Lines(source)) {
        const std::size_t text = line.find_first_not_of(' ');
        const std::string trimmed = text == std::string::npos ? "" : line.substr(text);
        // Compared without leading blanks, so the markers may be indented along with the code
        // around them.
        if (trimmed == "// README begin") {
            inside = true;
            region.clear();
        } else if (trimmed == "// README end") {
            inside = false;
            // npos is the largest value, so the first line with text replaces it. Lines indented
            // by 4 and 8 give 4 and keep 0 and 4 blanks.
            std::size_t indent = std::string::npos;
            for (const std::string& l : region) {
                if (!l.empty()) indent = std::min(indent, l.find_first_not_of(' '));
            }
            std::string joined;
            // Empty lines are passed through as they are, since substr would throw for an offset
            // beyond their end.
            for (const std::string& l : region) joined += (l.empty() ? l : l.substr(indent)) + "\n";
            regions.push_back(joined);
        } else if (inside) {
            region.push_back(line);
        }
    }
    return regions;
}

TEST(ReadmeSnippets, AreTheExampleProgramsRegions) {
    const std::vector<std::string> blocks = CodeBlocks(ReadFile(ORVMOTION_README));
    const std::vector<std::string> regions = Regions(ReadFile(ORVMOTION_README_SOURCE));
    // Without this, a source with no regions and a README with no blocks would compare nothing and
    // pass.
    ASSERT_FALSE(regions.empty());
    for (const std::string& block : blocks) {
        EXPECT_NE(std::find(regions.begin(), regions.end(), block), regions.end())
            << "README block not in the example program:\n"
            << block;
    }
    // The same comparison the other way round finds regions the README lacks. Neither loop looks
    // at order or at repeats.
    for (const std::string& region : regions) {
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), region), blocks.end())
            << "example region not shown in README:\n"
            << region;
    }
}

// Adds nothing to the fixture; it only gives the test below a suite name of its own.
class ReadmeProgramTest : public ToolFixture {};

// Every snippet succeeds: each prints what it did, line by line, and nothing else is printed.
TEST_F(ReadmeProgramTest, EverySnippetSucceedsAgainstAFreshVirtualController) {
    const ToolResult result =
        RunProgram(ORVMOTION_EXAMPLE_README,
                   {"127.0.0.1.1.1", "127.0.0.1:" + std::to_string(Controller().Port())},
                   std::chrono::seconds(120));
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    const struct {
        const char* snippet;
        const char* line;
    } expected[] = {
        {"Motion", "axis 1 at 10\\.000"},
        {"Motion", "group: Done"},
        {"Motion", "stage: Done, error code 0"},
        {"Alignment", "power -?[0-9]+\\.[0-9]{2}"},
        {"Alignment", "packet 1: [1-9][0-9]* points"},
        {"Alignment", "range: error code 0"},
        {"Angle adjustment", "angle adjustment: Done, status [0-9]+"},
        {"Angle adjustment", "[1-9][0-9]* points along Z"},
        {"Profile scan", "scan packet 1: [1-9][0-9]* points"},
        {"I/O", "analog input 1: -?[0-9]+\\.[0-9]{3} V, digital input 1 (on|off)"},
    };
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), std::size(expected)) << result.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i].line)))
            << expected[i].snippet << ": '" << lines[i] << "' is not '" << expected[i].line << "'";
    }
}

}  // namespace
}  // namespace OrvTest
