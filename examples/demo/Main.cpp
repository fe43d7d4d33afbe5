// orvmotion-demo: a scripted session against a virtual controller this program starts
// itself: connect, servo on, origin return, move near the fibre, flat search (its recorded
// profiles saved), focus search (its profiles saved), a summary, the controller stopped.
// Positions are µm, power dBm (docs/units.md).
//   orvmotion-demo [--out FOLDER] [--secure]   (default ./demo-output; --secure: over Secure
//   ADS, TLS 1.2 with a pre-shared key made for the run)

#include <orvmotion/Diagnostics.h>
#include <orvmotion/PowerMeter.h>
#include <orvmotion/System.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "DemoController.h"
#include "ProfileFiles.h"
#include "Readings.h"
#include "RunRecords.h"
#include "Searches.h"
#include "Stage.h"

namespace {

// Near the fibre but off its axis, so the searches have something to find.
constexpr Demo::Position kStart{8.0, -6.0, -10.0};

// The caller passes the number, so a step added to Run means renumbering the ones after it by
// hand.
void Step(int number, const std::string& text) {
    std::printf("[%d] %s\n", number, text.c_str());
}

std::string PositionText(const Demo::Position& p) {
    char text[96];
    std::snprintf(text, sizeof text, "X %.3f µm  Y %.3f µm  Z %.3f µm", p.x, p.y, p.z);
    return text;
}

std::string PowerText(double dBm) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f dBm", dBm);
    return text;
}

// The power of channel 1 now, marked when the meter's range, not the light, sets it.
std::string PowerNowText() {
    const double dBm = Demo::ChannelPower();
    const auto marks = OrvTool::MarkPower(dBm, Orvane::Motion::PowerMeter().GetRange(1));
    // Under range is tested first and wins if both marks are set. The parentheses are needed
    // because + binds tighter than ?:, and a reading with neither mark gets an empty suffix.
    return PowerText(dBm) + (marks.underRange  ? " (under range: less light than the meter shows)"
                             : marks.saturated ? " (saturated)"
                                               : "");
}

// What a step does and why, indented under it.
void Explain(const char* text) {
    std::printf("    %s\n", text);
}

void PrintProfiles(const std::vector<Demo::SavedProfile>& profiles) {
    std::printf("    %-16s %8s %8s  %s\n", "profile", "packets", "points", "file");
    for (const Demo::SavedProfile& profile : profiles) {
        // The temporary string behind c_str() lives until the end of this printf statement, so the
        // pointer is still valid when it is printed. A profile without a file shows "-".
        std::printf("    %-16s %8lu %8lu  %s\n", profile.kind.c_str(), profile.packets,
                    profile.points, profile.file.empty() ? "-" : profile.file.string().c_str());
    }
}

// Prints a search's result line and returns true if it succeeded, which an empty failure text
// means. The position is read from the stage during this call, not taken from the outcome, so call
// it before anything moves the stage again.
bool Report(int number, const char* name, const Demo::SearchOutcome& outcome) {
    char text[256];
    std::snprintf(text, sizeof text, "%s: %.1f s, power %s -> %s, found at %s", name,
                  outcome.seconds, PowerText(outcome.powerBefore).c_str(),
                  PowerText(outcome.powerAfter).c_str(),
                  PositionText(Demo::StagePosition()).c_str());
    Step(number, text);
    // The step line is printed for a failed search too; the reason then follows on stderr.
    if (!outcome.failure.empty())
        std::fprintf(stderr, "    %s %s\n", name, outcome.failure.c_str());
    return outcome.failure.empty();
}

