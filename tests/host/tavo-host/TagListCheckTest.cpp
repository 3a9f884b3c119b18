// tavo-host check: a list of tag specifications made into tags through the
// plug-in, with its errors and the host's warnings about text the runtime
// silently drops or reinterprets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HostProcess.h"

namespace tavo::testing {
namespace {

// One input line and what check prints for it, each error or warning followed by its hint; an
// empty list means the line passes silently.
struct Expected {
    std::string specification;
    std::vector<std::string> messages;  // "error: ..." and "warning: ...", in order
};

// Checked as one list against Gostel, whose RET_MEM has indexes 0 to 16383. A leading 0 reads as
// octal: "010" is 8, "0180" stops at the 8 and gives 1 with two warnings, and "09" gives 0 with
// the 9 left over. Blanks, empty or unknown modifiers, text after the list and an empty data type
// are warnings. A line may get both an error and a warning, as "string-" does.
const Expected kGostelList[] = {
    {"RET_MEM?10.7?boolean", {}},
    {"RET_MEM? 0x10 ?unsignedShort(swap2, neg)",
     {"warning: blanks around the address field \" 0x10 \" are ignored",
      "hint: delete the blanks: other tools may keep them",
      "warning: modifier \"neg\" cannot apply to unsignedShort: every conversion of the tag fails",
      "hint: neg applies to signed integers and floats"}},
    {"RET_MEM?09?byte",
     {"warning: the index \"09\" is read as 0; \"9\" after the number is ignored",
      "hint: the number ends at the first character that is not a digit: write the index in decimal digits, or 0x "
      "and hex digits alone"}},
    {"RET_MEM?010?byte",
     {"warning: the index \"010\" starts with 0 and is read as octal: 8",
      "hint: write 10 for the decimal number, or 8 for the one it is read as"}},
    {"RET_MEM?x?int",
     {"warning: the index \"x\" has no digits and counts as 0",
      "hint: write the index in decimal digits, or 0x and hex digits"}},
    {"RET_MEM?1.x?boolean",
     {"warning: the subindex \"x\" has no digits and counts as 0",
      "hint: write the subindex in decimal digits, or 0x and hex digits"}},
    {"RET_MEM?0?string-1e9",
     {"warning: the count \"1e9\" is read as 1; \"e9\" after the number is ignored",
      "hint: the number ends at the first character that is not a digit: write the count in decimal digits alone"}},
    {"RET_MEM?5?int()x",
     {"warning: an empty modifier: every conversion of the tag fails",
      "hint: drop the extra comma: modifiers are separated by one comma, as in int(swap2, neg)",
      "warning: \"x\" after the modifier list is ignored", "hint: the data type ends with the modifier list's )"}},
    {"RET_MEM?5?int(foo)",
     {"warning: unknown modifier \"foo\": every conversion of the tag fails",
      "hint: the modifiers are swapnibble, swap2, swap4, swap8, bcd, neg, inv"}},
    {"RET_MEM?5?int(swap4,)",
     {"warning: an empty modifier: every conversion of the tag fails",
      "hint: drop the extra comma: modifiers are separated by one comma, as in int(swap2, neg)"}},
    {"RET_MEM?5?", {"warning: the empty data type stands for unsignedByte", "hint: write unsignedByte to say so"}},
    {" RET_MEM\t?5?int",
     {"warning: blanks around the memType field \" RET_MEM\t\" are ignored",
      "hint: delete the blanks: other tools may keep them"}},
    {"RET_MEM?16384?byte",
     {"error: Tag URI error: RET_MEM?16384?byte - Index out of range",
      "hint: RET_MEM has the indexes 0 to 16383, and a value must end by the last; an index with a leading 0 is "
      "octal, with 0x hex"}},
    {"RET_MEM?0.1?byte",
     {"error: Tag URI error: RET_MEM?0.1?byte - Subindex invalid",
      "hint: RET_MEM's items are unsignedByte (1 byte each): a boolean's subindex is a bit from 0 to 7, another "
      "type's an element within the item"}},
    {"RET_MEM?0?int(swap2",
     {"error: Tag URI error: RET_MEM?0?int(swap2 - int(swap2: data type unknown",
      "hint: a modifier list ends with ), as in int(swap2, neg)"}},
    {"D1?0?int",
     {"error: Tag URI error: D1?0?int - Can't access memory type",
      "hint: D1 is a memory type of Olvar, Brenit, Casmo, Dulf, Fendra, not of Gostel; types lists those of Gostel, "
      "model NAME switches"}},
    {"RET_MEM?0",
     {"error: Tag URI error: RET_MEM?0 - there must be 3 tag specification fields",
      "hint: a specification is memType?index[.subindex]?datatype, as in RET_MEM?0?unsignedByte"}},
    {"RET_MEM?0?string-",
     {"error: Tag URI error: RET_MEM?0?string- - string-: data type unknown",
      "hint: string- takes a count from 1 to 16384 (the largest memory holds 16384 of its elements)",
      "warning: the count \"\" has no digits and counts as 0", "hint: write the count in decimal digits"}},
    {"RET_MEM?0180?byte",
     {"warning: the index \"0180\" starts with 0 and is read as octal: 1",
      "hint: write 180 for the decimal number, or 1 for the one it is read as",
      "warning: the index \"0180\" is read as 1; \"80\" after the number is ignored",
      "hint: the number ends at the first character that is not a digit: write the index in decimal digits, or 0x "
      "and hex digits alone"}},
};

// Builds the list and the expected report together, so line numbers and totals follow the table
// whatever it holds.
TEST(TavoHostCheck, EachSpecificationGetsThePluginsErrorAndTheHostsWarnings) {
    std::string list;
    std::string expected;
    std::size_t errors = 0;
    std::size_t warnings = 0;
    std::size_t line = 0;
    for (const Expected& e : kGostelList) {
        list += e.specification + "\n";
        ++line;
        for (const std::string& message : e.messages) {
            // The argument "-" makes check read standard input, which its messages name stdin.
            expected += "stdin:" + std::to_string(line) + ": " + message + "\n";
            // Hints count as neither errors nor warnings. Over the table this gives 6 errors and
            // 16 warnings from 19 specifications.
            errors += message.starts_with("error:") ? 1 : 0;
            warnings += message.starts_with("warning:") ? 1 : 0;
        }
        if (line == 3) {
            list += "\n";  // blank lines are skipped, and counted
            ++line;
        }
    }
    const HostRun run = RunHost({"check", "--model", "Gostel", "-"}, list);
    // Any error makes the status 1.
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    // The summary counts specifications, 19, not input lines, 20, because the blank line is
    // skipped.
    EXPECT_EQ(run.out, expected + "stdin: " + std::to_string(std::size(kGostelList)) + " specifications checked, " +
                           std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings\n");
}

TEST(TavoHostCheck, ExitStatusJsonAndCsvColumns) {
    // Both lines are valid on the default model, and the report names the file instead of stdin.
    const ScratchFile clean("T2?0?int\nD1?0?int\n");
    const HostRun fine = RunHost({"check", clean.Path()});
    EXPECT_EQ(fine.exitStatus, 0) << fine.err;
    EXPECT_EQ(fine.out, clean.Path() + ": 2 specifications checked, 0 errors, 0 warnings\n");

    // The CR before the line feed is not taken into the specification. The only message is about
    // the octal index "00", which is still 0.
    const ScratchFile warned("T2?00?int\r\n");  // a CR LF list
    EXPECT_EQ(RunHost({"check", warned.Path()}).exitStatus, 0);
    // Warnings alone keep the status at 0; --strict turns them into status 2.
    const HostRun strict = RunHost({"check", "--strict", warned.Path()});
    EXPECT_EQ(strict.exitStatus, 2);
    EXPECT_EQ(strict.out, warned.Path() + ":1: warning: the index \"00\" starts with 0 and is read as octal: 0\n" +
                              warned.Path() + ":1: hint: write 0: a leading 0 makes a number octal\n" + warned.Path() +
                              ": 1 specification checked, 0 errors, 1 warning\n");

    // Row 1 has a quoted field with a comma and a blank, which is kept whole. In row 2 the doubled
    // quote becomes one quote, giving the data type "int. Row 3 has no second column.
    const std::string csv =
        "tag,\"T2?0?int(swap2, neg)\",x\n"
        "t3,\"T2?0?\"\"int\",x\n"
        "short\n";
    // --column 2 takes each row's second field, and --json prints one report object instead of
    // lines.
    const HostRun json = RunHost({"check", "--column", "2", "--json", "-"}, csv);
    EXPECT_EQ(json.exitStatus, 1);
    const nlohmann::json report = nlohmann::json::parse(json.out);
    // The bad data type and the missing column are the two errors; the modifiers of row 1 pass.
    EXPECT_EQ(report["summary"], (nlohmann::json{{"checked", 3}, {"errors", 2}, {"warnings", 0}}));
    ASSERT_EQ(report["specifications"].size(), 3u);
    // A passing specification has an empty warnings array and no error object.
    EXPECT_EQ(report["specifications"][0], (nlohmann::json{{"line", 1},
                                                           {"specification", "T2?0?int(swap2, neg)"},
                                                           {"ok", true},
                                                           {"warnings", nlohmann::json::array()}}));
    EXPECT_EQ(report["specifications"][1]["error"]["text"], "Tag URI error: T2?0?\"int - \"int: data type unknown");
    // A row without the column is an error of that row, not a Tag URI error.
    EXPECT_EQ(report["specifications"][2]["error"]["text"], "no column 2");

    struct Usage {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Wrong arguments stop check with status 2 and a message that starts with the command's name.
    const Usage usages[] = {
        {{"check"}, "name the file of specifications, or - for standard input"},
        {{"check", "--column", "0", "-"}, "--column takes a column number from 1"},
        {{"check", "--model", "Nope", "-"}, "unknown model family: Nope (see --models)"},
        {{"check", "--fast", "-"}, "unknown option --fast"},
    };
    for (const Usage& u : usages) {
        const HostRun run = RunHost(u.arguments);
        EXPECT_EQ(run.exitStatus, 2) << u.message;
        EXPECT_EQ(run.err.rfind("tavo-host check: " + u.message + "\n", 0), 0u) << run.err;
    }
    // A folder passes as a name but fails to read, so the status is 1 with the system's reason.
    const HostRun folder = RunHost({"check", "/"});
    EXPECT_EQ(folder.exitStatus, 1);
    EXPECT_EQ(folder.err, "tavo-host check: cannot read /: Is a directory\n");
}

// Every error and warning of a line, with its hint, in the order printed.
std::vector<std::string> MessagesOf(const std::string& specification, const std::string& model = "Dulf") {
    // Each specification runs alone, against Dulf unless another model is named. Keeping only the
    // stdin:1 lines drops the summary, so a list compares exactly, order included.
    const HostRun run = RunHost({"check", "--model", model, "-"}, specification + "\n");
    std::vector<std::string> messages;
    for (const std::string& line : OutputLines(run.out)) {
        if (line.starts_with("stdin:1: ")) {
            messages.push_back(line.substr(std::string("stdin:1: ").size()));
        }
    }
    return messages;
}

// The rules behind the warnings: neg needs a signed integer or a float, inv a boolean or an
// unsigned integer, bcd an element of 1 to 4 bytes, and swapN a value whose size is a multiple of
// N. So swap8 fails on a 4-byte int but passes on string-8, and swap2 fails on the 3 bytes of
// string-3. Modifier names are exact-case, so Neg is unknown.
TEST(TavoHostCheck, ModifiersThatCanNeverApplyAreWarnedByTheLoadedPluginsOwnConversion) {
    const Expected cases[] = {
        {"W1?0?unsignedByte(neg)",
         {"warning: modifier \"neg\" cannot apply to unsignedByte: every conversion of the tag fails",
          "hint: neg applies to signed integers and floats"}},
        {"D1?0?int(inv)",
         {"warning: modifier \"inv\" cannot apply to int: every conversion of the tag fails",
          "hint: inv applies to booleans and unsigned integers"}},
        {"T1?0?uint64(bcd)",
         {"warning: modifier \"bcd\" cannot apply to uint64: every conversion of the tag fails",
          "hint: bcd applies to elements of 1 to 4 bytes; an element of uint64 has 8 bytes"}},
        {"D1?0?int(swap8)",
         {"warning: modifier \"swap8\" cannot apply to int: every conversion of the tag fails",
          "hint: swap8 applies to values of a multiple of 8 bytes; a value of int has 4 bytes"}},
        {"D1?0?int(swap2, neg, swap4, bcd, swapnibble)", {}},
        {"T1?0?uint64(swap8, inv)", {}},
        {"N5?0?string-8(swap8,bcd)", {}},
        {"N5?0?string-3(swap2)",
         {"warning: modifier \"swap2\" cannot apply to string-3: every conversion of the tag fails",
          "hint: swap2 applies to values of a multiple of 2 bytes; a value of string-3 has 3 bytes"}},
        {"D1?0?int(Neg)",
         {"warning: unknown modifier \"Neg\": every conversion of the tag fails",
          "hint: did you mean neg? the modifiers are swapnibble, swap2, swap4, swap8, bcd, neg, inv"}},
    };
    for (const Expected& c : cases) {
        EXPECT_EQ(MessagesOf(c.specification), c.messages) << c.specification;
    }
}

// Close names get a "did you mean" hint, whether they differ by case (d1, Int, String-16) or by an
// extra 0 (D01). A count out of range names the bound 16384, and a bad index names the type's
// range, 0 to 0 for D1.
TEST(TavoHostCheck, ErrorsCarryHintsWithTheNameMeantAndTheLargestCount) {
    const Expected cases[] = {
        {"d1?0?int",
         {"error: Tag URI error: d1?0?int - Can't access memory type",
          "hint: did you mean D1? memory types are named with exact case; types lists those of Dulf"}},
        {"D01?0?int",
         {"error: Tag URI error: D01?0?int - Can't access memory type",
          "hint: did you mean D1? memory types are named with exact case; types lists those of Dulf"}},
        {"D1?0?Int",
         {"error: Tag URI error: D1?0?Int - Int: data type unknown",
          "hint: did you mean int? data types are named with exact case"}},
        {"T1?0?unsignedint",
         {"error: Tag URI error: T1?0?unsignedint - unsignedint: data type unknown",
          "hint: did you mean unsignedInt? data types are named with exact case"}},
        {"N5?0?String-16",
         {"error: Tag URI error: N5?0?String-16 - String-16: data type unknown",
          "hint: did you mean string-16? data types are named with exact case"}},
        {"N5?0?string-100000",
         {"error: Tag URI error: N5?0?string-100000 - string-100000: data type unknown",
          "hint: string- takes a count from 1 to 16384 (the largest memory holds 16384 of its elements)"}},
        {"D1?5?int",
         {"error: Tag URI error: D1?5?int - Index out of range",
          "hint: D1 has the indexes 0 to 0; an index with a leading 0 is octal, with 0x hex"}},
        {"D1?0",
         {"error: Tag URI error: D1?0 - there must be 3 tag specification fields",
          "hint: a specification is memType?index[.subindex]?datatype, as in P?1?unsignedByte"}},
        {"D1?0?int\xC2\xA0",
         {"error: Tag URI error: D1?0?int\xC2\xA0 - int\xC2\xA0: data type unknown",
          "hint: the data types are listed by help; types shows which ones each memory type takes",
          "warning: U+00A0 no-break space at column 9",
          "hint: a specification holds printable ASCII only: type the character again, or delete it"}},
    };
    // The no-break space case gets its error first. A warning then places the character at column
    // 9, just past the 8 characters of D1?0?int.
    for (const Expected& c : cases) {
        EXPECT_EQ(MessagesOf(c.specification), c.messages) << c.specification;
    }

    // The JSON report keeps each hint apart from its text: T2 takes int, and "07" is still 7 but
    // gets the octal warning.
    const HostRun json = RunHost({"check", "--json", "-"}, "T2?0?short\nT2?07?int\n");
    const nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["specifications"][0]["error"]["hint"], "T2 takes int");
    EXPECT_EQ(report["specifications"][1]["warnings"][0]["text"],
              "the index \"07\" starts with 0 and is read as octal: 7");
    EXPECT_EQ(report["specifications"][1]["warnings"][0]["hint"], "write 7: a leading 0 makes a number octal");
}

TEST(TavoHostCheck, ReadsSpreadsheetExportsWithoutFalseAlarms) {
    // What a spreadsheet in a European locale saves: a byte-order mark, a
    // header row, semicolons, CR LF, comments, empty rows and quoted fields.
    const std::string exported =
        "\xEF\xBB\xBFName;Tag;Comment\r\n"
        "# clock values\r\n"
        "Hours;T2?0?int;\"hours; since start\"\r\n"
        ";;\r\n"
        "\r\n"
        "Name;\"N5?0?string-16\";text\r\n"
        "  # a comment after blanks\r\n"
        "Bad;D1?0?short;\r\n";
    const ScratchFile file(exported);
    // Row 1 is the header, with the byte-order mark dropped before Name, and "tag" finds the
    // column Tag. Rows 2 and 7 are comments, and rows 4 and 5 give no specification. Rows 3, 6 and
    // 8 are checked, and only row 8's short is refused. Row 6 starts with Name like the header but
    // is still checked, since only the first row is the header.
    const HostRun byName = RunHost({"check", "--separator", ";", "--header", "--column", "tag", file.Path()});
    EXPECT_EQ(byName.exitStatus, 1) << byName.err;
    EXPECT_EQ(byName.out, file.Path() + ":8: error: Tag URI error: D1?0?short - not allowed icom type\n" + file.Path() +
                              ":8: hint: D1 takes int\n" + file.Path() +
                              ": 3 specifications checked, 1 error, 0 warnings\n");
    // Column 2 is the same column by number, so the report is identical.
    const HostRun byNumber = RunHost({"check", "--separator", ";", "--header", "--column", "2", file.Path()});
    EXPECT_EQ(byNumber.out, byName.out);

    std::string tabbed = "Tag\tComment\nT2?0?int\tx\n";
    // "tab" names the tab separator; with the header row skipped, one specification is left.
    const HostRun tab = RunHost({"check", "--separator", "tab", "--header", "-"}, tabbed);
    EXPECT_EQ(tab.out, "stdin: 1 specification checked, 0 errors, 0 warnings\n");
    // A column name the header lacks is an input error with status 1, and the message lists the
    // columns the header has.
    const HostRun noColumn = RunHost({"check", "--header", "--column", "Address", "-"}, "Tag,Comment\nT2?0?int,x\n");
    EXPECT_EQ(noColumn.exitStatus, 1);
    EXPECT_EQ(noColumn.err, "tavo-host check: stdin: the header has no column Address (its columns: Tag, Comment)\n");
    // Naming a column without --header is a usage error, status 2.
    const HostRun nameWithoutHeader = RunHost({"check", "--column", "Tag", "-"});
    EXPECT_EQ(nameWithoutHeader.exitStatus, 2);
}

TEST(TavoHostCheck, InputThatCannotBeReadIsAnErrorWithItsReason) {
    const HostRun missing = RunHost({"check", "nofile.txt"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_EQ(missing.err, "tavo-host check: cannot read nofile.txt: No such file or directory\n");

    // NUL bytes mark the input as no text, and it is refused as a whole.
    const HostRun nul = RunHost({"check", "--strict", "/dev/zero"});
    EXPECT_EQ(nul.exitStatus, 1);
    EXPECT_EQ(nul.err, "tavo-host check: cannot read /dev/zero: it holds NUL bytes, so it is no text\n");

    // A list that turns into binary half-way: what came before is checked.
    const HostRun halfWay = RunHost({"check", "-"}, "T2?0?int\nT2?0?int\n" + std::string(100, '\0'));
    EXPECT_EQ(halfWay.exitStatus, 1);
    EXPECT_EQ(halfWay.out,
              "stdin:3: error: cannot read past line 2: it holds NUL bytes, so it is no text\n"
              "stdin: 2 specifications checked, 1 error, 0 warnings\n");

    // A line beyond the cap is an error of its own; the next line is read.
    const std::string longLine(2 * 1024 * 1024 + 5, 'A');
    const HostRun tooLong = RunHost({"check", "-"}, longLine + "\r\nT2?0?int\n");
    EXPECT_EQ(tooLong.exitStatus, 1);
    EXPECT_EQ(tooLong.out,
              "stdin:1: error: a line longer than 1048576 bytes\n"
              "stdin:1: hint: a specification is one short line: is this the list meant?\n"
              "stdin: 2 specifications checked, 1 error, 0 warnings\n");
}

}  // namespace
}  // namespace tavo::testing
