/*
 * Runs the check command: it parses options, opens the specification list and a panel session with
 * the plug-in for the model, then creates and deletes one tag per specification to see whether the
 * plug-in accepts it. ListInput turns the lines, whole or one CSV column, into SpecResults,
 * skipping comments, blank cells and the header. CheckAll hands each one to CheckOne and adds a
 * final result when reading fails partway. The report goes to standard output as text or JSON, and
 * failures that stop the run go to standard error. The exit code is 1 for any error, 2 for usage
 * or (under --strict) warnings, and 0 otherwise.
 */
#include "TagListCheck.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CheckMessage.h"
#include "CommandReport.h"
#include "CsvFields.h"
#include "HostOptions.h"
#include "ModifierRules.h"
#include "PanelSession.h"
#include "SpecWarnings.h"
#include "TagBrowser.h"
#include "TagHints.h"
#include "TagListLines.h"
#include "TagValues.h"

namespace tavo::host {

namespace {

constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
// kExitUsage and kExitWarnings share the value 2, so the code alone does not tell them apart.
constexpr int kExitUsage = 2;
constexpr int kExitWarnings = 2;

constexpr const char* kCheckUsage =
    "usage: tavo-host check [--model NAME] [--column N|NAME] [--separator CHAR] [--header] [--json] [--strict]\n"
    "                       [--plugin PATH] FILE|-\n";
constexpr const char* kStandardInputName = "stdin";
constexpr int kJsonIndent = 2;
constexpr char kCommentMark = '#';
constexpr const char* kBlanks = " \t";

struct CheckOptions {
    std::string model = kDefaultModel;
    std::string pluginPath;
    std::size_t column = 0;  // 1-based; 0: the whole line, or the header's columnName
    std::string columnName;
    char separator = ',';
    bool csv = false;  // a column, a separator or a header was asked for
    bool header = false;
    bool json = false;
    bool strict = false;
    std::string file;
};

// One outcome per specification line, in input order.
struct SpecResult {
    std::size_t line = 0;
    std::string specification;
    std::string error;  // empty when the tag was made
    std::int32_t errorCode = 0;
    std::string errorHint;
    std::vector<CheckMessage> warnings;
    // An uncounted result adds nothing to the checked count but still adds to the errors.
    bool counted = true;  // false for a failure of the input after its last line
};

int Usage(const std::string& reason) {
    std::fprintf(stderr, "tavo-host check: %s\n%s", reason.c_str(), kCheckUsage);
    return kExitUsage;
}

// All-digit text is a number: "3" gives column 3, while "0" or a value too large for stoul
// (caught, leaving used at 0) is refused. Any other text not led by '-' is a header name, so "Tag"
// and even "3a" are names, and "-1" is refused.
bool ParseColumn(const std::string& text, CheckOptions& options, std::string& error) {
    if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
        std::size_t used = 0;
        try {
            options.column = std::stoul(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == text.size() && options.column != 0) {
            return true;
        }
    } else if (!text.empty() && text.front() != '-') {
        options.columnName = text;
        return true;
    }
    error = "--column takes a column number from 1";
    return false;
}

bool ParseSeparator(const std::string& text, CheckOptions& options, std::string& error) {
    // Accepts "tab" or the two characters \t for a tab; any other value must be one character that
    // is not a double quote, newline or carriage return.
    if (text == "tab" || text == "\\t") {
        options.separator = '\t';
    } else if (text.size() == 1 && text != "\"" && text != "\n" && text != "\r") {
        options.separator = text.front();
    } else {
        error = "--separator takes one character, as in --separator ';', or tab";
        return false;
    }
    return true;
}

// The `value` lambda takes the next argument and moves i past it, failing on the last argument. A
// later option overrides an earlier value. "-" alone is the file (standard input), while any other
// argument starting with '-' is an unknown option.
bool ParseCheckOptions(int argc, const char* const* argv, CheckOptions& options, std::string& error) {
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        std::string text;
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = "option " + argument + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (argument == "--model" || argument == "--plugin") {
            if (!value(argument == "--model" ? options.model : options.pluginPath)) {
                return false;
            }
        } else if (argument == "--column" || argument == "--separator") {
            if (!value(text) ||
                !(argument == "--column" ? ParseColumn(text, options, error) : ParseSeparator(text, options, error))) {
                return false;
            }
            options.csv = true;
        } else if (argument == "--header") {
            // --header alone also turns on CSV reading.
            options.header = options.csv = true;
        } else if (argument == "--json") {
            options.json = true;
        } else if (argument == "--strict") {
            options.strict = true;
        } else if (argument != "-" && argument.starts_with("-")) {
            error = "unknown option " + argument;
            return false;
        } else if (haveFile) {
            error = "one file only";
            return false;
        } else {
            options.file = argument;
            haveFile = true;
        }
    }
    if (!haveFile) {
        error = "name the file of specifications, or - for standard input";
        return false;
    }
    if (!options.columnName.empty() && !options.header) {
        error = "--column NAME needs --header, whose row names the columns";
        return false;
    }
    // CSV options without --column read the first column, so "--separator ;" alone checks column
    // 1.
    if (options.csv && options.column == 0 && options.columnName.empty()) {
        options.column = 1;
    }
    return true;
}

// A blank line counts as a comment too. The test runs on the whole line before any CSV split, so a
// row starting with '#' is skipped in CSV mode as well.
bool IsComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(kBlanks);
    return first == std::string::npos || line[first] == kCommentMark;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(kBlanks) == std::string::npos; }