// Plays the whole session in order and returns the exit code: 0 when both searches succeeded,
// otherwise 1. The controller is a local object, so an early return or an exception still stops it
// and removes the key file of a secure run.
int Run(const std::filesystem::path& folder, const std::string& records, bool secure) {
    Demo::DemoController controller(secure, folder);
    Step(1, "virtual controller on 127.0.0.1:" + std::to_string(controller.Port()) +
                (secure ? " (Secure ADS)" : ""));
    Explain("A simulated controller in this process: 12 axes, a light source and power meters.");
    if (secure) {
        Explain(
            "Reached over Secure ADS: AMS inside TLS 1.2, with a pre-shared key made for "
            "this run (docs/secure-ads.md).");
    }

    // The DemoController constructor has already added the route for this Net ID, so the address
    // set here has a way to the controller. Nothing below may talk to the controller until the
    // wait succeeds.
    Orvane::Motion::System::GetInstance().SetAddress(controller.NetId().data());
    if (!Orvane::Motion::Diagnostics::WaitUntilReady(std::chrono::seconds(5))) {
        std::fprintf(stderr, "the link did not connect to the virtual controller\n");
        return 1;
    }
    const auto info = Orvane::Motion::Diagnostics::GetControllerInfo();
    Step(2, "connected: controller version " + info.versionText + ", " +
                std::to_string(info.reported.axes) + " axes");

    // Both entries must have the same tuple type for the list to compile, so an action added here
    // needs the same signature as these two: no arguments, and a text that is empty on success.
    for (const auto& [number, text, action] :
         {std::tuple{3, "servo on, axes 1-3", &Demo::ServoOnStage},
          std::tuple{4, "origin return of the stage", &Demo::HomeStage}}) {
        if (const std::string failure = action(); !failure.empty()) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            return 1;
        }
        // Printed only after the action succeeded, so on a failure the last number shown is the
        // last step completed.
        Step(number, text);
    }
    if (const std::string failure = Demo::MoveStage(kStart); !failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    Step(5,
         "near the fibre at " + PositionText(Demo::StagePosition()) + ", power " + PowerNowText());
    Explain("Off the fibre's axis on purpose and in the dark, so that the searches have");
    Explain("something to find.");

    Explain("The flat search looks for the light in the X-Y plane: a square spiral (field");
    Explain("search) until the power crosses its threshold, then a peak scan along X and Y.");
    Demo::RunRecords runs(records);
    const Demo::SearchOutcome flatSearch = Demo::RunFlatSearch();
    // A failed flat search does not end the session: its profiles are still saved and the focus
    // search still runs. Only the exit code remembers the failure.
    bool sound = Report(6, "flat search", flatSearch);
    // The next search clears the recordings: keep this one's first.
    const std::vector<Demo::SavedProfile> flat = Demo::SaveAlignmentProfiles(folder / "flat");
    // Kept before the focus search starts, like the profile files above, so that the record
    // belongs to this search.
    runs.Keep("flat", flatSearch);
    Step(7, "flat search's recorded profiles saved in " + (folder / "flat").string() + "/");
    PrintProfiles(flat);

    Explain("The focus search adds Z: peak scans of X, Y and Z in rounds until the peak");
    Explain("stops moving, so the fibre ends at the best coupling in all three axes.");
    const Demo::SearchOutcome focusSearch = Demo::RunFocusSearch();
    // Report stands on the left of && so that it runs even when the flat search failed; the other
    // way round, step 8 would not be printed. A failed flat search and a good focus search give
    // false, and so exit code 1.
    sound = Report(8, "focus search", focusSearch) && sound;
    const std::vector<Demo::SavedProfile> focus = Demo::SaveAlignmentProfiles(folder / "focus");
    runs.Keep("focus", focusSearch);
    Step(9, "focus search's recorded profiles saved in " + (folder / "focus").string() + "/");
    PrintProfiles(focus);
    Explain("Columns: x_um, y_um, z_um (stage position; 0 for an axis the search does not");
    Explain("move), power_dBm (power meter), analog_V (analog input); the first line holds");
    Explain("the recording's header values, as in the files of 'orvmotion profile fetch'.");
    std::printf("\n");
    // Where() is joined straight onto "both searches ", so its text has to continue that sentence.
    Step(10, "both searches " + runs.Where());
    Explain("Each with its parameters, power before and after, final position and profiles:");
    Explain("'orvmotion runs list' shows them (--records for another run log).");

    // Stopped here, after the last profile and record are kept, so that step 11 is true when
    // printed. The destructor calls Stop once more when Run returns, so a second stop has to stay
    // harmless.
    controller.Stop();
    Step(11, "virtual controller stopped");
    std::printf(
        "\nNext: start a virtual controller of your own and talk to it with the tool:\n"
        "    orvmotion sim &          (listens on 127.0.0.1:48898, Net ID 127.0.0.1.1.1)\n"
        "    orvmotion --net-id 127.0.0.1.1.1 status\n"
        "    orvmotion --net-id 127.0.0.1.1.1 servo on 1\n"
        "    orvmotion --net-id 127.0.0.1.1.1 move 1 25 --wait\n"
        "    orvmotion align flat --print-defaults > flat.json   (then edit and run:)\n"
        "    orvmotion --net-id 127.0.0.1.1.1 align flat --params flat.json --wait\n"
        "    orvmotion --net-id 127.0.0.1.1.1 profile fetch FieldSearch --out field.csv\n"
        "    orvmotion runs list          (the runs this demo and --record keep)\n"
        "scripts/demo.sh builds the tool too, as build/demo/tools/orvmotion; installing it: "
        "README, Install.\n");
    return sound ? 0 : 1;
}

}  // namespace

// Reads the options, then hands over to Run. Exit code 2 means a wrong command line, 1 a failed
// session. Options may come in any order, and a repeated one overrides the earlier value.
int main(int argc, char** argv) {
    std::filesystem::path folder = "demo-output";
    std::string records;  // the station's own run log
    bool secure = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--secure") == 0) {
            secure = true;
        } else if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            // The increment consumes the value, so the loop does not read it as an option. With
            // "--out" as the last argument the i + 1 < argc test fails and the usage text is
            // printed instead.
            folder = argv[++i];
        } else if (std::strcmp(argv[i], "--records") == 0 && i + 1 < argc) {
            records = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--out FOLDER] [--records LOCATION] [--secure]\n",
                         argv[0]);
            return 2;
        }
    }
    try {
        // An exception from a step unwinds Run first, so the controller is already destroyed when
        // the message below is printed.
        return Run(folder, records, secure);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "demo failed: %s\n", error.what());
        return 1;
    }
}
