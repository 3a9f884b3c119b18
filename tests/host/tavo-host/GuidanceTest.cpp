// What tavo-host tells a newcomer: errors that say so and hint at what next,
// JSON that marks them, watches that end by themselves, the memory types by
// pattern or model, help on one command, the panel saved as a --panel file
// and the history kept between sessions.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "HostProcess.h"

namespace tavo::testing {
namespace {

// Each command runs in a fresh host process through -c. The exit status stays 0 even for errors,
// so only stdout shows whether a command failed.
TEST(TavoHostGuidance, EveryErrorSaysSoAndTagErrorsHintAtWhatNext) {
    struct Case {
        std::string command;
        std::string out;
    };
    // The hints are worded for the default model Dulf. The EF case prints a value and a hint, not
    // an error.
    const Case cases[] = {
        {"get XCS?0?int",
         "error: Tag URI error: XCS?0?int - Can't access memory type\n"
         "hint: XCS is a memory type of Mirtel, not of Dulf; types lists those of Dulf, model NAME switches\n"},
        {"read NOPE?0?int",
         "error: Tag URI error: NOPE?0?int - Can't access memory type\n"
         "hint: no model family has a memory type NOPE; types lists those of Dulf\n"},
        {"set T2?0?short 1", "error: Tag URI error: T2?0?short - not allowed icom type\nhint: T2 takes int\n"},
        {"get N5?0?string",
         "error: Tag URI error: N5?0?string - string: data type unknown\nhint: string takes a count: string-16\n"},
        {"write D1?0?int 0102",
         "error: incorrect length of data to write\nhint: D1?0?int holds 4 bytes: give 8 hex digits\n"},
        {"get EF?0?boolean", "false\nhint: EF is write-only: the runtime never reads it, only writes it\n"},
        {"get T2?0?int x", "error: usage: get uri\n"},
        {"model Nope", "error: unknown model family: Nope (see models)\n"},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost({"-c", c.command});
        EXPECT_EQ(run.exitStatus, 0) << c.command << run.err;
        EXPECT_EQ(run.out, c.out) << c.command;
    }
}

// --json prints one JSON object per command. A plug-in's error answer keeps its text in output but
// gets ok false, and the hint goes in its own field without the "hint: " prefix or the newline.
TEST(TavoHostGuidance, JsonMarksThePluginsErrorAnswersAsFailures) {
    const HostRun run = RunHost(WithCommands(
        {"--json"}, {"write D1?0?int 0102", "read NOPE?0?int", "write D1?0?int 01000000", "read D1?0?int"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    const nlohmann::json wrongLength = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(wrongLength["ok"], false);
    EXPECT_EQ(wrongLength["output"], "error: incorrect length of data to write\n");  // the plug-in's text as it is
    EXPECT_EQ(wrongLength["hint"], "D1?0?int holds 4 bytes: give 8 hex digits");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["ok"], false);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["ok"], true);
    // The whole object is compared, so a successful answer carries no hint key.
    EXPECT_EQ(nlohmann::json::parse(lines[3]),
              (nlohmann::json{{"command", "read D1?0?int"}, {"ok", true}, {"output", "01000000\n"}}));
}

TEST(TavoHostGuidance, AWatchEndsAfterItsCountOrItsTime) {
    const HostRun run =
        RunHost(WithCommands({}, {"watch T2?0?int --every 10 --count 3", "watch T2?0?int --for=1", "get T2?0?int"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;  // an unchanged value is shown once per watch
    // substr(12) skips the timestamp that starts each watch line. Each watch shows one line
    // because the value never changes.
    EXPECT_EQ(lines[0].substr(12), " T2?0?int = 14");
    EXPECT_EQ(lines[1].substr(12), " T2?0?int = 14");
    EXPECT_EQ(lines[2], "14");

    // Each of these watches is refused before polling: a count out of range, seconds that are not
    // a number, an unknown option and a tag the model lacks.
    const HostRun refused = RunHost(WithCommands({}, {"watch T2?0?int --count 0", "watch T2?0?int --for x",
                                                      "watch T2?0?int --until 5", "watch NOPE?0?int --count 1"}));
    EXPECT_EQ(OutputLines(refused.out),
              (std::vector<std::string>{"error: --count takes a count of polls from 1 to 1000000000",
                                        "error: --for takes seconds from 1 to 31536000",
                                        "error: unknown option --until of watch",
                                        "error: Tag URI error: NOPE?0?int - Can't access memory type"}));
}

// The first line and the last are skipped, and so are header and count lines. Every other line
// must belong to the XC pattern or to Jorm's TMP.
TEST(TavoHostGuidance, TypesFiltersByPatternAndListsOtherModels) {
    const HostRun run = RunHost(WithCommands({"--model", "Mirtel"}, {"types XC?", "types --model Jorm TM*"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_GE(lines.size(), 4u) << run.out;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        if (lines[i].starts_with("(") || lines[i].starts_with("MEMORY TYPE")) {
            continue;
        }
        EXPECT_TRUE(lines[i].starts_with("XC") || lines[i].starts_with("TMP ")) << lines[i];
    }
    EXPECT_NE(run.out.find("\nTMP "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("(1 memory types;"), std::string::npos) << run.out;

    // "types Jorm" is taken as a pattern, not a model name, hence the hint. Extra arguments, a
    // missing model name and unknown options all give the usage line.
    const HostRun refused =
        RunHost(WithCommands({}, {"types Jorm", "types T2 T3", "types --model Nope", "types --model", "types --all"}));
    EXPECT_EQ(OutputLines(refused.out),
              (std::vector<std::string>{
                  "error: no memory type of Dulf matches Jorm (types --model Jorm lists that model's)",
                  "error: usage: types [pattern] [--model name]", "error: unknown model family: Nope (see models)",
                  "error: usage: types [pattern] [--model name]", "error: usage: types [pattern] [--model name]"}));
}

// For a plug-in command, help shows the plug-in's own help line followed by the host's example.
TEST(TavoHostGuidance, HelpOnOneCommandGivesAnExample) {
    const HostRun run = RunHost(WithCommands({}, {"help get", "help read", "help nope"}));
    EXPECT_EQ(run.out,
              "get uri - reads the value of uri, shown by its data type\n"
              "example:\n"
              "  get T2?0?int\n"
              "  14\n"
              "read uri - reads data pointed by uri string\n"  // the plug-in's own help line
              "example:\n"
              "  read D1?0?int\n"
              "  100e0000\n"
              "error: no command named nope (help lists them)\n");
}

// The start file sets values, absent features, a sensor that is not ready and service states. The
// first run changes the panel and saves it. The second run loads that file, reads it back and
// saves again, and equal files show that save and load round-trip.
TEST(TavoHostGuidance, SaveWritesAPanelFileThatLoadsBackToTheSameState) {
    const ScratchFile start(
        R"({"values": {"VB": "nan"}, "absent": ["T3", "GetLight"], "sensorsNotReady": ["Temperature/1"],
        "services": {"cloud": "running", "mobile": {"commandsFail": true, "properties": {"MN": -65}}}})");
    const ScratchFile saved;
    const ScratchFile again;
    const std::vector<std::string> changes = {"set D1?0?int 7200", R"(set N5?0?string-16 "line 7")", "model Gostel",
                                              "set RET_MEM?2?int-2 -5, 6"};
    std::vector<std::string> saveFirst = changes;
    saveFirst.push_back("save " + saved.Path());
    const HostRun first = RunHost(WithCommands({"--panel", start.Path()}, saveFirst));
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    EXPECT_EQ(OutputLines(first.out).back(), "saved the panel to " + saved.Path());

    // Loaded into a new panel and saved again: the same file.
    const std::vector<std::string> checks = {"get D1?0?int",  "get N5?0?string-16", "get T3?0?int",
                                             "get TMP?0?int", "model Gostel",       "get RET_MEM?2?int-2"};
    std::vector<std::string> loadAndSave = checks;
    loadAndSave.push_back("save " + again.Path());
    const HostRun second = RunHost(WithCommands({"--panel", saved.Path()}, loadAndSave));
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    EXPECT_EQ(again.Read(), saved.Read());
    // T3 is absent, so its read fails. TMP is refused because the second run starts as Dulf again,
    // which shows the model switch is not restored from the panel file.
    EXPECT_EQ(
        second.out,
        "7200\n\"line 7\"\nerror: device read failed\nerror: Tag URI error: TMP?0?int - Can't access memory type\n"
        "hint: TMP is a memory type of Ilvet, Jorm, Orvane, Quarn, Rostin, Sarnel, Umbral, Vastel, Xarvin, Zelk, "
        "Elvon, Farnel, Gurnit, Hesket, Istra, Jaskel, not of Dulf; types lists those of Dulf, model NAME switches\n"
        "configured for model Gostel\n-5, 6\nsaved the panel to " +
            again.Path() + "\n");
    const nlohmann::json state = nlohmann::json::parse(saved.Read());
    // The absent list was given as T3, GetLight and is saved sorted as GetLight, T3.
    EXPECT_EQ(state["absent"], (nlohmann::json{"GetLight", "T3"}));
    EXPECT_EQ(state["sensorsNotReady"], (nlohmann::json{"Temperature/1"}));
    EXPECT_EQ(state["services"]["mobile"]["commandsFail"], true);
    EXPECT_EQ(state["values"]["VB"], (nlohmann::json{"nan"}));

    const HostRun jorm = RunHost({"--model", "Jorm", "--panel", saved.Path(), "-c", "get TMP?0?int"});
    // Jorm has TMP, and the not-ready sensor from the start file has survived the save, so the
    // read fails with this message, double space included.
    EXPECT_EQ(jorm.out, "error: Temperature value temporary  not available\n");  // still not ready
    const HostRun unwritable = RunHost({"-c", "save /no-such-folder/panel.json"});
    // An unwritable path reports the system's error text for the failed open.
    EXPECT_EQ(unwritable.out, "error: cannot write /no-such-folder/panel.json: No such file or directory\n");
}

TEST(TavoHostGuidance, HistoryIsKeptBetweenSessionsInTheStateFolder) {
    const ScratchFile state;
    // A unique folder beside the scratch file keeps this test's history away from the user's own
    // state.
    const std::string stateHome = state.Path() + ".d";
    {
        HostTerminal terminal({}, stateHome);
        ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ")) << terminal.Screen();
        terminal.Type("get T2?0?int\r");
        ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ", 2)) << terminal.Screen();
        terminal.Type("quit\r");
        EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen();
    }
    HostTerminal terminal({}, stateHome);
    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ")) << terminal.Screen();
    // The first up arrow recalls the last session's quit, and the second recalls get T2?0?int,
    // whose answer is 14.
    terminal.Type("\x1b[A\x1b[A\r");  // the line before the last session's quit
    ASSERT_TRUE(terminal.WaitFor("14\r\n")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ", 2)) << terminal.Screen();
    terminal.Type("quit\r");
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen();
    // History lives under the state home in tavo-host/history.
    EXPECT_TRUE(std::filesystem::is_regular_file(stateHome + "/tavo-host/history"));
}

}  // namespace
}  // namespace tavo::testing
