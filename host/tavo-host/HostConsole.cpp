#include "HostConsole.h"

#include <cstring>

#include "CommandWords.h"
#include "TagValues.h"
#include "TypedValue.h"

namespace tavo::host {

namespace {

// Room for the longest answer: a whole retentive memory read as hex.
constexpr std::size_t kOutputSize = 65536;

constexpr const char* kHostHelpHeading = "\nHost commands:\n";
constexpr const char* kQuitHelp = "quit - leaves the console (also exit or Ctrl-D)\n";
constexpr const char* kUsagePrefix = "error: usage: ";
constexpr const char* kNothingWritten = "; nothing written";
constexpr const char* kWrittenPrefix = "written ";

std::string HostErrorText(const std::string& reason) { return "error: " + reason; }

// The report of a get or set: the value, or what went wrong.
CommandReport TagReport(std::string_view line, const std::string& uri, const TagOutcome& outcome,
                        const std::string& shownValue) {
    CommandReport report{std::string(line), outcome.ok, {}, {{"uri", uri}}};
    if (outcome.shape.dataType != 0) {
        report.fields["type"] = TypeText(outcome.shape);
    }
    if (outcome.ok) {
        report.text = shownValue;
        report.fields["value"] = ValueJson(outcome.shape, outcome.value);
    } else {
        report.text = outcome.refusedByHost ? HostErrorText(outcome.errorText) : outcome.errorText;
        report.fields["error"] = ErrorJson(outcome.errorCode, outcome.errorText);
    }
    return report;
}

CommandReport UsageReport(std::string_view line, const char* usage) {
    const std::string text = kUsagePrefix + std::string(usage);
    return {std::string(line), false, text, {{"error", ErrorJson(kValueRefused, text)}}};
}

}  // namespace

std::span<const HostConsole::Command> HostConsole::Commands() {
    static const Command kCommands[] = {
        {"help", "help - displays the plug-in's commands and these", &HostConsole::Help},
        {"get", "get uri - reads the value of uri, shown by its data type", &HostConsole::Get},
        {"set", "set uri value - writes a value given in the notation of the data type of uri", &HostConsole::Set},
    };
    return kCommands;
}

HostConsole::HostConsole(IProtocol& protocol, std::string model, OutputMode mode)
    : protocol_(protocol), model_(std::move(model)), mode_(mode), output_(kOutputSize) {}

bool HostConsole::Execute(const std::string& line) {
    const Words words = CommandWords(line);
    for (const Command& command : Commands()) {
        if (!words.empty() && words.front() == command.name) {
            WriteReport(stdout, mode_, (this->*command.run)(line, words));
            return true;
        }
    }
    std::string answer;
    const bool recognised = AskPlugin(line, answer);
    WriteReport(stdout, mode_, {line, recognised, answer, {{"output", answer}}});
    return recognised;
}

bool HostConsole::AskPlugin(const std::string& line, std::string& answer) {
    std::memset(output_.data(), 0, output_.size());
    const bool recognised =
        protocol_.ConsoleCommand(line.c_str(), output_.data(), static_cast<std::int32_t>(output_.size()));
    answer.assign(output_.data(), strnlen(output_.data(), output_.size()));
    return recognised;
}

CommandReport HostConsole::Help(std::string_view line, const Words& /*words*/) {
    std::string text;
    AskPlugin("help", text);
    text += kHostHelpHeading;
    for (const Command& command : Commands()) {
        text += std::string(command.help) + "\n";
    }
    text += kQuitHelp;
    text += kValueNotationHelp;
    return {std::string(line), true, text, {{"output", text}}};
}

CommandReport HostConsole::Get(std::string_view line, const Words& words) {
    if (words.size() != 2) {
        return UsageReport(line, "get uri");
    }
    const std::string uri(words[1]);
    const TagOutcome outcome = GetTagValue(protocol_, uri);
    return TagReport(line, uri, outcome, outcome.ok ? FormatValue(outcome.shape, outcome.value) : "");
}

CommandReport HostConsole::Set(std::string_view line, const Words& words) {
    if (words.size() < 3) {
        return UsageReport(line, "set uri value");
    }
    const std::string uri(words[1]);
    TagOutcome outcome = SetTagValue(protocol_, uri, TextAfter(line, words[1]));
    if (outcome.refusedByHost) {
        outcome.errorText += kNothingWritten;
    }
    return TagReport(line, uri, outcome,
                     outcome.ok ? kWrittenPrefix + FormatValue(outcome.shape, outcome.value) : "");
}

}  // namespace tavo::host
