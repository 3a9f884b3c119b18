#include <gtest/gtest.h>

#include <cstdlib>

#include "child_process.hpp"
#include "env_file.hpp"

namespace certkeep {
namespace {

std::optional<std::string> nothingOutside(const std::string&) { return std::nullopt; }

std::vector<std::pair<std::string, std::string>> entriesOf(std::string_view text, const EnvLookup& lookup = nothingOutside) {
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
    for (const char* text : {"JUSTANAME\n", "=value\n", "1ABC=x\n", "A B=c\n", "Q=\"unterminated\n",
                             "Q='x' junk\n", "OK=1\nbroken line\n"}) {
        EXPECT_FALSE(parseEnvText(text, nothingOutside).ok()) << text;
    }
}

class EnvFileLoad : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* name : {"CERTKEEP_T_SET", "CERTKEEP_T_NEW", "CERTKEEP_T_EMPTY", "CERTKEEP_T_BAD"}) {
            unsetenv(name);
        }
    }
    testing::TempDir dir_;
};

TEST_F(EnvFileLoad, TheProcessEnvironmentWins) {
    setenv("CERTKEEP_T_SET", "outside", 1);
    setenv("CERTKEEP_T_EMPTY", "", 1);
    testing::writeFile(dir_ / ".env", "CERTKEEP_T_SET=file\nCERTKEEP_T_NEW=file\nCERTKEEP_T_EMPTY=file\n");
    loadEnvFile(dir_ / ".env");
    EXPECT_STREQ(std::getenv("CERTKEEP_T_SET"), "outside");
    EXPECT_STREQ(std::getenv("CERTKEEP_T_NEW"), "file");
    EXPECT_STREQ(std::getenv("CERTKEEP_T_EMPTY"), "");
}

TEST_F(EnvFileLoad, MissingOrMalformedFilesChangeNothing) {
    loadEnvFile(dir_ / "absent.env");
    testing::writeFile(dir_ / ".env", "CERTKEEP_T_BAD=1\nnot an entry\n");
    loadEnvFile(dir_ / ".env");
    loadEnvFile(dir_.path());  // a directory cannot be read as a file
    EXPECT_EQ(std::getenv("CERTKEEP_T_BAD"), nullptr);
}

}  // namespace
}  // namespace certkeep
