/*
 * Checks the command-line layer from start to finish. parse() builds a fresh FlagSet named
 * certkeep, binds every flag to a CommandLine through defineFlags, and records the outcome, the
 * text written to the diagnostic stream and the words left after parsing. The table tests then fix
 * four things: which spellings set a flag, which inputs are rejected with a message followed by
 * the usage text, the help listing, and how chooseCommand turns the parsed values into a Command
 * variant whose index names the chosen action. Each parse starts from value-initialized values, so
 * any flag not given reads as empty text or false.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "CommandLine.hpp"
#include "Flags.hpp"

namespace certkeep {
namespace {

// Everything one parse leaves behind, kept together so a table row can check values, outcome,
// messages and leftover words at once.
struct Parsed {
    FlagSet::Outcome outcome;
    CommandLine values;
    std::string diagnostics;
    std::vector<std::string> remaining;
};

// Builds a new FlagSet on each call, so no value or leftover word carries from one case to the
// next. defineFlags must run before flags.parse so that the flags exist and write into
// parsed.values.
Parsed parse(const std::vector<std::string>& args) {
    Parsed parsed{};
    FlagSet flags("certkeep");
    defineFlags(flags, parsed.values);
    // Diagnostics are captured in a string stream so the tests can compare the exact text written.
    std::ostringstream diagnostics;
    parsed.outcome = flags.parse(args, diagnostics);
    parsed.diagnostics = diagnostics.str();
    // remaining() is read only after parse, because it holds the words at which parsing stopped.
    parsed.remaining = flags.remaining();
    return parsed;
}

TEST(FlagParser, AcceptsEveryWayOfWritingAFlag) {
    struct Case {
        std::vector<std::string> args;
        std::string auth;
        bool save;
        std::vector<std::string> remaining;
    };
    // One or two dashes are equivalent, and '=' splits only at its first occurrence, so --auth=a=b
    // gives a=b. Parsing stops at the first non-flag word or at a lone '-', and keeps both in the
    // leftover words. After '--' it also stops, but the '--' itself is dropped.
    const Case cases[] = {
        {{"-auth", "dev.crt"}, "dev.crt", false, {}},
        {{"--auth", "dev.crt"}, "dev.crt", false, {}},
        {{"-auth=dev.crt"}, "dev.crt", false, {}},
        {{"--auth=a=b"}, "a=b", false, {}},
        {{"-auth", "-saveAppCerts"}, "-saveAppCerts", false, {}},  // a text flag takes the next word
        {{"-auth="}, "", false, {}},
        {{"-auth", "x", "-auth", "y"}, "y", false, {}},  // last value wins
        {{"-saveAppCerts"}, "", true, {}},
        {{"--saveAppCerts=true"}, "", true, {}},
        {{"-saveAppCerts", "-saveAppCerts=false"}, "", false, {}},
        {{"-saveAppCerts", "false"}, "", true, {"false"}},  // a separate word is not the switch's value
        {{"file", "-auth", "x"}, "", false, {"file", "-auth", "x"}},
        {{"-auth", "x", "--", "-saveAppCerts"}, "x", false, {"-saveAppCerts"}},
        {{"-", "-auth", "x"}, "", false, {"-", "-auth", "x"}},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.args);
        // ASSERT stops the whole test at the first row that fails to parse, since its values would
        // be meaningless. The first argument labels which row it was.
        ASSERT_EQ(parsed.outcome, FlagSet::Outcome::Parsed) << c.args.front();
        EXPECT_EQ(parsed.values.auth, c.auth) << c.args.front();
        EXPECT_EQ(parsed.values.saveAppCerts, c.save) << c.args.front();
        EXPECT_EQ(parsed.remaining, c.remaining) << c.args.front();
        // A successful parse writes nothing to the diagnostic stream, not even the usage text.
        EXPECT_EQ(parsed.diagnostics, "");
    }
}

TEST(FlagParser, ReportsErrorsWithTheirOperandsFollowedByUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Most messages echo the operand as written. An undefined flag given with a value is reported
    // with a single dash and its name alone, so --nosuch=1 becomes -nosuch. A switch given '='
    // must carry a boolean word, so an empty value after '=' is refused rather than read as false.
    const Case cases[] = {
        {{"-x"}, "flag provided but not defined: -x"},
        {{"--nosuch=1"}, "flag provided but not defined: -nosuch"},
        {{"-auth"}, "flag needs an argument: -auth"},
        {{"---auth"}, "bad flag syntax: ---auth"},
        {{"-=x"}, "bad flag syntax: -=x"},
        {{"-saveAppCerts=maybe"}, "invalid boolean value \"maybe\" for -saveAppCerts: parse error"},
        {{"-saveAppCerts="}, "invalid boolean value \"\" for -saveAppCerts: parse error"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.args);
        EXPECT_EQ(parsed.outcome, FlagSet::Outcome::Invalid) << c.message;
        // rfind(prefix, 0) == 0 is a starts-with check. The error line must come first, followed
        // directly by the usage header; the flag listing after it is not compared here.
        EXPECT_EQ(parsed.diagnostics.rfind(c.message + "\nUsage of certkeep:\n", 0), 0u) << parsed.diagnostics;
    }
}

TEST(FlagParser, HelpShowsTheUsageSummaryInAlphabeticalOrder) {
    // Help is honoured in all four spellings, even after a valid flag, and the output is the usage
    // alone with no error line. Flags are sorted by name, so engine precedes enroll and idevid
    // precedes idevidKey. Text flags show the type word string; the switch shows none.
    for (const std::string help : {"-h", "--h", "-help", "--help"}) {
        const Parsed parsed = parse({"-auth", "x", help});
        EXPECT_EQ(parsed.outcome, FlagSet::Outcome::HelpRequested) << help;
        EXPECT_EQ(parsed.diagnostics,
                  "Usage of certkeep:\n"
                  "  -auth string\n"
                  "    \tAuthenticate the given idevid.crt with the server using the common name as device name\n"
                  "  -engine string\n"
                  "    \tThe openssl engine to use for the enrollment\n"
                  "  -enroll string\n"
                  "    \tEnroll certificate from the CSR file\n"
                  "  -genIdevId string\n"
                  "    \tGenerate IDevId certificate from the CSR file\n"
                  "  -gwip string\n"
                  "    \tIP address of quon\n"
                  "  -idevid string\n"
                  "    \tThe idevid.crt file to use for authenticating enroll requests\n"
                  "  -idevidKey string\n"
                  "    \tThe private key of idevid.crt file to use to establish tls connection with the server for "
                  "enrollment\n"
                  "  -monitoredCerts string\n"
                  "    \tThe command separated list of certificates to monitor for validity\n"
                  "  -saveAppCerts\n"
                  "    \tapp_cert.pem\n"
                  "  -stunnel string\n"
                  "    \tThe config file of stunnel to start\n");
    }
}

TEST(CommandChoice, FirstMatchingRuleWins) {
    struct Case {
        std::vector<std::string> args;
        std::size_t expected;  // index into Command
    };
    // Positions of the Command variant's alternatives, compared against
    // chooseCommand(...).index().
    constexpr std::size_t kNone = 0, kGen = 1, kEnroll = 2, kEngine = 3, kAuth = 4, kSave = 5, kDaemon = 6;
    // Rows show precedence. genIdevId wins over auth. enroll with idevid but no idevidKey gives
    // none, unless auth is present, which then selects auth. With idevidKey, a non-empty engine
    // selects the engine path, while -engine= counts as not given, as does -genIdevId=.
    // saveAppCerts outranks the daemon, which needs both monitoredCerts and stunnel.
    const Case cases[] = {
        {{}, kNone},
        {{"-genIdevId", "a.csr", "-auth", "dev.crt"}, kGen},
        {{"-enroll", "a.csr", "-idevid", "dev.crt"}, kNone},
        {{"-enroll", "a.csr", "-idevid", "dev.crt", "-auth", "dev.crt"}, kAuth},
        {{"-enroll", "a.csr", "-idevid", "dev.crt", "-idevidKey", "dev.key", "-engine", "e"}, kEngine},
        {{"-enroll", "a.csr", "-idevid", "dev.crt", "-idevidKey", "dev.key"}, kEnroll},
        {{"-enroll", "a.csr", "-idevid", "dev.crt", "-idevidKey", "dev.key", "-engine="}, kEnroll},
        {{"-genIdevId=", "-saveAppCerts"}, kSave},
        {{"-monitoredCerts", "a.pem,b.pem"}, kNone},
        {{"-stunnel", "s.conf"}, kNone},
        {{"-monitoredCerts", "a.pem", "-stunnel", "s.conf", "-saveAppCerts"}, kSave},
        {{"-monitoredCerts", "a.pem", "-stunnel", "s.conf"}, kDaemon},
    };
    for (const auto& c : cases) {
        const Parsed parsed = parse(c.args);
        // PrintToString labels a failing row with its whole argument list.
        EXPECT_EQ(chooseCommand(parsed.values).index(), c.expected) << ::testing::PrintToString(c.args);
    }
}

TEST(CommandChoice, DaemonGetsTheListAsWrittenWithGatewayAddress) {
    // The list is split on commas only. Spaces are kept and the empty item between two commas
    // stays, so four entries come back.
    const Parsed parsed = parse({"-monitoredCerts", "a.pem, b.pem,,c.pem", "-stunnel", "s.conf", "-gwip", "10.0.0.9"});
    const Command command = chooseCommand(parsed.values);
    // get_if yields null unless the daemon alternative was chosen, which the ASSERT checks before
    // any dereference.
    const auto* daemon = std::get_if<DaemonCommand>(&command);
    ASSERT_NE(daemon, nullptr);
    EXPECT_EQ(daemon->monitoredCerts, (std::vector<std::string>{"a.pem", " b.pem", "", "c.pem"}));
    EXPECT_EQ(daemon->stunnel, "s.conf");
    EXPECT_EQ(daemon->gwip, "10.0.0.9");
}

}  // namespace
}  // namespace certkeep
