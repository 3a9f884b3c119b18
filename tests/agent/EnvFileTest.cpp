#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "AgentTest.hpp"
#include "EnvFile.hpp"
#include "platform/Process.hpp"

namespace certkeep {
namespace {

std::optional<std::string> nothingOutside(const std::string&) { return std::nullopt; }

std::vector<std::pair<std::string, std::string>> entriesOf(std::string_view text,
                                                           const EnvLookup& lookup = nothingOutside) {
    auto parsed = parseEnvText(text, lookup);
    EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error().message());
    std::vector<std::pair<std::string, std::string>> entries;
    if (parsed) {
        for (const auto& entry : *parsed) entries.emplace_back(entry.name, entry.value);
    }
    return entries;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

TEST(EnvFile, ReadsPlainLinesAndTheCommonSyntax) {
    const std::string text =
        "# server of the lab\n"
        "\n"
        "SERVER_HOST=10.1.2.3\r\n"
        "export SERVER_PORT = 8443   # the TLS port\n"
        "   INDENTED=yes\n"
        "SINGLE='a #b $SERVER_HOST \\n'\n"
        "DOUBLE=\"line\\none \\\"q\\\" \\$x ${SERVER_HOST}:$SERVER_PORT\"  # trailing\n"
        "MULTI=\"first\n"
        "second\"\n"
        "EMPTY=\n"
        "HASH=a#b\n"
        "UNKNOWN=${NOT_DEFINED_ANYWHERE}end\n";
    EXPECT_EQ(entriesOf(text), (Entries{
                                   {"SERVER_HOST", "10.1.2.3"},
                                   {"SERVER_PORT", "8443"},
                                   {"INDENTED", "yes"},
                                   {"SINGLE", "a #b $SERVER_HOST \\n"},
                                   {"DOUBLE", "line\none \"q\" $x 10.1.2.3:8443"},
                                   {"MULTI", "first\nsecond"},
                                   {"EMPTY", ""},
                                   {"HASH", "a#b"},
                                   {"UNKNOWN", "end"},
                               }));
}

TEST(EnvFile, ReferencesPreferTheProcessEnvironment) {
    const auto outside = [](const std::string& name) -> std::optional<std::string> {
        if (name == "HOST") return std::string("from-env");
        return std::nullopt;
    };
    EXPECT_EQ(entriesOf("HOST=from-file\nURL=https://$HOST/\n", outside),
              (Entries{{"HOST", "from-file"}, {"URL", "https://from-env/"}}));
}

TEST(EnvFile, RefusesMalformedText) {
    for (const char* text : {"JUSTANAME\n", "=value\n", "1ABC=x\n", "A B=c\n", "Q=\"unterminated\n", "Q='x' junk\n",
                             "OK=1\nbroken line\n"}) {
        EXPECT_FALSE(parseEnvText(text, nothingOutside).ok()) << text;
    }
}

TEST(EnvFile, ExpandedValuesAreBoundedTogether) {
    const std::string half(kMaxEnvExpandedSize / 2, 'h');
    const auto outside = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "HALF") return half;
        return std::nullopt;
    };
    const std::string limitMessage = "the values expand to more than 1048576 bytes";
    struct Case {
        std::string text;
        int refusedAtLine;  // 0: accepted
    };
    const Case cases[] = {
        {"A=$HALF\nB=${HALF}\n", 0},  {"A=$HALF\nB=${HALF}\nC=x\n", 3}, {"A=$HALF$HALF\nB=$A\n", 2},
        {"A=\"$HALF\\t$HALF\"\n", 1}, {"A=$HALF\nB=\"\n$HALF\"\n", 2},
    };
    for (const auto& c : cases) {
        const auto parsed = parseEnvText(c.text, outside);
        if (c.refusedAtLine == 0) {
            EXPECT_TRUE(parsed.ok()) << c.text.size();
            continue;
        }
        ASSERT_FALSE(parsed.ok()) << c.text.size();
        EXPECT_EQ(parsed.error().message(),
                  "malformed environment file at line " + std::to_string(c.refusedAtLine) + ": " + limitMessage);
    }
}

// A value longer than one environment string may be is taken, but a program
// started with it fails naming the environment, not the program.
TEST(EnvFile, AProgramThatAValueTooLongForTheSystemStopsNamesTheEnvironment) {
    EXPECT_EXIT(
        {
            setenv("CERTKEEP_T_LONG", std::string(200 * 1024, 'v').c_str(), 1);
            platform::Process child("true", {});
            const MaybeError failure = child.start();
            std::fputs(failure ? failure->message().c_str() : "started", stderr);
            std::_Exit(failure ? 1 : 0);
        },
        ::testing::ExitedWithCode(1),
        "fork/exec true: Argument list too long \\(the environment or the arguments are larger than the system "
        "allows: one string may hold at most 131072 bytes; look for a long value in the environment or in .env\\)");
}

