#include "TagListCheck.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CommandReport.h"
#include "HostOptions.h"
#include "PanelSession.h"
#include "SpecWarnings.h"
#include "TagBrowser.h"
#include "TagValues.h"

namespace tavo::host {

namespace {

constexpr int kExitClean = 0;
constexpr int kExitErrors = 1;
constexpr int kExitUsage = 2;
constexpr int kExitWarnings = 2;

constexpr const char* kCheckUsage =
    "usage: tavo-host check [--model NAME] [--column N] [--json] [--strict] [--plugin PATH] FILE|-\n";
constexpr const char* kStandardInputName = "stdin";
constexpr int kJsonIndent = 2;

struct CheckOptions {
    std::string model = kDefaultModel;
    std::string pluginPath;
    std::size_t column = 0;  // 1-based; 0: the whole line
    bool json = false;
    bool strict = false;
    std::string file;
};

struct SpecResult {
    std::size_t line = 0;
    std::string specification;
    std::string error;  // empty when the tag was made
    std::int32_t errorCode = 0;
    std::vector<std::string> warnings;
};

int Usage(const std::string& reason) {
    std::fprintf(stderr, "tavo-host check: %s\n%s", reason.c_str(), kCheckUsage);
    return kExitUsage;
}

bool ParseCheckOptions(int argc, const char* const* argv, CheckOptions& options, std::string& error) {
    bool haveFile = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = "option " + argument + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        std::string text;
        if (argument == "--model") {
            if (!value(options.model)) {
                return false;
            }
        } else if (argument == "--plugin") {
            if (!value(options.pluginPath)) {
                return false;
            }
        } else if (argument == "--column") {
            if (!value(text)) {
                return false;
            }
            std::size_t used = 0;
            try {
                options.column = std::stoul(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || options.column == 0 || text.front() == '-') {
                error = "--column takes a column number from 1";
                return false;
            }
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
    return true;
}

// Column `column` (1-based) of a CSV line: fields separated by commas, a
// field in double quotes may hold commas and "" for a quote. False when the
// line has fewer columns.
bool CsvField(const std::string& line, std::size_t column, std::string& field) {
    std::size_t current = 1;
    field.clear();
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        if (quoted) {
            if (c == '"' && at + 1 < line.size() && line[at + 1] == '"') {
                field += current == column ? "\"" : "";
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else if (current == column) {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            if (current == column) {
                return true;
            }
            ++current;
        } else if (current == column) {
            field += c;
        }
    }
    return current == column;
}

SpecResult CheckOne(IProtocol& protocol, std::size_t line, const std::string& specification) {
    SpecResult result{line, specification, {}, 0, SpecWarnings(specification)};
    ITag* tag = protocol.CreateTag(specification.c_str());
    if (tag == nullptr) {
        result.errorCode = protocol.GetLastErrorCode();
        result.error = LastErrorText(protocol);
    } else {
        protocol.DeleteTag(tag);
    }
    return result;
}

nlohmann::ordered_json ResultJson(const SpecResult& result) {
    nlohmann::ordered_json object = {
        {"line", result.line}, {"specification", result.specification}, {"ok", result.error.empty()}};
    if (!result.error.empty()) {
        object["error"] = {{"code", result.errorCode}, {"text", result.error}};
    }
    object["warnings"] = result.warnings;
    return object;
}

}  // namespace

int RunTagListCheck(int argc, const char* const* argv) {
    CheckOptions options;
    std::string error;
    if (!ParseCheckOptions(argc, argv, options, error)) {
        return Usage(error);
    }
    if (FindModelFamily(options.model) == nullptr) {
        return Usage(kUnknownModelFamily + options.model + " (see --models)");
    }
    std::ifstream file;
    const bool fromStandardInput = options.file == "-";
    if (!fromStandardInput) {
        file.open(options.file, std::ios::binary);
        // A folder opens like a file and reads as empty: no list to call clean.
        if (!file || std::filesystem::is_directory(options.file)) {
            std::fprintf(stderr, "tavo-host check: cannot read %s\n", options.file.c_str());
            return kExitErrors;
        }
    }
    std::istream& input = fromStandardInput ? std::cin : file;
    const std::string name = fromStandardInput ? kStandardInputName : options.file;

    PanelSession session;
    if (!session.Open(options.pluginPath.empty() ? DefaultPluginPath() : options.pluginPath, options.model, error)) {
        std::fprintf(stderr, "tavo-host check: %s\n", error.c_str());
        return kExitErrors;
    }
    std::vector<SpecResult> results;
    std::size_t lineNumber = 0;
    for (std::string line; std::getline(input, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // a list saved with CR LF line ends
        }
        std::string specification = line;
        if (options.column != 0 && !CsvField(line, options.column, specification)) {
            if (line.find_first_not_of(" \t") != std::string::npos) {
                results.push_back(
                    {lineNumber, line, "no column " + std::to_string(options.column), kInvalidRequest, {}});
            }
            continue;
        }
        if (specification.find_first_not_of(" \t") == std::string::npos) {
            continue;  // blank lines separate groups of tags
        }
        results.push_back(CheckOne(session.Protocol(), lineNumber, specification));
    }

    std::size_t errors = 0;
    std::size_t warnings = 0;
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const SpecResult& result : results) {
        errors += result.error.empty() ? 0 : 1;
        warnings += result.warnings.size();
        if (options.json) {
            all.push_back(ResultJson(result));
            continue;
        }
        const std::string where = name + ":" + std::to_string(result.line) + ": ";
        if (!result.error.empty()) {
            std::printf("%serror: %s\n", where.c_str(), result.error.c_str());
        }
        for (const std::string& warning : result.warnings) {
            std::printf("%swarning: %s\n", where.c_str(), warning.c_str());
        }
    }
    if (options.json) {
        const nlohmann::ordered_json report = {
            {"file", name},
            {"model", options.model},
            {"specifications", all},
            {"summary", {{"checked", results.size()}, {"errors", errors}, {"warnings", warnings}}}};
        std::printf("%s\n",
                    report.dump(kJsonIndent, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
    } else {
        std::printf("%s: %zu specifications checked, %zu errors, %zu warnings\n", name.c_str(), results.size(), errors,
                    warnings);
    }
    if (errors > 0) {
        return kExitErrors;
    }
    return options.strict && warnings > 0 ? kExitWarnings : kExitClean;
}

}  // namespace tavo::host
