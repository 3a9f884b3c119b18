// tavo-host's typed values: get and set decode and encode by the tag's data
// type; the plug-in's own read shows the bytes that reached the panel.
#include <gtest/gtest.h>

#include "HostProcess.h"

namespace tavo::testing {
namespace {

// The retentive memory of a Gostel panel takes every data type.
const std::vector<std::string> kGostel = {"--model", "Gostel"};

TEST(TavoHostValues, EachKindOfDataTypeRoundTrips) {
    struct Case {
        std::string type;
        std::string typed;  // what the engineer types
        std::string shown;  // what get shows
        std::string raw;    // the host bytes, as the plug-in's read shows them
    };
    // The raw bytes are little-endian. For example, short 0x1234 is 4660 and is stored as 34 12,
    // giving "3412"; int -2 gives "feffffff". A string shorter than its size is padded with zero
    // bytes, so "ab\tc" in string-6 becomes 61 62 09 63 00 00. A typed string may lack its quotes,
    // but get always shows it quoted and escaped.
    const Case cases[] = {
        {"boolean", "true", "true", "01"},
        {"byte", "-5", "-5", "fb"},
        {"short", "0x1234", "4660", "3412"},
        {"short", "0xffff", "-1", "ffff"},  // hex gives the bits
        {"int", "-2", "-2", "feffffff"},
        {"unsignedByte", "255", "255", "ff"},
        {"unsignedShort", "+65535", "65535", "ffff"},
        {"unsignedInt", "4294967295", "4294967295", "ffffffff"},
        {"uint64", "18446744073709551615", "18446744073709551615", "ffffffffffffffff"},
        {"int64", "-9223372036854775808", "-9223372036854775808", "0000000000000080"},
        {"float", "1.5", "1.5", "0000c03f"},
        {"double", "-0.25", "-0.25", "000000000000d0bf"},
        {"string-6", R"("ab\tc")", R"("ab\tc")", "616209630000"},
        {"string-4", R"(q"\x01\\)", R"("q\"\x01\\")", "7122015c"},
        {"binary-3", "0a0B0c", "0a0b0c", "0a0b0c"},
        {"time", "1970-01-01T00:00:01.5+01:00", "1970-01-01T00:00:01.500+01:00", "5c17c9ffffffffff3c00"},
        {"time", "2026-06-09", "2026-06-09T00:00:00.000Z", "00ccada99e0100000000"},
        {"int-3", "1, -2,0x3", "1, -2, 3", "01000000feffffff03000000"},
        {"boolean-3", "[1, false, TRUE]", "true, false, true", "010001"},
        {"float-2", "0.1,-1e3", "0.1, -1000", "cdcccc3d00007ac4"},
    };
    // One run for all: each case writes, reads typed and reads raw.
    std::vector<std::string> lines;
    for (const Case& c : cases) {
        // A URI reads memory type, index and data type. Every case writes at index 0, so each set
        // overwrites the bytes of the case before it, and the read right after shows only this
        // case's bytes.
        const std::string uri = "RET_MEM?0?" + c.type;
        lines.insert(lines.end(), {"set " + uri + " " + c.typed, "get " + uri, "read " + uri});
    }
    // All the cases share one host process, so a case that leaves the host in a bad state shows up
    // in the cases after it.
    const HostRun run = RunHost(WithCommands(kGostel, lines));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> out = OutputLines(run.out);
    // This assert stops the test before the loop below can index past the end of out when a
    // command answered with no line or with several lines.
    ASSERT_EQ(out.size(), 3 * std::size(cases)) << run.out;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // A set answers with the value decoded back from what was stored, so it matches get and
        // not the text as typed. For example, "0xffff" as a short answers "written -1".
        EXPECT_EQ(out[3 * i], "written " + c.shown) << c.type << " " << c.typed;
        EXPECT_EQ(out[3 * i + 1], c.shown) << c.type << " " << c.typed;
        EXPECT_EQ(out[3 * i + 2], c.raw) << c.type << " " << c.typed;
    }
}

// Each refused set must give one error line and leave the memory untouched. The plug-in's raw read
// proves the second part.
TEST(TavoHostValues, ARefusedValueSaysWhyAndWritesNothing) {
    struct Case {
        std::string type;
        std::string typed;
        std::string reason;
    };
    // Each reason quotes the offending text and the range of the type. In a list, the failing
    // element is counted from 1, so "256" in unsignedByte-2 is "value 2".
    const Case cases[] = {
        {"int", "3000000000", R"("3000000000" does not fit int (-2147483648 to 2147483647))"},
        {"unsignedByte", "-1", R"("-1" does not fit unsignedByte (0 to 255))"},
        {"short", "0x10000", R"("0x10000" does not fit short (-32768 to 32767))"},
        {"int", "12abc", R"("12abc" is not an integer)"},
        {"float", "1e39", R"("1e39" does not fit float (magnitude up to 3.4028235e+38))"},
        {"double", "one", R"("one" is not a number)"},
        {"boolean", "maybe", R"("maybe" is not true, false, 1 or 0)"},
        {"string-4", "\"toolong\"", "the text has 7 bytes; string-4 holds 4"},
        {"string-4", "\"open", "text lacks its closing quote"},
        {"string-4", R"(a\q)", R"(unknown escape \q (known: \n \r \t \0 \\ \" \xHH))"},
        {"binary-2", "0a0", "binary-2 takes 4 hex digits"},
        {"time", "2026-02-30", R"("2026-02-30" is not a date such as 2026-06-09T14:35:12.250+02:00)"},
        {"int-3", "1,2", "int-3 takes 3 values separated by commas, not 2"},
        {"unsignedByte-2", "1,256", R"(value 2: "256" does not fit unsignedByte (0 to 255))"},
    };
    // One run for all: after each refusal the memory still holds zeros.
    std::vector<std::string> lines;
    // The four bytes at index 0 are read as unsignedInt after every refusal. Since every earlier
    // set was refused too, they must still be zero.
    for (const Case& c : cases) {
        lines.insert(lines.end(), {"set RET_MEM?0?" + c.type + " " + c.typed, "read RET_MEM?0?unsignedInt"});
    }
    const HostRun run = RunHost(WithCommands(kGostel, lines));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    const std::vector<std::string> out = OutputLines(run.out);
    ASSERT_EQ(out.size(), 2 * std::size(cases)) << run.out;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Each refusal from the host's own parsing ends with "; nothing written", which sets it
        // apart from the plug-in's refusals shown in the next test.
        EXPECT_EQ(out[2 * i], "error: " + cases[i].reason + "; nothing written")
            << cases[i].type << " " << cases[i].typed;
        EXPECT_EQ(out[2 * i + 1], "00000000") << cases[i].type << " " << cases[i].typed;
    }
}

