// tavo-host as a child process: commands from -c and from standard input,
// the tag browser, and the refusals of a bad start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HostProcess.h"
#include "ProjectVersion.h"

namespace tavo::testing {
namespace {

// Counts matches of part in text. The search resumes one character after each match, so
// overlapping matches each count, for example 2 for "aa" in "aaa". The tests use it to count
// lines.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// The -c options run in the order given. write takes raw hex bytes, so 2a01 is stored as 2a 01 at
// index 8. Reading three bytes from index 7 gives 00 2a 01, which shows byte 7 was left alone.
TEST(TavoHost, RunsCommandsGivenWithC) {
    const HostRun run =
        RunHost({"--model", "Gostel", "-c", "write RET_MEM?8?unsignedShort 2a01", "-c", "read RET_MEM?8?unsignedShort",
                 "-c", "read RET_MEM?7?unsignedByte-3", "-c", "xml", "-c", "getmaxtm"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "written ok\n2a01\n002a01\ncompressedXML=0\nmaxtm = 0 ms\n");
    EXPECT_EQ(run.err, "");  // also: every host service handed back
}

TEST(TavoHost, DefaultModelReadsTheClockAndTheStatusWords) {
    // A1 and A6 report status words 2 and the extra word, which the host sets to 3 and 9.
    const HostRun run = RunHost({"-c", "read T2?0?int", "-c", "read A1?0?int", "-c", "read A6?0?int"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // These are little-endian ints: 14 for T2, then the 3 and 9 that the host set.
    EXPECT_EQ(run.out, "0e000000\n03000000\n09000000\n");
}

// An unrecognised command goes to standard error and the next commands still run, but the exit
// status becomes 1. The match is case-sensitive, so "HELP" is refused while "help" is known.
TEST(TavoHost, UnrecognisedCommandsFailTheRunButTheRestStillRun) {
    const HostRun run = RunHost({"-c", "bogus", "-c", "xml", "-c", "HELP"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "compressedXML=0\n");
    EXPECT_EQ(run.err,
              "tavo-host: command not recognised: bogus\n"
              "tavo-host: command not recognised: HELP\n");
}

// Errors that the plug-in returns are answers printed on standard output, so the status stays 0.
TEST(TavoHost, ErrorAnswersAreNoFailureOfTheRun) {
    const HostRun run = RunHost({"--model", "Jorm", "-c", "read NOPE?0?int", "-c", "write TMP?0?int 01000000"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.out,
              "error: Tag URI error: NOPE?0?int - Can't access memory type\n"
              "hint: no model family has a memory type NOPE; types lists those of Jorm\n"
              "error: writing to read_only type\n");
}

// Blank lines and lines starting with "#" after blanks are skipped. quit stops reading, so the
// "bogus" after it is never seen and cannot fail the run. The read after the write of XCE gives 1.
TEST(TavoHost, ReadsCommandsFromStandardInput) {
    const HostRun run = RunHost({"--model", "Mirtel"},
                                "read XCS?0?int\n"
                                "\n"
                                "   # the cloud service, started through its command variable\n"
                                "write XCE?0?boolean 01\n"
                                "read XCS?0?int\n"
                                "quit\n"
                                "bogus\n");
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "00000000\nwritten ok\n01000000\n");
}

// With no -c options, the commands come from standard input. The default model accepts lasterror,
// and only frobnicate fails the run.
TEST(TavoHost, StandardInputWithAnUnknownCommandFails) {
    const HostRun run = RunHost({}, "lasterror\nfrobnicate\n");
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "tavo-host: command not recognised: frobnicate\n");
}

// A bad start prints nothing on standard output and exactly one line, prefixed "tavo-host: ", on
// standard error. A plug-in or model that cannot be used gives status 1, and a misuse of options
// gives status 2.
TEST(TavoHost, BadStartsGiveOneLineAndAStatus) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--plugin", "no-such-dir/libTAVO.so", "-c", "help"}, 1, "plug-in file not found: no-such-dir/libTAVO.so"},
        {{"--plugin", NOT_A_PLUGIN_PATH, "-c", "help"}, 1, "does not export GetInterfaceFactory"},
        {{"--plugin", TAVO_HOST_PATH, "-c", "help"}, 1, "cannot load"},
        {{"--model", "Atlantis", "-c", "help"}, 1, "unknown model family: Atlantis"},
        {{"--types", "atlantis"}, 1, "unknown model family: atlantis"},
        {{"--verbose"}, 2, "unknown option --verbose"},
        {{"-c"}, 2, "option -c needs a value"},
        {{"--models", "-c", "help"}, 2, "-c cannot be combined"},
        {{"--types", "Dulf", "--panel", "x.json"}, 2, "--panel and --log-calls apply to the console"},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(Count(run.err, "\n"), 1u) << run.err;
        EXPECT_EQ(run.err.rfind("tavo-host: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST(TavoHost, HelpNamesTheOptionsAndTheDefaultModel) {
    const HostRun run = RunHost({"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    for (const char* part : {"--model NAME", "(default: Dulf)", "--plugin PATH", "-c, --command LINE", "--models",
                             "--types NAME", "--json"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
}

TEST(TavoHost, VersionNamesTheProgramAndThePluginsOwnIdentity) {
    const HostRun run = RunHost({"--version"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> lines = OutputLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0], std::string("tavo-host ") + TAVO_PROJECT_VERSION);
    // The second line comes from the loaded plug-in, so the same option fails with status 1 when
    // the plug-in does not load.
    EXPECT_TRUE(lines[1].ends_with(": protocol TAVO v.217 (System Variables)")) << lines[1];

    const HostRun notAPlugin = RunHost({"--version", "--plugin", NOT_A_PLUGIN_PATH});
    EXPECT_EQ(notAPlugin.exitStatus, 1);
    EXPECT_NE(notAPlugin.err.find("does not export GetInterfaceFactory"), std::string::npos) << notAPlugin.err;
}

TEST(TavoHost, ListsTheModelFamilies) {
    const HostRun table = RunHost({"--models"});
    EXPECT_EQ(table.exitStatus, 0);
    // Each table row ends with a newline, so the heading plus 36 families gives 37 lines. The
    // "Gostel      1" row gives its count of memory types.
    EXPECT_EQ(Count(table.out, "\n"), 37u);  // heading and 36 families
    EXPECT_NE(table.out.find("\nOlvar "), std::string::npos);
    EXPECT_NE(table.out.find("\nGostel      1\n"), std::string::npos);

    const HostRun json = RunHost({"--models", "--json"});
    EXPECT_EQ(json.exitStatus, 0);
    const auto families = nlohmann::json::parse(json.out);
    ASSERT_EQ(families.size(), 36u);
    // The JSON list keeps the order of the table, and Gostel is the seventh entry.
    EXPECT_EQ(families[6], (nlohmann::json{{"name", "Gostel"}, {"memoryTypes", 1}}));

    // The list is tavo-host's own; the loaded library must agree with it:
    // configured for each family, it makes a tag of the first memory type
    // listed for it, and no description-block warning says otherwise.
    std::vector<std::string> commands;
    // The memory-type count of each family in --types must equal its count in --models. Each
    // family with at least one type adds a "model" line and a get of its first type, at that
    // type's lowest index and in its natural type.
    for (const auto& family : families) {
        const std::string name = family["name"];
        const HostRun types = RunHost({"--types", name, "--json"});
        const auto listed = nlohmann::json::parse(types.out)["memoryTypes"];
        ASSERT_EQ(listed.size(), family["memoryTypes"].get<std::size_t>()) << name;
        if (!listed.empty()) {
            commands.push_back("model " + name);
            commands.push_back("get " + listed[0]["name"].get<std::string>() + "?" +
                               std::to_string(listed[0]["minIndex"].get<int>()) + "?" +
                               listed[0]["naturalType"].get<std::string>());
        }
    }
    // A single --json run configures each family in turn and prints one JSON line per command, so
    // the results pair up with the commands.
    const HostRun loaded = RunHost(WithCommands({"--json"}, commands));
    EXPECT_EQ(loaded.err, "");
    const std::vector<nlohmann::json> results = JsonLines(loaded.out);
    ASSERT_EQ(results.size(), commands.size()) << loaded.out;
    for (const auto& result : results) {
        // value() with a JSON pointer gives "" when there is no error, so only a "Can't access"
        // error fails here. Other errors, such as those of a write-only type, are allowed.
        EXPECT_EQ(result.value("/error/text"_json_pointer, "").find("Can't access"), std::string::npos) << result;
    }
}

TEST(TavoHost, BrowsesTheMemoryTypesOfAFamily) {
    const HostRun table = RunHost({"--types", "Mirtel"});
    EXPECT_EQ(table.exitStatus, 0);
    // The table heading must start the output, and each memory type is one padded row.
    EXPECT_EQ(table.out.rfind("MEMORY TYPE  NATURAL  ACCESS      INDEX  READ MAX  WRITE MAX  ALLOWED TYPES\n", 0), 0u)
        << table.out;
    EXPECT_NE(table.out.find("\nXCE          boolean  write-only  0..0   0         0          boolean\n"),
              std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("\nXCS          int      read-only   0..0   0         0          int\n"),
              std::string::npos);

    const HostRun json = RunHost({"--types", "Gostel", "--json"});
    EXPECT_EQ(json.exitStatus, 0);
    const auto gostel = nlohmann::json::parse(json.out);
    EXPECT_EQ(gostel["model"], "Gostel");
    ASSERT_EQ(gostel["memoryTypes"].size(), 1u);
    const auto& retentive = gostel["memoryTypes"][0];
    EXPECT_EQ(retentive["name"], "RET_MEM");
    EXPECT_EQ(retentive["naturalType"], "unsignedByte");
    EXPECT_EQ(retentive["allowedTypes"].size(), 26u);  // every type but object
    EXPECT_EQ(retentive["allowedTypes"][0], "boolean");
    EXPECT_EQ(retentive["maxIndex"], 16383);
    EXPECT_EQ(retentive["readOnly"], false);
    EXPECT_EQ(retentive["maxReadElements"], 16384);

    // What is listed holds in the loaded library: RET_MEM's last index, and
    // the access of Mirtel's write-only and read-only types.
    const auto errorText = [](const nlohmann::json& result) { return result.value("/error/text"_json_pointer, ""); };
    // RET_MEM accepts a write at its listed maxIndex 16383, and one index beyond it is refused as
    // out of range.
    const std::vector<nlohmann::json> onGostel =
        JsonLines(RunHost(WithCommands({"--model", "Gostel", "--json"},
                                       {"set RET_MEM?16383?unsignedByte 1", "get RET_MEM?16384?unsignedByte"}))
                      .out);
    ASSERT_EQ(onGostel.size(), 2u);
    EXPECT_EQ(onGostel[0]["ok"], true) << onGostel[0];
    EXPECT_EQ(errorText(onGostel[1]), "Tag URI error: RET_MEM?16384?unsignedByte - Index out of range");
    const std::vector<nlohmann::json> onMirtel =
        JsonLines(RunHost(WithCommands({"--model", "Mirtel", "--json"}, {"set XCE?0?boolean 1", "get XCE?0?boolean",
                                                                         "get XCS?0?int", "set XCS?0?int 1"}))
                      .out);
    ASSERT_EQ(onMirtel.size(), 4u);
    EXPECT_EQ(onMirtel[0]["ok"], true) << onMirtel[0];
    // XCE is listed as write-only, so its set succeeds while its get is refused by the plug-in.
    // XCS is read-only, so the reverse holds.
    EXPECT_EQ(errorText(onMirtel[1]), "unknown memory type");
    EXPECT_EQ(onMirtel[2]["ok"], true) << onMirtel[2];
    EXPECT_EQ(errorText(onMirtel[3]), "writing to read_only type");
}

}  // namespace
}  // namespace tavo::testing
