/*
 * Tests the text helpers behind the agent's messages. quoteText escapes a string inside double
 * quotes, and formatMessage fills printf-like verbs from a list of mixed operands. makeError
 * formats its message the same way and keeps a %w operand as its cause. joinOperands, the log
 * functions and printResult join operands with single spaces. Log lines go to standard error with
 * a date and time prefix, results go to standard output, and fatalf ends the process with status
 * one.
 */
#include <gtest/gtest.h>

#include <regex>

#include "Format.hpp"
#include "Log.hpp"

namespace certkeep {
namespace {

TEST(QuoteText, EscapesLikeTheQuotedVerb) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
        {"a\nb\tc\r", "\"a\\nb\\tc\\r\""},
        {std::string("\x01\x7f", 2), "\"\\x01\\x7f\""},
        {"gr\xc3\xbc\xc3\x9f", "\"gr\xc3\xbc\xc3\x9f\""},  // printable UTF-8 stays
        {"\xff", "\"\\xff\""},                             // invalid UTF-8 byte
        {"\xc2\x85", "\"\\u0085\""},                       // non-printable code point
    };
    for (const auto& c : cases) EXPECT_EQ(quoteText(c.text), c.quoted) << c.text;
}

TEST(FormatMessage, RendersEachVerb) {
    const Error failure("open a.csr: No such file or directory");
    // %v prints an Error by its message and a bool as true or false, and %q quotes as quoteText
    // does. Braced prints in braces and ByteList as decimal byte values in brackets. A verb left
    // without an operand renders as %!v(MISSING); a type mismatch renders as %!d(type=value)
    // instead of failing.
    EXPECT_EQ(formatMessage("Failed to read CSR file: %v", {failure}),
              "Failed to read CSR file: open a.csr: No such file or directory");
    EXPECT_EQ(formatMessage("Skipping certificate %d: invalid PEM", {3}), "Skipping certificate 3: invalid PEM");
    EXPECT_EQ(formatMessage("%s=%v=%v", {"x", 42, true}), "x=42=true");
    EXPECT_EQ(formatMessage("invalid boolean value %q for -%s: %v", {"y\"es", "saveAppCerts", Error("parse error")}),
              "invalid boolean value \"y\\\"es\" for -saveAppCerts: parse error");
    EXPECT_EQ(formatMessage("100%% %v", {Braced{{"revoked"}}}), "100% {revoked}");
    EXPECT_EQ(formatMessage("%v", {ByteList{"-\n"}}), "[45 10]");
    EXPECT_EQ(formatMessage("%v %v", {"one"}), "one %!v(MISSING)");
    EXPECT_EQ(formatMessage("%d", {"text"}), "%!d(string=text)");
}

TEST(MakeError, KeepsTheWrappedErrorAsCause) {
    const Error transport("connection refused");
    // %w puts the wrapped error's text in the message and makes cause() point to that error, even
    // when other verbs follow. %v on an Error leaves cause() null.
    const Error wrapped = makeError("failed to call GetCerts: %w", {transport});
    EXPECT_EQ(wrapped.message(), "failed to call GetCerts: connection refused");
    ASSERT_NE(wrapped.cause(), nullptr);
    EXPECT_EQ(wrapped.cause()->message(), "connection refused");

    const Error decoding("bad json");
    const Error second = makeError("failed to parse GetCerts response: %w: %s", {decoding, "oops"});
    ASSERT_NE(second.cause(), nullptr);
    EXPECT_EQ(second.cause()->message(), "bad json");
    EXPECT_EQ(makeError("plain %v", {decoding}).cause(), nullptr);
}

TEST(JoinOperands, PutsOneSpaceBetweenOperandsEvenAfterATrailingBlank) {
    // Operands are joined with exactly one space and no trimming. Text that already ends in a
    // blank therefore yields two spaces, and an empty first operand still leads with a space.
    EXPECT_EQ(joinOperands({"Check certificate ", "/etc/app_cert.pem"}), "Check certificate  /etc/app_cert.pem");
    EXPECT_EQ(joinOperands({"Ping OK", "10.0.0.1"}), "Ping OK 10.0.0.1");
    EXPECT_EQ(joinOperands({"", 5}), " 5");
}

TEST(Logging, PrefixesLocalDateAndTimeAndEndsEachLine) {
    ::testing::internal::CaptureStderr();
    logLine("first");
    logLine("second\n");
    logPrintln({"Common Name:", "panel-0001"});
    const std::string written = ::testing::internal::GetCapturedStderr();
    // Each line starts with YYYY/MM/DD HH:MM:SS. A message that already ends in a newline gets no
    // second one.
    const std::regex expected(
        "\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} first\n"
        "\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} second\n"
        "\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} Common Name: panel-0001\n");
    EXPECT_TRUE(std::regex_match(written, expected)) << written;
}

TEST(Logging, ResultsGoToStandardOutputAsOneLine) {
    ::testing::internal::CaptureStdout();
    printResult({"Auth Device Response:", "ok"});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Auth Device Response: ok\n");
}

TEST(LoggingDeathTest, FatalLogsAndExitsWithStatusOne) {
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test binary. The
    // last argument is matched against what the child wrote to stderr.
    EXPECT_EXIT(fatalf("Failed to read CSR file: %v", {Error("boom")}), ::testing::ExitedWithCode(1),
                "Failed to read CSR file: boom");
}

}  // namespace
}  // namespace certkeep