// On Jorm, NOPE is no memory type, so it gets the plug-in's URI error plus a host hint. TMP is
// read-only: its set is refused, yet its get gives 24. An extra word after get, or a set with no
// value, only prints the usage. None of these lines changes the exit status.
TEST(TavoHostValues, TheProtocolsRefusalsAreShownAsItGivesThem) {
    const HostRun run = RunHost(WithCommands({"--model", "Jorm"}, {"get NOPE?0?int", "set TMP?0?int 1", "get TMP?0?int",
                                                                   "get TMP?0?int extra", "set TMP?0?int"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out,
              "error: Tag URI error: NOPE?0?int - Can't access memory type\n"
              "hint: no model family has a memory type NOPE; types lists those of Jorm\n"
              "error: writing to read_only type\n"
              "24\n"
              "error: usage: get uri\n"
              "error: usage: set uri value\n");
}

// The value after a string URI keeps the blanks inside its quotes, while blanks around it are
// dropped. A modifier list holding a blank stays part of the URI. The raw fffd differs from the
// 0201 that a plain short of 258 would store.
TEST(TavoHostValues, TextsKeepTheirBlanksAndModifierListsStayInTheUri) {
    const HostRun run =
        RunHost(WithCommands(kGostel, {R"(set RET_MEM?0?string-8   "a  b "  )", "get RET_MEM?0?string-8",
                                       "set RET_MEM?8?short(swap2, neg) 0x0102", "read RET_MEM?8?short"}));
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "written \"a  b \"\n\"a  b \"\nwritten 258\nfffd\n");
}

// The plug-in's own help comes first and starts the output. The host's commands follow the "Host
// commands:" heading.
TEST(TavoHostValues, HelpListsThePluginsCommandsThenTheHosts) {
    const HostRun run = RunHost({"-c", "help"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out.rfind("help - displays this message\n", 0), 0u) << run.out;
    const std::size_t plugin = run.out.find("getid - get the server ID\n");
    const std::size_t host = run.out.find("\nHost commands:\n");
    ASSERT_NE(plugin, std::string::npos) << run.out;
    ASSERT_NE(host, std::string::npos) << run.out;
    EXPECT_LT(plugin, host);
    // The search starts at the heading, so these entries must appear in the host's part.
    for (const char* line : {"get uri - ", "set uri value - ", "quit - "}) {
        EXPECT_NE(run.out.find(line, host), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tavo::testing
