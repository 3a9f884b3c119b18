// tavo-host --panel: a panel state file sets the simulated panel's starting
// values and features; a file the panel cannot take is refused with where
// it goes wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "HostProcess.h"

namespace tavo::testing {
namespace {

// One panel file serves a single run that switches model family before each group of commands. The
// values must therefore hold across switches, and each family reads the ones it has.
TEST(TavoHostPanelFile, ValuesAndFeaturesAreThePanelsFromTheStart) {
    // A value comes as a number, text, a boolean, an array from index 0, or an object with at and
    // values, text or hex written from that index.
    const std::string state = R"({
      "description": "values of each kind, absent features, a sensor not ready, services",
      "values": {
        "T2": 9, "N5": "line-3", "W2": false, "K7_PO": [500, 501, 502],
        "RET_MEM": {"at": 4, "values": [1, 2]}, "NFC": {"at": 2, "text": "ok"},
        "DB_ST": {"at": 1, "hex": "0a"}, "Temperature/1": 31, "VB": 37.25
      },
      "absent": ["T3", "GetLight"],
      "sensorsNotReady": ["Pressure"],
      "services": {"cloud": "running", "telnet": "absent",
                   "mobile": {"state": "running", "properties": {"MN": -65}}}
    })";
    struct Case {
        std::string model;
        std::vector<std::string> lines;
        std::string out;
    };
    // Worked cases: Dulf's T3 is listed absent, so its get fails. Gostel's RET_MEM gets 1, 2 at 4,
    // so four bytes from 3 read 00 01 02 00. NFC's "ok" at 2 over "hello panel" turns the first
    // six characters into "heoko ". K7_PO's index 1 is the array's second item, 501, and Abrin's
    // MN comes from the mobile service's properties.
    const Case cases[] = {
        {"Dulf",
         {"get T2?0?int", "get N5?0?string-8", "get W2?0?boolean", "get T3?0?int"},
         "9\n\"line-3\"\nfalse\nerror: device read failed\n"},
        {"Farnel", {"get K7_PO?1?unsignedShort", "get K7_PO?2?unsignedShort"}, "501\n502\n"},
        {"Gostel", {"read RET_MEM?3?unsignedByte-4"}, "00010200\n"},
        {"Harnok", {"get NFC?0?string-6"}, "\"heoko \"\n"},  // over "hello panel"
        {"Olvar", {"read DB_ST?1?unsignedByte"}, "0a\n"},
        {"Jorm", {"get TMP?0?int"}, "31\n"},
        {"Casmo", {"get VB?0?float"}, "37.25\n"},
        {"Mirtel", {"get XCS?0?int"}, "1\n"},
        {"Abrin", {"get MN?0?int"}, "-65\n"},
    };
    // One panel, seen through the model families that have each value.
    const ScratchFile file(state);
    std::vector<std::string> lines;
    std::string expected;
    // Each group starts with a model command, whose confirmation line joins the expected output,
    // so one process runs every case in order.
    for (const Case& c : cases) {
        lines.push_back("model " + c.model);
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        expected += "configured for model " + c.model + "\n" + c.out;
    }
    const HostRun run = RunHost(WithCommands({"--panel", file.Path()}, lines));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, expected);
}

