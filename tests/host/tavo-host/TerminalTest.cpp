// tavo-host on a terminal: the interactive console with line editing,
// history and completion, and watching values.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "HostProcess.h"

namespace tavo::testing {
namespace {

constexpr const char* kUp = "\x1b[A";
constexpr const char* kBackspace = "\x7f";
constexpr const char* kInterrupt = "\x03";
constexpr const char* kTab = "\t";

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

TEST(TavoHostTerminal, InteractiveConsoleEditsAndRemembersLines) {
    HostTerminal terminal({"--model", "Olvar"});
    ASSERT_TRUE(terminal.WaitFor("TAVO Olvar> ")) << terminal.Screen();

    // Line editing: a typing error taken back before the line is sent.
    terminal.Type(std::string("reax") + kBackspace + "d T2?0?int\r");
    ASSERT_TRUE(terminal.WaitFor("0e000000")) << terminal.Screen();

    // History: the previous line again. Keys are typed only at a prompt, when
    // the console reads the terminal key by key.
    ASSERT_TRUE(terminal.WaitFor("TAVO Olvar> ", 2)) << terminal.Screen();
    terminal.Type(std::string(kUp) + "\r");
    ASSERT_TRUE(terminal.WaitFor("0e000000", 2)) << terminal.Screen();

    // Ctrl-C drops the half-typed line and keeps the console.
    ASSERT_TRUE(terminal.WaitFor("TAVO Olvar> ", 3)) << terminal.Screen();
    // The interrupt key is typed only once the line has been echoed: the
    // terminal raises the signal as soon as the key arrives, and would
    // otherwise race the program reading the keys before it.
    terminal.Type("garbage");
    ASSERT_TRUE(terminal.WaitFor("garbage")) << terminal.Screen();
    terminal.Type(kInterrupt);
    ASSERT_TRUE(terminal.WaitFor("^C")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("TAVO Olvar> ", 4)) << terminal.Screen();
    terminal.Type("xml\r");
    ASSERT_TRUE(terminal.WaitFor("compressedXML=0")) << terminal.Screen();
    EXPECT_EQ(terminal.Screen().find("not recognised"), std::string::npos) << terminal.Screen();

    ASSERT_TRUE(terminal.WaitFor("TAVO Olvar> ", 5)) << terminal.Screen();
    terminal.Type("quit\r");
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen();
    EXPECT_EQ(terminal.Screen().find("tavo-host:"), std::string::npos) << terminal.Screen();
}

TEST(TavoHostTerminal, EndOfInputLeavesCleanly) {
    HostTerminal terminal({});
    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ")) << terminal.Screen();
    terminal.Type("bogus\r");
    ASSERT_TRUE(terminal.WaitFor("tavo-host: command not recognised: bogus")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ", 2)) << terminal.Screen();
    terminal.Type("\x04");
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen();
}

// The state folder as others may have laid it out: the program's folder a
// link to a shared folder, a FIFO where the history file goes.
TEST(TavoHostTerminal, HistoryLeavesALinkedFolderAloneAndSkipsAFifo) {
    namespace fs = std::filesystem;
    const ScratchFile state;
    const fs::path stateHome = fs::path(state.Path()).parent_path();
    const fs::path shared = stateHome / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    fs::create_directory_symlink(shared, stateHome / "tavo-host");
    {
        HostTerminal terminal({}, stateHome.string());
        ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ")) << terminal.Screen();
        terminal.Type("quit\r");
        EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen();
    }
    EXPECT_EQ(fs::status(shared).permissions(), fs::perms::all | fs::perms::sticky_bit);
    EXPECT_TRUE(fs::is_regular_file(shared / "history"));

    fs::remove(shared / "history");
    ASSERT_EQ(mkfifo((shared / "history").c_str(), 0600), 0);
    HostTerminal terminal({}, stateHome.string());
    ASSERT_TRUE(terminal.WaitFor("history not kept")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ")) << terminal.Screen();
    terminal.Type("quit\r");
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen();
}

TEST(TavoHostTerminal, WatchShowsAChangeMadeWhileItRuns) {
    HostTerminal terminal({});
    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ")) << terminal.Screen();
    terminal.Type("watch D1?0?int T2?0?int --every 20\r");
    // The first poll shows every value; the console goes on taking lines.
    ASSERT_TRUE(terminal.WaitFor(" D1?0?int = 3600")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor(" T2?0?int = 14")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("(watching, Ctrl-C ends)> ")) << terminal.Screen();
    terminal.Type("set D1?0?int 77\r");
    ASSERT_TRUE(terminal.WaitFor("written 77")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor(" D1?0?int = 77")) << terminal.Screen();

    terminal.Type(kInterrupt);
    ASSERT_TRUE(terminal.WaitFor("^C")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ", 2)) << terminal.Screen();
    EXPECT_EQ(Count(terminal.Screen(), " T2?0?int = "), 1u) << terminal.Screen();  // unchanged: shown once
    terminal.Type("get D1?0?int\r");
    ASSERT_TRUE(terminal.WaitFor("77\r\n", 3)) << terminal.Screen();  // after the set and the watch line
    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ", 3)) << terminal.Screen();
    terminal.Type("quit\r");
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen();
}

TEST(TavoHostTerminal, CtrlCEndsAWatchGivenWithC) {
    HostTerminal terminal({"--json", "-c", "watch T2?0?int --every 20", "-c", "get T2?0?int"});
    ASSERT_TRUE(terminal.WaitFor(R"("uri":"T2?0?int","type":"int","value":14})")) << terminal.Screen();
    terminal.Type(kInterrupt);
    ASSERT_TRUE(terminal.WaitFor(R"({"command":"get T2?0?int")")) << terminal.Screen();
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen();
}

TEST(TavoHostTerminal, TabCompletesCommandsMemoryTypesDataTypesAndModels) {
    HostTerminal terminal({});
    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ")) << terminal.Screen();
    // J1 is the only memory type of Dulf that starts with J; uint64 the only type it allows.
    terminal.Type(std::string("wat") + kTab);
    ASSERT_TRUE(terminal.WaitFor("watch ")) << terminal.Screen();
    terminal.Type(std::string("\x15get J") + kTab);  // Ctrl-U: the line taken back
    ASSERT_TRUE(terminal.WaitFor("get J1?")) << terminal.Screen();
    terminal.Type(std::string("0?") + kTab);
    ASSERT_TRUE(terminal.WaitFor("J1?0?uint64 ")) << terminal.Screen();
    terminal.Type("\r");
    ASSERT_TRUE(terminal.WaitFor("77\r\n")) << terminal.Screen();

    ASSERT_TRUE(terminal.WaitFor("TAVO Dulf> ", 2)) << terminal.Screen();
    terminal.Type(std::string("model Jo") + kTab + "\r");
    ASSERT_TRUE(terminal.WaitFor("configured for model Jorm")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("TAVO Jorm> ")) << terminal.Screen();
    // Completion follows the model now configured.
    terminal.Type(std::string("get TM") + kTab + "0?" + kTab + "\r");
    ASSERT_TRUE(terminal.WaitFor("get TMP?0?int")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("24\r\n")) << terminal.Screen();
    ASSERT_TRUE(terminal.WaitFor("TAVO Jorm> ", 2)) << terminal.Screen();
    terminal.Type("quit\r");
    EXPECT_EQ(terminal.Wait(), 0) << terminal.Screen();
}

}  // namespace
}  // namespace tavo::testing
