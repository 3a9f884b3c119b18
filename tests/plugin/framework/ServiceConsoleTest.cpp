// The framework console as the host reaches it: through ConsoleCommand of a
// TAVO protocol made by the loaded library.
#include <cstring>

#include "ConsoleFixture.h"

namespace tavo::testing {
namespace {

// The quotes around each line in the failure messages make the empty line and the leading blank of
// " help" visible.
TEST_F(ConsoleTest, UnrecognisedWordsLeaveTheBufferUntouched) {
    // Case matters, the empty line is one empty word, and setid/getid appear
    // only in the help text.
    for (const char* line : {"", "HELP", "Help", " help", "read_all", "setid 3", "getid"}) {
        const ConsoleAnswer answer = Run(line);
        EXPECT_FALSE(answer.recognised) << '"' << line << '"';
        EXPECT_TRUE(answer.untouched) << '"' << line << '"';
    }
}

// The help answer is the base help text followed by the TAVO part, whatever words follow "help".
TEST_F(ConsoleTest, FixedAnswers) {
    struct Case {
        const char* line;
        std::string text;
    };
    // "getmaxtm 7" still answers with 0 ms, so a word after getmaxtm does not set a new value.
    const Case cases[] = {
        {"help", kBaseHelp + kTavoHelp},  {"help me please", kBaseHelp + kTavoHelp},  // any number of words
        {"xml", "compressedXML=0"},       {"getmaxtm", "maxtm = 0 ms\n"},
        {"getmaxtm 7", "maxtm = 0 ms\n"},
    };
    for (const Case& c : cases) {
        const ConsoleAnswer answer = Run(c.line);
        EXPECT_TRUE(answer.recognised) << c.line;
        EXPECT_EQ(answer.text, c.text) << c.line;
    }
}

// On the Olvar configuration "D1?1?int" is refused, and lasterror must repeat exactly the
// protocol's last error text.
TEST_F(ConsoleTest, LastErrorShowsTheFailedTagCreation) {
    Configure("Olvar");
    EXPECT_EQ(protocol->CreateTag("D1?1?int"), nullptr);
    const ConsoleAnswer answer = Run("lasterror");
    EXPECT_TRUE(answer.recognised);
    EXPECT_EQ(answer.text, protocol->GetLastErrorText());
    // rfind(prefix, 0) == 0 is a starts-with check: only the URI part is fixed, and the reason
    // after " - " is left open.
    EXPECT_EQ(answer.text.rfind("Tag URI error: D1?1?int - ", 0), 0u) << answer.text;
}

// read takes exactly one word after it and write exactly two; a double blank adds an empty word,
// so those lines have one word too many.
TEST_F(ConsoleTest, WrongWordCountsOfReadAndWrite) {
    const std::string readMissing = "error: missing parameter (URI string)\n";
    const std::string writeMissing = "error: missing parameters (URI string + data)\n";
    struct Case {
        const char* line;
        // A reference is enough because readMissing and writeMissing outlive the cases array.
        const std::string& text;
    };
    const Case cases[] = {
        {"read", readMissing},
        {"read  TMP?0?int", readMissing},  // two blanks: an empty word in between
        {"read TMP?0?int extra", readMissing},
        {"write", writeMissing},
        {"write RET_MEM?0?unsignedShort", writeMissing},
        {"write RET_MEM?0?unsignedShort 0a0b extra", writeMissing},
        {"write RET_MEM?0?unsignedShort  0a0b", writeMissing},
    };
    StartOn("Gostel");
    for (const Case& c : cases) {
        const ConsoleAnswer answer = Run(c.line);
        EXPECT_TRUE(answer.recognised) << c.line;
        EXPECT_EQ(answer.text, c.text) << c.line;
    }
}

TEST_F(ConsoleTest, ReadShowsTheValueBytesInHex) {
    StartOn("Gostel");
    const std::uint8_t bytes[] = {0x12, 0xab, 0x00};
    // The bytes go straight into the simulated store at offset 5, so the console read must reach
    // them through the device.
    std::memcpy(panel.Store().Find("RET_MEM")->bytes.data() + 5, bytes, sizeof bytes);

    EXPECT_EQ(Run("read RET_MEM?5?unsignedByte-3").text, "12ab00\n");
    // A value that does not fit is cut; the line feed and the zero always fit.
    EXPECT_EQ(Run("read RET_MEM?5?unsignedByte-3", 8).text, "12ab\n");
    EXPECT_EQ(Run("read RET_MEM?5?unsignedByte-3", 5).text, "12\n");
    EXPECT_EQ(Run("read RET_MEM?5?unsignedByte-3", 4).text, "\n");
    // The console read leaves no tag behind in the protocol's list.
    EXPECT_EQ(ListedTags(), 0u);
}

TEST_F(ConsoleTest, ReadFailuresAnswerWithTheLastError) {
    Configure("Gostel");
    HandOverPanel();
    // Not started yet.
    const ConsoleAnswer notStarted = Run("read RET_MEM?0?unsignedByte");
    EXPECT_TRUE(notStarted.recognised);
    EXPECT_EQ(notStarted.text, "Protocol not started");
    ExpectError(-3, "Protocol not started");

    ASSERT_TRUE(protocol->Start());
    const ConsoleAnswer badUri = Run("read NOPE?0?int");
    EXPECT_TRUE(badUri.recognised);
    // An unknown memory type is reported with the URI and the reason, in the same form as a failed
    // CreateTag.
    EXPECT_EQ(badUri.text, "Tag URI error: NOPE?0?int - Can't access memory type");
    EXPECT_EQ(ListedTags(), 0u);
}

TEST_F(ConsoleTest, WriteStoresTheHexBytes) {
    StartOn("Gostel");
    // Hex digits are accepted in either case; "0A0b" becomes the two bytes 0x0a and 0x0b.
    const ConsoleAnswer answer = Run("write RET_MEM?2?unsignedShort 0A0b");
    EXPECT_TRUE(answer.recognised);
    EXPECT_EQ(answer.text, "written ok\n");
    const auto& memory = panel.Store().Find("RET_MEM")->bytes;
    EXPECT_EQ(memory[2], 0x0a);  // the index counts bytes, the natural items of RET_MEM
    EXPECT_EQ(memory[3], 0x0b);
    // Reading back prints lower-case digits, two per byte, with no separator.
    EXPECT_EQ(Run("read RET_MEM?2?unsignedShort").text, "0a0b\n");
    EXPECT_EQ(ListedTags(), 0u);
}

TEST_F(ConsoleTest, WriteRefusesBadDataWithoutTouchingTheDevice) {
    StartOn("Gostel");
    struct Case {
        const char* line;
        const char* text;
    };
    // An unsignedShort needs exactly four hex digits; three or six fail on length, and a prefix
    // like "0x" or signs are not hex.
    const Case cases[] = {
        {"write RET_MEM?0?unsignedShort 0A0", "error: incorrect length of data to write\n"},
        {"write RET_MEM?0?unsignedShort 0A0B0C", "error: incorrect length of data to write\n"},
        {"write RET_MEM?0?unsignedShort 0G00", "error: incorrect hex data\n"},
        {"write RET_MEM?0?unsignedShort 0x12", "error: incorrect hex data\n"},
        {"write RET_MEM?0?unsignedShort +1-2", "error: incorrect hex data\n"},
    };
    for (const Case& c : cases) {
        const ConsoleAnswer answer = Run(c.line);
        EXPECT_TRUE(answer.recognised) << c.line;
        EXPECT_EQ(answer.text, c.text) << c.line;
    }
    // Both bytes are still zero, so none of the refused writes reached the device.
    EXPECT_EQ(panel.Store().Find("RET_MEM")->bytes[0], 0);
    EXPECT_EQ(panel.Store().Find("RET_MEM")->bytes[1], 0);
    EXPECT_EQ(ListedTags(), 0u);
}

TEST_F(ConsoleTest, WriteFailuresAnswerWithTheLastError) {
    StartOn("Jorm");
    // On Jorm the TMP type is read-only; the console answers with the protocol's last error text.
    const ConsoleAnswer readOnly = Run("write TMP?0?int 01000000");
    EXPECT_TRUE(readOnly.recognised);
    EXPECT_EQ(readOnly.text, protocol->GetLastErrorText());
    EXPECT_EQ(readOnly.text, "writing to read_only type");
    EXPECT_EQ(Run("write NOPE?0?int 00").text, "Tag URI error: NOPE?0?int - Can't access memory type");
    EXPECT_EQ(ListedTags(), 0u);
}

TEST_F(ConsoleTest, DeleteTagsEmptiesTheListAndWritesNothing) {
    Configure("Olvar");
    ASSERT_NE(protocol->CreateTag("D1?0?int"), nullptr);
    ASSERT_NE(protocol->CreateTag("T2?0?int"), nullptr);
    // deletetags is recognised but writes no answer, and it empties the tag list made by
    // CreateTag.
    const ConsoleAnswer answer = Run("deletetags");
    EXPECT_TRUE(answer.recognised);
    EXPECT_TRUE(answer.untouched);
    EXPECT_EQ(ListedTags(), 0u);
    // Tags made afterwards still come and go normally.
    ITag* later = protocol->CreateTag("D2?0?int");
    ASSERT_NE(later, nullptr);
    protocol->DeleteTag(later);
    EXPECT_EQ(ListedTags(), 0u);
}

// Every recognised answer ends with a zero inside the buffer, however small;
// a buffer of size 0 is never written.
TEST_F(ConsoleTest, AnswersAlwaysEndInsideTheBuffer) {
    StartOn("Jorm");
    const char* lines[] = {
        "help",
        "info",
        "xml",
        "lasterror",
        "getmaxtm",
        "read TMP?0?int",
        "read",
        "write",
        "write TMP?0?int 0G",
        "write NOPE?0?int 00",
        "get_mobile_state",
        "CANSleepMode can0 1",
    };
    for (const char* line : lines) {
        // A buffer of size 0 must stay untouched for every line, even for answers that are errors.
        EXPECT_TRUE(Run(line, 0).untouched) << line;
        // Size 1 leaves room only for the zero; the other sizes cut answers at different points.
        for (std::int32_t size : {1, 2, 5, 9, 17, 40}) {
            const ConsoleAnswer answer = Run(line, size);
            EXPECT_TRUE(answer.terminated) << line << " in " << size;
        }
    }
}

TEST_F(ConsoleTest, NullOutputIsNeverWritten) {
    // A null output buffer still returns true for recognised words, while a null command line
    // returns false.
    EXPECT_TRUE(protocol->ConsoleCommand("help", nullptr, 100));
    EXPECT_TRUE(protocol->ConsoleCommand("info", nullptr, 100));
    EXPECT_FALSE(protocol->ConsoleCommand(nullptr, nullptr, 100));
}

}  // namespace
}  // namespace tavo::testing
