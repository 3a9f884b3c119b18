// tavo-host's own console commands through -c: the session the README shows
// on the default model, the catalogue commands, switching the model, JSON
// output for scripts and the call log.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HostProcess.h"

namespace tavo::testing {
namespace {

// Runs the built tavo-host as a child for each test, passing every console command as its own -c
// argument through WithCommands, and compares its standard output, standard error and exit status
// with the expected text, JSON objects or call log. The commands of one run share one process, so
// a value set, a model switched or a failed command shapes what later commands print. Output is
// split with OutputLines, or parsed line by line with JsonLines, before checks pick out single
// lines or fields.
TEST(TavoHostConsole, TheReadmeSessionWorksOnTheDefaultModel) {
    // No --model is given, so the default model answers. D1 is set before it is read, and the
    // second get of N5 sees the text set just before it.
    const HostRun run =
        RunHost(WithCommands({}, {"get T2?0?int", "set D1?0?int 7200", "read D1?0?int", "get N5?0?string-16",
                                  R"(set N5?0?string-16 "press line 3")", "get N5?0?string-16", "get W2?0?boolean"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // read prints the raw bytes in hex: 7200 is 0x1C20, which shows as 201c0000, low byte first.
    EXPECT_EQ(run.out,
              "14\n"
              "written 7200\n"
              "201c0000\n"
              "\"panel-01\"\n"
              "written \"press line 3\"\n"
              "\"press line 3\"\n"
              "true\n");
}

TEST(TavoHostConsole, TypesAndModelsListTheCatalogue) {
    const HostRun run = RunHost(WithCommands({"--model", "Mirtel"}, {"types", "models"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // rfind from position 0 can only match at 0, so this checks that the output begins with the
    // header row.
    EXPECT_EQ(run.out.rfind("MEMORY TYPE  NATURAL  ACCESS      INDEX  READ MAX  WRITE MAX  ALLOWED TYPES\n", 0), 0u)
        << run.out;
    // The leading line feed ties the row to the start of a line, and the padding pins the column
    // widths.
    EXPECT_NE(run.out.find("\nXCS          int      read-only   0..0   0         0          int\n"), std::string::npos);
    EXPECT_NE(run.out.find("(8 memory types; "), std::string::npos);
    // models prints after types in the same output, so its header follows a line feed.
    EXPECT_NE(run.out.find("\nMODEL       MEMORY TYPES\nOlvar       85\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nJaskel      4\n"), std::string::npos);
}

TEST(TavoHostConsole, ModelReconfiguresTheRunningProtocol) {
    // The default model has no TMP, so the first get fails with a hint naming models that do have
    // it.
    const HostRun run = RunHost(WithCommands(
        {}, {"get TMP?0?int", "model Jorm", "get TMP?0?int", "types", "model Atlantis", "get TMP?0?int", "model"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> out = OutputLines(run.out);
    ASSERT_GE(out.size(), 6u) << run.out;
    EXPECT_EQ(out[0], "error: Tag URI error: TMP?0?int - Can't access memory type");
    EXPECT_EQ(out[1].rfind("hint: TMP is a memory type of Ilvet, Jorm, ", 0), 0u) << out[1];
    EXPECT_EQ(out[2], "configured for model Jorm");
    EXPECT_EQ(out[3], "24");
    EXPECT_EQ(out[4].rfind("MEMORY TYPE", 0), 0u);
    EXPECT_EQ(out[5].rfind("TMP ", 0), 0u);  // the types of the model now configured
    // A failed switch to an unknown family leaves Jorm configured, so the next get still gives 24,
    // and model without a name is a usage error.
    EXPECT_NE(run.out.find("\nerror: unknown model family: Atlantis (see models)\n24\nerror: usage: model name\n"),
              std::string::npos)
        << run.out;
}

TEST(TavoHostConsole, JsonGivesOneObjectPerCommandResult) {
    const HostRun run = RunHost(WithCommands(
        {"--model", "Gostel", "--json"},
        {"set RET_MEM?0?int-2 7, -1", "get RET_MEM?0?int-2", "get RET_MEM?0?string-3", "set RET_MEM?0?byte 200",
         "get NOPE?0?int", "read RET_MEM?0?unsignedByte", "bogus", "model Jorm", "types"}));
    // The status is 1 although all nine commands still ran and each gave one object.
    EXPECT_EQ(run.exitStatus, 1);  // bogus
    const std::vector<nlohmann::json> results = JsonLines(run.out);
    ASSERT_EQ(results.size(), 9u) << run.out;
    EXPECT_EQ(results[0], (nlohmann::json{{"command", "set RET_MEM?0?int-2 7, -1"},
                                          {"ok", true},
                                          {"uri", "RET_MEM?0?int-2"},
                                          {"type", "int-2"},
                                          {"value", {7, -1}}}));
    EXPECT_EQ(results[1]["value"], (nlohmann::json{7, -1}));
    EXPECT_EQ(results[2]["value"], "\x07");  // a text up to its trailing zero bytes
    EXPECT_EQ(results[3]["ok"], false);
    // The refused byte write leaves byte 0 at 7 from the int-2 set, which is why the read below
    // prints 07.
    EXPECT_EQ(results[3]["error"],
              (nlohmann::json{{"code", -9}, {"text", R"("200" does not fit byte (-128 to 127); nothing written)"}}));
    EXPECT_EQ(results[4]["error"],
              (nlohmann::json{{"code", -1}, {"text", "Tag URI error: NOPE?0?int - Can't access memory type"}}));
    EXPECT_EQ(results[4].contains("type"), false);
    // read results carry the printed text under output, not a value.
    EXPECT_EQ(results[5],
              (nlohmann::json{{"command", "read RET_MEM?0?unsignedByte"}, {"ok", true}, {"output", "07\n"}}));
    // An unknown command gives ok false with empty output and no error object.
    EXPECT_EQ(results[6], (nlohmann::json{{"command", "bogus"}, {"ok", false}, {"output", ""}}));
    EXPECT_EQ(results[7]["model"], "Jorm");
    EXPECT_EQ(results[8]["model"], "Jorm");
    EXPECT_EQ(results[8]["memoryTypes"].size(), 33u);
    EXPECT_EQ(results[8]["memoryTypes"][0]["name"], "TMP");
}

TEST(TavoHostConsole, LogCallsWritesEachDeviceCallOfThePlugin) {
    const ScratchFile log;
    const HostRun run = RunHost(WithCommands({"--model", "Abrin", "--log-calls", log.Path()},
                                             {"set WIFI_CH?0?int 11", "get MO?0?string-4", "get NOPE?0?int"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // Each plugin call gives one line between Activate and Deactivate; the get of NOPE adds no
    // line.
    EXPECT_EQ(log.Read(),
              "Activate()\n"
              "WriteWifi(\"WIFI_CH\", 1) 0b000000\n"
              "GetService(\"mobile\")\n"
              "ReadMO(\"mobile\", 0, 4)\n"
              "Deactivate()\n");

    // The log path lies below a regular file, so its folder cannot exist, and the run exits with
    // 1.
    const HostRun unwritable = RunHost({"--log-calls", log.Path() + "/no-such-directory/calls", "-c", "xml"});
    EXPECT_EQ(unwritable.exitStatus, 1);
    EXPECT_NE(unwritable.err.find("cannot write the call log"), std::string::npos) << unwritable.err;
}

}  // namespace
}  // namespace tavo::testing