// Syntax errors are placed by line and column, content errors by a JSON pointer to the faulty
// item. No command runs, so standard output stays empty.
TEST(TavoHostPanelFile, AFileThePanelCannotTakeIsRefusedWithWhereItGoesWrong) {
    struct Case {
        std::string state;
        std::string message;
    };
    // The sizes behind the messages: K7_PO holds three items, so index 3 lies past the last one,
    // 2. Two hex bytes from 16383 run past RET_MEM's last byte, and 256 is more than W1's 8 bits
    // hold.
    const Case cases[] = {
        {"{\n  \"values\": {\n    \"T2\" 9\n  }\n}\n", "line 3, column 10: syntax error while parsing object"},
        {"", "line 1, column 1: syntax error"},
        {R"([1])", "/: an object is needed"},
        {R"({"colour": 1})", "/colour: not a section of a panel state"},
        {R"({"values": {"NOPE": 1}})", "/values/NOPE: the panel has no value named NOPE"},
        {R"({"values": {"T2": 1.5}})", "/values/T2: an integer is needed"},
        {R"({"values": {"W1": 256}})", "/values/W1: 256 does not fit 8 bits"},
        {R"({"values": {"N5": 5}})", "/values/N5: this value holds text: give a string"},
        {R"({"values": {"K7_PO": [1, 2, 3, 4]}})", "/values/K7_PO/3: item 3 lies past the last item, 2"},
        {R"({"values": {"RET_MEM": {"at": 16383, "hex": "0102"}}})", "/values/RET_MEM/hex: 2 bytes from byte 16383"},
        {R"({"absent": ["T3", "Warp"]})", "/absent/1: the panel has no feature named Warp"},
        {R"({"sensorsNotReady": ["T2"]})", "/sensorsNotReady/0: the panel has no sensor named T2"},
        {R"({"services": {"cloud": "on"}})", R"(/services/cloud: a service is "running", "stopped" or "absent")"},
        {R"({"services": {"ftp": "running"}})", "/services/ftp: the panel has no service named ftp"},
    };
    for (const Case& c : cases) {
        const ScratchFile file(c.state);
        const HostRun run = RunHost({"--panel", file.Path(), "-c", "xml"});
        EXPECT_EQ(run.exitStatus, 1) << c.state;
        EXPECT_EQ(run.out, "");
        // Only the start of the message is matched, as a message may go on after the located
        // reason.
        EXPECT_EQ(run.err.rfind("tavo-host: panel file " + file.Path() + ": " + c.message, 0), 0u) << run.err;
    }
    // A missing file is reported with the system's reason text and exit status 1.
    const HostRun missing = RunHost({"--panel", "no-such-panel.json", "-c", "xml"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err,
              "tavo-host: panel file no-such-panel.json: cannot read the file: No such file or directory\n");
}

TEST(TavoHostPanelFile, TheSampleFileDescribesAWorkingPanel) {
    // With no --model, the default model reads N5 and N1 from the sample file.
    const HostRun dulf =
        RunHost(WithCommands({"--panel", SAMPLE_PANEL_PATH}, {"get N5?0?string-16", "get N1?0?string-12"}));
    EXPECT_EQ(dulf.exitStatus, 0) << dulf.err;
    EXPECT_EQ(dulf.out, "\"press-line-3\"\n\"10.20.0.31\"\n");
    const HostRun mirtel =
        RunHost(WithCommands({"--model", "Mirtel", "--panel", SAMPLE_PANEL_PATH}, {"get XCS?0?int"}));
    EXPECT_EQ(mirtel.out, "1\n");  // the cloud service runs
}

// The opened file is what is judged, and a save never writes through a name.
TEST(TavoHostPanelFile, AFifoIsRefusedAndASaveReplacesALinkInsteadOfWritingThroughIt) {
    namespace fs = std::filesystem;
    const ScratchFile folder;
    // The FIFO sits in the scratch file's own folder, so the ScratchFile destructor removes it.
    const fs::path fifo = fs::path(folder.Path()).parent_path() / "panel.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const HostRun fromFifo = RunHost({"--panel", fifo.string(), "-c", "xml"});
    EXPECT_EQ(fromFifo.exitStatus, 1);
    // A FIFO is refused as not a regular file, in the same way as a folder or /dev/zero.
    EXPECT_EQ(fromFifo.err, "tavo-host: panel file " + fifo.string() + ": cannot read the file: not a regular file\n");

    const ScratchFile elsewhere("kept as it was\n");
    const fs::path link = fs::path(folder.Path()).parent_path() / "saved.json";
    // The link points at another scratch file, whose text must survive the save unchanged.
    fs::create_symlink(elsewhere.Path(), link);
    const HostRun save = RunHost({"-c", "set D1?0?int 7", "-c", "save " + link.string()});
    EXPECT_EQ(save.exitStatus, 0) << save.err;
    EXPECT_EQ(elsewhere.Read(), "kept as it was\n");
    // After the save, the name is a regular file of its own that holds the new D1 value, not the
    // link.
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(link))["values"]["D1"], (nlohmann::json{7}));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(link.parent_path())) {
        ++files;
    }
    EXPECT_EQ(files, 3u);  // the scratch file, the FIFO and the saved file: no temporary left
}

}  // namespace
}  // namespace tavo::testing