class EnvFileLoad : public testing::AgentTest {
protected:
    void TearDown() override {
        for (const char* name : {"CERTKEEP_T_SET", "CERTKEEP_T_NEW", "CERTKEEP_T_EMPTY", "CERTKEEP_T_BAD",
                                 "CERTKEEP_TEST_SILENCE_LIMIT_MS"}) {
            unsetenv(name);
        }
    }
};

TEST_F(EnvFileLoad, TheProcessEnvironmentWins) {
    setenv("CERTKEEP_T_SET", "outside", 1);
    setenv("CERTKEEP_T_EMPTY", "", 1);
    testing::writeFile(work_ / ".env", "CERTKEEP_T_SET=file\nCERTKEEP_T_NEW=file\nCERTKEEP_T_EMPTY=file\n");
    loadEnvFile(work_ / ".env");
    EXPECT_STREQ(std::getenv("CERTKEEP_T_SET"), "outside");
    EXPECT_STREQ(std::getenv("CERTKEEP_T_NEW"), "file");
    EXPECT_STREQ(std::getenv("CERTKEEP_T_EMPTY"), "");
}

TEST_F(EnvFileLoad, MissingOrMalformedFilesChangeNothing) {
    loadEnvFile(work_ / "absent.env");
    testing::writeFile(work_ / ".env", "CERTKEEP_T_BAD=1\nnot an entry\n");
    loadEnvFile(work_ / ".env");
    loadEnvFile(work_.path());  // a directory cannot be read as a file
    EXPECT_EQ(std::getenv("CERTKEEP_T_BAD"), nullptr);
}

TEST_F(EnvFileLoad, TestLimitsComeOnlyFromTheProcessEnvironment) {
    testing::writeFile(work_ / ".env", "CERTKEEP_TEST_SILENCE_LIMIT_MS=1\nCERTKEEP_T_NEW=file\n");
    loadEnvFile(work_ / ".env");
    EXPECT_EQ(std::getenv("CERTKEEP_TEST_SILENCE_LIMIT_MS"), nullptr);
    EXPECT_STREQ(std::getenv("CERTKEEP_T_NEW"), "file");
}

TEST_F(EnvFileLoad, AFileFullOfEntriesLoadsWholeWithTheFirstOfTwoNamesCounting) {
    // About 100,000 entries fill the size cap; they are set in a child, so that
    // this process's environment stays small for the programs later tests start.
    std::string text = "CERTKEEP_T_SET=file\n";
    int count = 0;
    while (text.size() + 20 < kMaxEnvFileSize) text += "V" + std::to_string(count++) + "=x\n";
    text += "V0=second\n";
    testing::writeFile(work_ / ".env", text);
    EXPECT_EXIT(
        {
            setenv("CERTKEEP_T_SET", "outside", 1);
            loadEnvFile(work_ / ".env");
            const char* last = std::getenv(("V" + std::to_string(count - 1)).c_str());
            const bool whole = last != nullptr && std::string(last) == "x" && std::string(std::getenv("V0")) == "x" &&
                               std::string(std::getenv("CERTKEEP_T_SET")) == "outside";
            setenv("CERTKEEP_T_NEW", "later", 1);  // the environment still takes new variables
            std::_Exit(whole && std::string(std::getenv("CERTKEEP_T_NEW")) == "later" ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST_F(EnvFileLoad, OnlyARegularFileOfBoundedSizeIsReadAndAnythingElseAtOnceIgnored) {
    const std::string entry = "CERTKEEP_T_BAD=1\n";
    std::filesystem::create_symlink("/dev/zero", work_ / "zero.env");
    ASSERT_EQ(mkfifo((work_ / "fifo.env").c_str(), 0600), 0);
    testing::writeFile(work_ / "fits.env", entry + std::string(kMaxEnvFileSize - entry.size(), '#'));
    testing::writeFile(work_ / "large.env", entry + std::string(kMaxEnvFileSize - entry.size() + 1, '#'));
    struct Case {
        const char* file;
        int read;  // the exit status below: 1 when the entry was taken
    };
    for (const Case c : {Case{"zero.env", 0}, Case{"fifo.env", 0}, Case{"large.env", 0}, Case{"fits.env", 1}}) {
        // A reader that blocks or reads without end is stopped by the alarm.
        EXPECT_EXIT(
            {
                alarm(20);
                loadEnvFile(work_ / c.file);
                std::_Exit(std::getenv("CERTKEEP_T_BAD") != nullptr ? 1 : 0);
            },
            ::testing::ExitedWithCode(c.read), "")
            << c.file;
    }
}

}  // namespace
}  // namespace certkeep