// Lowers ASCII letters only; other bytes are left as they are.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return lowered;
}

std::string TrimmedText(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Finds the column named in the header row (case and blanks ignored).
bool ResolveColumn(const std::vector<std::string>& header, CheckOptions& options, std::string& error) {
    // The first header cell matching after trimming and lowering sets the 1-based column. On
    // failure the error lists every trimmed header name.
    std::string names;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (Lowered(TrimmedText(header[i])) == Lowered(TrimmedText(options.columnName))) {
            options.column = i + 1;
            return true;
        }
        names += (names.empty() ? "" : ", ") + TrimmedText(header[i]);
    }
    error = "the header has no column " + options.columnName + " (its columns: " + names + ")";
    return false;
}

// The input's specifications in order, after comments, blank lines and the
// header; lines that hold none are results with an error already.
class ListInput {
public:
    // Holds references, so `lines` and `options` must outlive it; ResolveColumn writes the
    // resolved column back into the caller's options.
    ListInput(TagListLines& lines, CheckOptions& options) : lines_(lines), options_(options) {}

    // False at the end. A line that is no specification comes as `result`
    // with its error set; false with `failure` set when the header lacks the
    // column or reading failed.
    bool Next(SpecResult& result, std::string& failure) {
        for (ListLine line; lines_.Next(line);) {
            // Each line starts from a fresh result. A line that is too long is reported before the
            // comment test, even if it would be a comment, and its specification stays empty.
            result = SpecResult{};
            result.line = line.number;
            if (line.tooLong) {
                result.error = "a line longer than " + std::to_string(kLongestListLine) + " bytes";
                result.errorCode = kInvalidRequest;
                result.errorHint = "a specification is one short line: is this the list meant?";
                return true;
            }
            if (IsComment(line.text)) {
                continue;
            }
            if (!options_.csv) {
                result.specification = std::move(line.text);
                return true;
            }
            const std::vector<std::string> fields = CsvFields(line.text, options_.separator);
            // With --header, the first non-comment line is always consumed as the header, whether
            // or not a column name was given.
            if (options_.header && !headerSeen_) {
                headerSeen_ = true;
                if (!options_.columnName.empty() && !ResolveColumn(fields, options_, failure)) {
                    return false;
                }
                continue;
            }
            // column is at least 1 here: ParseCheckOptions defaults it to 1, and a name is
            // resolved from the header before any data row.
            if (fields.size() < options_.column) {
                result.specification = std::move(line.text);
                result.error = "no column " + std::to_string(options_.column);
                result.errorCode = kInvalidRequest;
                result.errorHint =
                    "the row has " + std::to_string(fields.size()) + " columns; --separator " +
                    (options_.separator == '\t' ? std::string("tab") : std::string(1, options_.separator)) +
                    " separates them";
                return true;
            }
            if (IsBlank(fields[options_.column - 1])) {
                continue;  // a row without a tag: a spreadsheet's empty row
            }
            result.specification = fields[options_.column - 1];
            return true;
        }
        // Only a read failure sets `failure` here; plain end of input returns false and leaves it
        // untouched.
        if (!lines_.Failure().empty()) {
            failure = lines_.Failure();
        }
        return false;
    }

private:
    TagListLines& lines_;
    CheckOptions& options_;
    bool headerSeen_ = false;
};

