// tavo-host where files, buffers and typed lines go wrong: panel files that
// are no regular file or hold numbers JSON cannot carry, a call log that
// cannot be written, an answer longer than the console buffer, a NUL byte
// in a line, and floats that are not finite.
#include <gtest/gtest.h>

#include <filesystem>

#include "HostProcess.h"

namespace tavo::testing {
namespace {

TEST(TavoHostLimits, APanelFileThatCannotBeReadIsRefusedWithItsReason) {
    const ScratchFile overflow(R"({"values":{"D1":1e400}})");
    const std::string folder = std::filesystem::path(overflow.Path()).parent_path().string();
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {overflow.Path(), "line 1, column 21: number overflow parsing '1e400'"},
        {folder, "cannot read the file: not a regular file"},
        {"/dev/zero", "cannot read the file: not a regular file"},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost({"--panel", c.path, "-c", "xml"});
        EXPECT_EQ(run.exitStatus, 1) << c.path;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tavo-host: panel file " + c.path + ": " + c.message + "\n");
    }
    const ScratchFile huge(std::string(2 << 20, ' ') + "{}");
    const HostRun run = RunHost({"--panel", huge.Path(), "-c", "xml"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, "tavo-host: panel file " + huge.Path() + ": cannot read the file: larger than 1048576 bytes\n");
}

TEST(TavoHostLimits, ACallLogThatCannotBeWrittenFailsTheRun) {
    const HostRun run = RunHost({"--log-calls", "/dev/full", "-c", "get T2?0?int", "-c", "get T2?0?int"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "14\n14\n");  // the commands still run
    EXPECT_EQ(run.err, "tavo-host: cannot write the call log /dev/full: No space left on device\n");  // once
}

TEST(TavoHostLimits, AnAnswerLongerThanTheBufferSaysByHowMuchItWasCut) {
    // 131072 booleans read as 262144 hex digits and a line feed.
    const HostRun cut =
        RunHost({"--model", "Gostel", "-c", "read RET_MEM?0?boolean-131072", "-c", "read RET_MEM?0?boolean-32766"});
    EXPECT_EQ(cut.exitStatus, 0) << cut.err;
    const std::vector<std::string> lines = OutputLines(cut.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 65532u);
    EXPECT_EQ(lines[1], "(cut: 196612 bytes of the answer did not fit the host's buffer of 65536 bytes)");
    EXPECT_EQ(lines[2], std::string(65532, '0'));  // just fits: no note
    const HostRun json = RunHost({"--model", "Gostel", "--json", "-c", "read RET_MEM?0?boolean-131072"});
    EXPECT_NE(json.out.find(R"(,"cut":196612})"), std::string::npos);
}

TEST(TavoHostLimits, ALineWithANulByteIsRefusedNotCut) {
    const HostRun run = RunHost({}, std::string("set D1?0?int 5\0"
                                                "0\nget D1?0?int\n",
                                                30));
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.out, "3600\n");  // D1 unchanged: nothing of the line was run
    EXPECT_EQ(run.err, "tavo-host: a line that holds a NUL byte was not run\n");
}

TEST(TavoHostLimits, FloatsThatAreNotFiniteTravelAsTexts) {
    const ScratchFile panel(R"({"values": {"VB": "-inf"}})");
    const HostRun casmo = RunHost({"--model", "Casmo", "--panel", panel.Path(), "--json", "-c", "get VB?0?float"});
    EXPECT_EQ(casmo.exitStatus, 0) << casmo.err;
    EXPECT_NE(casmo.out.find(R"("value":"-inf")"), std::string::npos) << casmo.out;
    const HostRun gostel = RunHost(WithCommands({"--model", "Gostel", "--json"},
                                                {"set RET_MEM?0?double-3 nan, -inf, inf", "get RET_MEM?0?double-3"}));
    EXPECT_EQ(gostel.exitStatus, 0) << gostel.err;
    EXPECT_NE(gostel.out.find(R"("value":["nan","-inf","inf"]})"), std::string::npos) << gostel.out;
}

}  // namespace
}  // namespace tavo::testing
