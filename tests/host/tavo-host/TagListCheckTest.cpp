// tavo-host check: a list of tag specifications made into tags through the
// plug-in, with its errors and the host's warnings about text the runtime
// silently drops or reinterprets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HostProcess.h"

namespace tavo::testing {
namespace {

struct Expected {
    std::string specification;
    std::vector<std::string> messages;  // "error: ..." and "warning: ...", in order
};

const Expected kGostelList[] = {
    {"RET_MEM?10.7?boolean", {}},
    {"RET_MEM? 0x10 ?unsignedShort(swap2, neg)", {"warning: blanks around the address field \" 0x10 \" are ignored"}},
    {"RET_MEM?09?byte", {"warning: the index \"09\" is read as 0; \"9\" after the number is ignored"}},
    {"RET_MEM?010?byte", {"warning: the index \"010\" starts with 0 and is read as octal: 8"}},
    {"RET_MEM?x?int", {"warning: the index \"x\" has no digits and counts as 0"}},
    {"RET_MEM?1.x?boolean", {"warning: the subindex \"x\" has no digits and counts as 0"}},
    {"RET_MEM?0?string-1e9", {"warning: the count \"1e9\" is read as 1; \"e9\" after the number is ignored"}},
    {"RET_MEM?5?int()x",
     {"warning: an empty modifier: every conversion of the tag fails",
      "warning: \"x\" after the modifier list is ignored"}},
    {"RET_MEM?5?int(foo)", {"warning: unknown modifier \"foo\": every conversion of the tag fails"}},
    {"RET_MEM?5?int(swap4,)", {"warning: an empty modifier: every conversion of the tag fails"}},
    {"RET_MEM?5?", {"warning: the empty data type stands for unsignedByte"}},
    {" RET_MEM\t?5?int", {"warning: blanks around the memType field \" RET_MEM\t\" are ignored"}},
    {"RET_MEM?16384?byte", {"error: Tag URI error: RET_MEM?16384?byte - Index out of range"}},
    {"RET_MEM?0.1?byte", {"error: Tag URI error: RET_MEM?0.1?byte - Subindex invalid"}},
    {"RET_MEM?0?int(swap2", {"error: Tag URI error: RET_MEM?0?int(swap2 - int(swap2: data type unknown"}},
    {"D1?0?int", {"error: Tag URI error: D1?0?int - Can't access memory type"}},
    {"RET_MEM?0", {"error: Tag URI error: RET_MEM?0 - there must be 3 tag specification fields"}},
    {"RET_MEM?0?string-",
     {"error: Tag URI error: RET_MEM?0?string- - string-: data type unknown",
      "warning: the count \"\" has no digits and counts as 0"}},
    {"RET_MEM?0180?byte",
     {"warning: the index \"0180\" starts with 0 and is read as octal: 1",
      "warning: the index \"0180\" is read as 1; \"80\" after the number is ignored"}},
};

TEST(TavoHostCheck, EachSpecificationGetsThePluginsErrorAndTheHostsWarnings) {
    std::string list;
    std::string expected;
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t line = 0;
    for (const Expected& e : kGostelList) {
        list += e.specification + "\n";
        ++line;
        for (const std::string& message : e.messages) {
            expected += "stdin:" + std::to_string(line) + ": " + message + "\n";
            errors += message.starts_with("error:") ? 1 : 0;
            warnings += message.starts_with("warning:") ? 1 : 0;
        }
        if (line == 3) {
            list += "\n";  // blank lines are skipped, and counted
            ++line;
        }
    }
    const HostRun run = RunHost({"check", "--model", "Gostel", "-"}, list);
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.out, expected + "stdin: " + std::to_string(std::size(kGostelList)) + " specifications checked, " +
                           std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings\n");
}

TEST(TavoHostCheck, ExitStatusJsonAndCsvColumns) {
    const ScratchFile clean("T2?0?int\nD1?0?int\n");
    const HostRun fine = RunHost({"check", clean.Path()});
    EXPECT_EQ(fine.exitStatus, 0) << fine.err;
    EXPECT_EQ(fine.out, clean.Path() + ": 2 specifications checked, 0 errors, 0 warnings\n");

    const ScratchFile warned("T2?00?int\r\n");  // a CR LF list
    EXPECT_EQ(RunHost({"check", warned.Path()}).exitStatus, 0);
    const HostRun strict = RunHost({"check", "--strict", warned.Path()});
    EXPECT_EQ(strict.exitStatus, 2);
    EXPECT_EQ(strict.out, warned.Path() + ":1: warning: the index \"00\" starts with 0 and is read as octal: 0\n" +
                              warned.Path() + ": 1 specifications checked, 0 errors, 1 warnings\n");

    const std::string csv =
        "tag,\"T2?0?int(swap2, neg)\",x\n"
        "t3,\"T2?0?\"\"int\",x\n"
        "short\n";
    const HostRun json = RunHost({"check", "--column", "2", "--json", "-"}, csv);
    EXPECT_EQ(json.exitStatus, 1);
    const nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["summary"], (nlohmann::json{{"checked", 3}, {"errors", 2}, {"warnings", 0}}));
    ASSERT_EQ(report["specifications"].size(), 3u);
    EXPECT_EQ(report["specifications"][0], (nlohmann::json{{"line", 1},
                                                           {"specification", "T2?0?int(swap2, neg)"},
                                                           {"ok", true},
                                                           {"warnings", nlohmann::json::array()}}));
    EXPECT_EQ(report["specifications"][1]["error"]["text"], "Tag URI error: T2?0?\"int - \"int: data type unknown");
    EXPECT_EQ(report["specifications"][2]["error"]["text"], "no column 2");

    struct Usage {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Usage usages[] = {
        {{"check"}, "name the file of specifications, or - for standard input"},
        {{"check", "--column", "0", "-"}, "--column takes a column number from 1"},
        {{"check", "--model", "Nope", "-"}, "unknown model family: Nope (see --models)"},
        {{"check", "--fast", "-"}, "unknown option --fast"},
    };
    for (const Usage& u : usages) {
        const HostRun run = RunHost(u.arguments);
        EXPECT_EQ(run.exitStatus, 2) << u.message;
        EXPECT_EQ(run.err.rfind("tavo-host check: " + u.message + "\n", 0), 0u) << run.err;
    }
    const HostRun folder = RunHost({"check", "/"});
    EXPECT_EQ(folder.exitStatus, 1);
    EXPECT_EQ(folder.err, "tavo-host check: cannot read /\n");
}

}  // namespace
}  // namespace tavo::testing
