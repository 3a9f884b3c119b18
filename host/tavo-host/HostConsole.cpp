#include "HostConsole.h"

#include <algorithm>
#include <cstring>

#include "CommandWords.h"
#include "ModelSwitch.h"
#include "TagBrowser.h"
#include "TagValues.h"
#include "TypedValue.h"

namespace tavo::host {

namespace {

// Room for the longest answer: a whole retentive memory read as hex.
constexpr std::size_t kOutputSize = 65536;

constexpr const char* kHostHelpHeading = "\nHost commands:\n";
constexpr const char* kQuitHelp = "quit - leaves the console (also exit or Ctrl-D)\n";
constexpr const char* kErrorPrefix = "error: ";
constexpr const char* kNothingWritten = "; nothing written";
constexpr const char* kWrittenPrefix = "written ";

// The report of a get or set: the value, or what went wrong.
CommandReport TagReport(const std::string& line, const std::string& uri, const TagOutcome& outcome,
                        const std::string& shownValue) {
    CommandReport report{line, outcome.ok, {}, {{"uri", uri}}};
    if (outcome.shape.dataType != 0) {
        report.fields["type"] = TypeText(outcome.shape);
    }
    if (outcome.ok) {
        report.text = shownValue;
        report.fields["value"] = ValueJson(outcome.shape, outcome.value);
    } else {
        report.text = outcome.refusedByHost ? kErrorPrefix + outcome.errorText : outcome.errorText;
        report.fields["error"] = ErrorJson(outcome.errorCode, outcome.errorText);
    }
    return report;
}

std::string FirstWord(std::string_view line) { return std::string(line.substr(0, line.find(' '))); }

}  // namespace

std::span<const HostConsole::Command> HostConsole::Commands() {
    static const Command kCommands[] = {
        {"help", "help - displays the plug-in's commands above and these", &HostConsole::Help},
        {"get", "get uri - reads the value of uri, shown by its data type", &HostConsole::Get},
        {"set", "set uri value - writes a value given in the notation of the data type of uri", &HostConsole::Set},
        {"watch", "watch uri [uri ...] [--every ms] - shows each change of the values until Ctrl-C",
         &HostConsole::Watch},
        {"types", "types - lists the memory types of the configured model", &HostConsole::Types},
        {"models", "models - lists the model families", &HostConsole::Models},
        {"model", "model name - configures the protocol for another model family", &HostConsole::SwitchModel},
    };
    return kCommands;
}

HostConsole::HostConsole(IProtocol& protocol, std::string model, OutputMode mode)
    : protocol_(protocol), model_(std::move(model)), mode_(mode), output_(kOutputSize) {}

bool HostConsole::Execute(const std::string& line) {
    const Words words = CommandWords(line);
    for (const Command& command : Commands()) {
        if (!words.empty() && words.front() == command.name) {
            (this->*command.run)(line, words);
            return true;
        }
    }
    std::string answer;
    const bool recognised = AskPlugin(line, answer);
    Report({line, recognised, answer, {{"output", answer}}});
    return recognised;
}

std::vector<std::string> HostConsole::CommandNames() {
    std::vector<std::string> names;
    for (const Command& command : Commands()) {
        names.emplace_back(command.name);
    }
    std::string help;
    AskPlugin("help", help);
    for (std::size_t start = 0; start < help.size();) {
        const std::size_t end = std::min(help.find('\n', start), help.size());
        const std::string word = FirstWord(std::string_view(help).substr(start, end - start));
        if (!word.empty() && std::find(names.begin(), names.end(), word) == names.end()) {
            names.push_back(word);
        }
        start = end + 1;
    }
    return names;
}

void HostConsole::Report(const CommandReport& report) const { WriteReport(stdout, mode_, report); }

void HostConsole::Refuse(const std::string& line, const std::string& reason) const {
    Report({line, false, kErrorPrefix + reason, {{"error", ErrorJson(kInvalidRequest, reason)}}});
}

bool HostConsole::AskPlugin(const std::string& line, std::string& answer) {
    std::memset(output_.data(), 0, output_.size());
    const bool recognised =
        protocol_.ConsoleCommand(line.c_str(), output_.data(), static_cast<std::int32_t>(output_.size()));
    answer.assign(output_.data(), strnlen(output_.data(), output_.size()));
    return recognised;
}

void HostConsole::Help(const std::string& line, const Words& /*words*/) {
    std::string text;
    AskPlugin("help", text);
    text += kHostHelpHeading;
    for (const Command& command : Commands()) {
        text += std::string(command.help) + "\n";
    }
    text += kQuitHelp;
    text += kValueNotationHelp;
    Report({line, true, text, {{"output", text}}});
}

void HostConsole::Get(const std::string& line, const Words& words) {
    if (words.size() != 2) {
        Refuse(line, "usage: get uri");
        return;
    }
    const std::string uri(words[1]);
    const TagOutcome outcome = GetTagValue(protocol_, uri);
    Report(TagReport(line, uri, outcome, outcome.ok ? FormatValue(outcome.shape, outcome.value) : ""));
}

void HostConsole::Set(const std::string& line, const Words& words) {
    if (words.size() < 3) {
        Refuse(line, "usage: set uri value");
        return;
    }
    const std::string uri(words[1]);
    TagOutcome outcome = SetTagValue(protocol_, uri, TextAfter(line, words[1]));
    if (outcome.refusedByHost) {
        outcome.errorText += kNothingWritten;
    }
    Report(TagReport(line, uri, outcome, outcome.ok ? kWrittenPrefix + FormatValue(outcome.shape, outcome.value) : ""));
}

void HostConsole::Watch(const std::string& line, const Words& words) {
    if (watching_) {
        Refuse(line, "a watch is running; Ctrl-C ends it");
        return;
    }
    WatchRequest request;
    std::string error;
    if (!ParseWatchRequest(Words(words.begin() + 1, words.end()), request, error)) {
        Refuse(line, error);
        return;
    }
    watching_ = true;
    RunWatch(protocol_, line, request, mode_, watchInput_);
    watching_ = false;
}

void HostConsole::Types(const std::string& line, const Words& /*words*/) {
    const ModelFamily* family = FindModelFamily(model_);
    if (family == nullptr) {
        Refuse(line, kUnknownModelFamily + model_);
        return;
    }
    Report({line, true, MemoryTypesTable(*family), {{"model", model_}, {"memoryTypes", MemoryTypesJson(*family)}}});
}

void HostConsole::Models(const std::string& line, const Words& /*words*/) {
    Report({line, true, ModelFamiliesTable(), {{"models", ModelFamiliesJson()}}});
}

void HostConsole::SwitchModel(const std::string& line, const Words& words) {
    if (words.size() != 2) {
        Refuse(line, "usage: model name");
        return;
    }
    const std::string model(words[1]);
    if (FindModelFamily(model) == nullptr) {
        Refuse(line, kUnknownModelFamily + model + " (see models)");
        return;
    }
    std::string error;
    if (!tavo::host::SwitchModel(protocol_, model, error)) {
        Report({line, false, error, {{"error", ErrorJson(protocol_.GetLastErrorCode(), error)}}});
        return;
    }
    model_ = model;
    Report({line, true, "configured for model " + model, {{"model", model}}});
}

}  // namespace tavo::host