void CheckOne(IProtocol& protocol, const std::string& model, SpecResult& result) {
    // Warnings about the text come first, and the modifier warnings are added only when the tag
    // was made. The tag is deleted after ModifierWarnings has read it.
    result.warnings = SpecWarnings(result.specification);
    ITag* tag = protocol.CreateTag(result.specification.c_str());
    if (tag == nullptr) {
        result.errorCode = protocol.GetLastErrorCode();
        result.error = LastErrorText(protocol);
        const std::string hint = TagErrorHint(protocol, model, result.specification, result.error);
        // The hint prefix is stripped because both reports add it back when printing.
        result.errorHint = hint.empty() ? hint : hint.substr(std::string_view(kHintPrefix).size());
        return;
    }
    for (CheckMessage& warning : ModifierWarnings(*tag, result.specification)) {
        result.warnings.push_back(std::move(warning));
    }
    protocol.DeleteTag(tag);
}

struct Summary {
    std::size_t checked = 0;
    std::size_t errors = 0;
    std::size_t warnings = 0;
};

// Errors count every failed result, including an uncounted read failure; warnings are summed
// across results.
Summary Summarise(const std::vector<SpecResult>& results) {
    Summary summary;
    for (const SpecResult& result : results) {
        summary.checked += result.counted ? 1 : 0;
        summary.errors += result.error.empty() ? 0 : 1;
        summary.warnings += result.warnings.size();
    }
    return summary;
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    // 1 gives "1 error", 3 gives "3 errors".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

nlohmann::ordered_json MessageJson(const CheckMessage& message) {
    nlohmann::ordered_json object = {{"text", message.text}};
    if (!message.hint.empty()) {
        object["hint"] = message.hint;
    }
    return object;
}

// "error" appears only for a failed result, and its "hint" only when one exists; "warnings" is
// always present, possibly as an empty array.
nlohmann::ordered_json ResultJson(const SpecResult& result) {
    nlohmann::ordered_json object = {
        {"line", result.line}, {"specification", result.specification}, {"ok", result.error.empty()}};
    if (!result.error.empty()) {
        object["error"] = {{"code", result.errorCode}, {"text", result.error}};
        if (!result.errorHint.empty()) {
            object["error"]["hint"] = result.errorHint;
        }
    }
    nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
    for (const CheckMessage& warning : result.warnings) {
        warnings.push_back(MessageJson(warning));
    }
    object["warnings"] = std::move(warnings);
    return object;
}

void ReportText(const std::string& name, const std::vector<SpecResult>& results) {
    for (const SpecResult& result : results) {
        // Every line starts with name:line:, so each message can be traced to its place in the
        // input.
        const std::string where = name + ":" + std::to_string(result.line) + ": ";
        if (!result.error.empty()) {
            std::printf("%serror: %s\n", where.c_str(), result.error.c_str());
            if (!result.errorHint.empty()) {
                std::printf("%s%s%s\n", where.c_str(), kHintPrefix, result.errorHint.c_str());
            }
        }
        for (const CheckMessage& warning : result.warnings) {
            std::printf("%swarning: %s\n", where.c_str(), warning.text.c_str());
            if (!warning.hint.empty()) {
                std::printf("%s%s%s\n", where.c_str(), kHintPrefix, warning.hint.c_str());
            }
        }
    }
    const Summary summary = Summarise(results);
    std::printf(
        "%s: %s checked, %s, %s\n", name.c_str(), Counted(summary.checked, "specification", "specifications").c_str(),
        Counted(summary.errors, "error", "errors").c_str(), Counted(summary.warnings, "warning", "warnings").c_str());
}

void ReportJson(const std::string& name, const std::string& model, const std::vector<SpecResult>& results) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const SpecResult& result : results) {
        all.push_back(ResultJson(result));
    }
    const Summary summary = Summarise(results);
    const nlohmann::ordered_json report = {
        {"file", name},
        {"model", model},
        {"specifications", all},
        {"summary", {{"checked", summary.checked}, {"errors", summary.errors}, {"warnings", summary.warnings}}}};
    // The replace handler makes dump substitute invalid UTF-8 in a specification instead of
    // throwing.
    std::printf("%s\n", report.dump(kJsonIndent, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "tavo-host check: %s\n", reason.c_str());
    return kExitErrors;
}

