// Protocol_TAVO's own console commands, its information text and its
// description block, through the loaded library.
#include <cstring>
#include <fstream>
#include <iterator>

#include "ConsoleFixture.h"

namespace tavo::testing {
namespace {

TEST_F(ConsoleTest, HelpAppendsTheProtocolLinesEvenWhenCut) {
    const std::string full = kBaseHelp + kTavoHelp;
    EXPECT_EQ(Run("help").text, full);
    // Cut inside the protocol's lines, and inside the base text.
    const auto tight = static_cast<std::int32_t>(kBaseHelp.size() + 10);
    EXPECT_EQ(Run("help", tight).text, full.substr(0, static_cast<std::size_t>(tight) - 1));
    EXPECT_EQ(Run("help", 20).text, full.substr(0, 19));
    EXPECT_EQ(Run("help", static_cast<std::int32_t>(kBaseHelp.size() + 1)).text, kBaseHelp);
}

TEST_F(ConsoleTest, MobileStateFromTheService) {
    StartOn("Abrin");
    panel.Service("mobile").SetState(2);
    const ConsoleAnswer answer = Run("get_mobile_state");
    EXPECT_TRUE(answer.recognised);
    EXPECT_EQ(answer.text, "2");
    EXPECT_EQ(protocol->GetLastErrorCode(), 1);
}

TEST_F(ConsoleTest, MobileStateFailuresStillAnswerAState) {
    StartOn("Abrin");
    panel.Service("mobile").SetUnreadable(true);
    ConsoleAnswer answer = Run("get_mobile_state");
    EXPECT_TRUE(answer.recognised);
    EXPECT_EQ(answer.text, "0");
    ExpectError(-6, "could not read service state");

    panel.SetAbsent("mobile");
    answer = Run("get_mobile_state");
    EXPECT_TRUE(answer.recognised);
    EXPECT_EQ(answer.text, "0");
    ExpectError(-3, "could not create mobile service object");
}

// The device commands need the host's device services; without them the
// console answers instead of reaching through a null object.
TEST_F(ConsoleTest, DeviceCommandsWithoutDeviceServices) {
    Configure("Pravin");
    for (const char* line : {"get_mobile_state", "CANSleepMode can0 0x100 0x7ff 0 1"}) {
        const ConsoleAnswer answer = Run(line);
        EXPECT_TRUE(answer.recognised) << line;
        EXPECT_EQ(answer.text, "Protocol not started") << line;
        ExpectError(-3, "Protocol not started");
    }
}

TEST_F(ConsoleTest, CanSleepModeOnTheModelsThatHaveIt) {
    StartOn("Pravin");
    panel.Log().Enable(true);
    const ConsoleAnswer answer = Run("CANSleepMode can1 0x100 0x7ff 0 1");
    EXPECT_TRUE(answer.recognised);
    EXPECT_TRUE(answer.untouched);
    const auto& mode = panel.LastCanSleepMode();
    EXPECT_EQ(mode.interfaceName, "can1");
    EXPECT_EQ(mode.id, 256);
    EXPECT_EQ(mode.idMask, 2047);
    EXPECT_EQ(mode.extended, 0);
    EXPECT_TRUE(mode.enable);

    // Octal, no number, a flag that is not 1, a word above 31 bits.
    EXPECT_TRUE(Run("CANSleepMode can0 010 none 0xffffffff 7").recognised);
    EXPECT_EQ(panel.LastCanSleepMode().id, 8);
    EXPECT_EQ(panel.LastCanSleepMode().idMask, 0);
    EXPECT_EQ(panel.LastCanSleepMode().extended, -1);
    EXPECT_TRUE(panel.LastCanSleepMode().enable);

    // The device's refusal is the command's result.
    panel.SetAbsent("SetCanSleepMode");
    EXPECT_FALSE(Run("CANSleepMode can0 1 2 3 0").recognised);
}

TEST_F(ConsoleTest, CanSleepModeRefusalsAndOtherModels) {
    StartOn("Jorm");
    const ConsoleAnswer wrongCount = Run("CANSleepMode can0 0x100 0x7ff 0");
    EXPECT_FALSE(wrongCount.recognised);
    EXPECT_EQ(wrongCount.text,
              "Wrong parameter list; expected: \"canIfName(str) id(int) id_mask(int) extended(bool)\"");
    // Cut to the buffer, with its zero inside.
    EXPECT_EQ(Run("CANSleepMode", 6).text, "Wrong");

    // Other models hand the word to the framework console, which does not know it.
    Configure("Olvar");
    const ConsoleAnswer otherModel = Run("CANSleepMode can0 0x100 0x7ff 0 1");
    EXPECT_FALSE(otherModel.recognised);
    EXPECT_TRUE(otherModel.untouched);
    EXPECT_EQ(panel.LastCanSleepMode().interfaceName, "");
}

TEST_F(ConsoleTest, InfoListsTheProtocolAndTheHostServices) {
    const std::string expected =
        "Protocol: TAVO (0) v.217\n"
        "Implementation: Protocol_TAVO v.100\n"
        "ProtocolBase v.100\n"
        "ProtLib v.200\n"
        "IMultiTask2 v.1\n"
        "ISerialFactory v.2\n"
        "ISocketFactory v.3\n";
    EXPECT_EQ(Run("info").text, expected);

    // The operation itself writes no zero and counts what it wrote.
    char buffer[16];
    std::memset(buffer, kUnwritten, sizeof buffer);
    EXPECT_EQ(protocol->GetInfoText(buffer, 10), 10);
    EXPECT_EQ(std::string(buffer, 10), "Protocol: ");
    EXPECT_EQ(buffer[10], kUnwritten);
    EXPECT_EQ(protocol->GetInfoText(buffer, 0), 0);

    // Through the console a text that fills the buffer gives up its last
    // character to the zero.
    EXPECT_EQ(Run("info", 10).text, "Protocol:");
    EXPECT_EQ(Run("info", static_cast<std::int32_t>(expected.size())).text, expected.substr(0, expected.size() - 1));
}

TEST_F(ConsoleTest, InfoWithoutServicesHasFourLines) {
    module->Exit();  // the module is back to no services
    EXPECT_EQ(Run("info").text,
              "Protocol: TAVO (0) v.217\nImplementation: Protocol_TAVO v.100\nProtocolBase v.100\nProtLib v.200\n");
    EXPECT_TRUE(module->Init(&host));
}

TEST(DescriptionBlock, LiesInTheLibraryFileInOrder) {
    std::ifstream file(TAVO_LIBRARY_PATH, std::ios::binary);
    ASSERT_TRUE(file.good());
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Each part followed by one zero byte (the literal adds the last one).
    const char kBlock[] =
        "<<ICOM_XML_START>>Name=TAVO?FullName=System Variables?Version=217?Platform=WIN32\0"
        "compressedXML=0\0"
        "<<ICOM_XML_END>>";
    EXPECT_NE(bytes.find(std::string(kBlock, sizeof kBlock)), std::string::npos);
}

}  // namespace
}  // namespace tavo::testing
