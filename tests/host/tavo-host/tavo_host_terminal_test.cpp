// tavo-host on a terminal: the interactive console with line editing and
// history.
#include <gtest/gtest.h>

#include "host_process.h"

namespace tavo::testing {
namespace {

constexpr const char* kUp = "\x1b[A";
constexpr const char* kBackspace = "\x7f";
constexpr const char* kInterrupt = "\x03";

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

}  // namespace
}  // namespace tavo::testing