// Every specification of the input checked in order. False with the reason
// in `fatal` when nothing can be reported: the header lacks the column, or
// not one line could be read. A read failure after some lines is an error
// of the list, reported after them.
bool CheckAll(IProtocol& protocol, TagListLines& lines, CheckOptions& options, const std::string& name,
              std::vector<SpecResult>& results, std::string& fatal) {
    ListInput input(lines, options);
    std::string failure;
    // Results that already carry an error (too long, or a missing column) are not sent to the
    // plug-in.
    for (SpecResult result; input.Next(result, failure);) {
        if (result.error.empty()) {
            CheckOne(protocol, options.model, result);
        }
        results.push_back(std::move(result));
    }
    // A failure while reading was clean means the header lacked the named column.
    if (lines.Failure().empty() && !failure.empty()) {
        fatal = name + ": " + failure;
        return false;
    }
    if (lines.Failure().empty()) {
        return true;
    }
    // Nothing was read, so there is nothing to report.
    if (lines.LinesRead() == 0) {
        fatal = "cannot read " + name + ": " + lines.Failure();
        return false;
    }
    SpecResult stopped;
    stopped.line = lines.LinesRead() + 1;
    stopped.error = "cannot read past line " + std::to_string(lines.LinesRead()) + ": " + lines.Failure();
    stopped.errorCode = kInvalidRequest;
    stopped.counted = false;
    results.push_back(std::move(stopped));
    return true;
}

}  // namespace

int RunTagListCheck(int argc, const char* const* argv) {
    CheckOptions options;
    std::string error;
    if (!ParseCheckOptions(argc, argv, options, error)) {
        return Usage(error);
    }
    // The model is checked against the catalogue before the file or plug-in is opened, so a
    // misspelt model costs nothing.
    if (FindModelFamily(options.model) == nullptr) {
        return Usage(kUnknownModelFamily + options.model + " (see --models)");
    }
    const std::string name = options.file == "-" ? kStandardInputName : options.file;
    TagListLines lines;
    if (!lines.Open(options.file, error)) {
        return Fail("cannot read " + options.file + ": " + error);
    }

    PanelSession session;
    if (!session.Open(options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath, options.model, error)) {
        return Fail(error);
    }

    std::vector<SpecResult> results;
    // Results are printed only if CheckAll succeeds; a fatal failure prints just the reason on
    // standard error.
    if (!CheckAll(session.Protocol(), lines, options, name, results, error)) {
        return Fail(error);
    }

    if (options.json) {
        ReportJson(name, options.model, results);
    } else {
        ReportText(name, results);
    }
    const Summary summary = Summarise(results);
    if (summary.errors > 0) {
        return kExitErrors;
    }
    // Without --strict, warnings alone still give exit code 0.
    return options.strict && summary.warnings > 0 ? kExitWarnings : kExitClean;
}

}  // namespace tavo::host
