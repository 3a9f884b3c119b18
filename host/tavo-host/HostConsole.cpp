/*
 * Runs one console line. Execute splits the line into words and dispatches host commands through a
 * table of member pointers. Any other line goes to the protocol's ConsoleCommand through a fixed
 * 65536-byte buffer. Each command builds a CommandReport holding text and JSON fields and writes
 * it through Report, so text and JSON output follow one path. Answers to the plug-in's read and
 * write are checked for failure and given hints, and a read answer that filled the buffer gets a
 * note of what was cut. model_ and watching_ carry state from one line to the next.
 */
#include "HostConsole.h"

#include <algorithm>
#include <cstring>

#include "CommandWords.h"
#include "ModelSwitch.h"
#include "PanelStateSave.h"
#include "TagBrowser.h"
#include "TagHints.h"
#include "TagValues.h"
#include "TypedValue.h"
#include "WildcardMatch.h"

namespace tavo::host {

namespace {

// Room for the longest answer: a whole retentive memory read as hex.
constexpr std::size_t kOutputSize = 65536;

constexpr const char* kHostHelpHeading = "\nHost commands:\n";
constexpr const char* kQuitHelp = "quit - leaves the console (also exit or Ctrl-D)\n";
constexpr const char* kNothingWritten = "; nothing written";
constexpr const char* kWrittenPrefix = "written ";

// The report of a get or set: the value, or what went wrong.
CommandReport TagReport(const std::string& line, const std::string& uri, const TagOutcome& outcome,
                        const std::string& shownValue) {
    // The uri field is always present; type is added only when the shape has a nonzero data type.
    CommandReport report{line, outcome.ok, {}, {{"uri", uri}}};
    if (outcome.shape.dataType != 0) {
        report.fields["type"] = TypeText(outcome.shape);
    }
    if (outcome.ok) {
        report.text = shownValue;
        report.fields["value"] = ValueJson(outcome.shape, outcome.value);
    } else {
        report.text = kErrorPrefix + outcome.errorText;
        report.fields["error"] = ErrorJson(outcome.errorCode, outcome.errorText);
    }
    return report;
}

// A hint line under the report's text, and as the "hint" field.
void AddHint(CommandReport& report, const std::string& hint) {
    if (hint.empty()) {
        return;
    }
    // Puts the hint on its own line; when the text is empty the hint stands alone.
    if (!report.text.empty() && report.text.back() != '\n') {
        report.text += '\n';
    }
    report.text += hint;
    // The JSON field keeps only what follows kHintPrefix, so every hint passed here is expected to
    // start with it.
    report.fields["hint"] = hint.substr(std::string_view(kHintPrefix).size());
}

// The plug-in console's read answers hex digits and written ok; anything
// else from those two is the failure's text.
bool IsFailedAnswer(const std::vector<std::string_view>& words, const std::string& answer) {
    if (words.empty()) {
        return false;
    }
    if (words.front() == "read") {
        // A read fails when its answer is empty or holds anything other than lowercase hex digits
        // and line feeds: "100e0000\n" passes, "error: ..." fails.
        return answer.empty() || answer.find_first_not_of("0123456789abcdef\n") != std::string::npos;
    }
    // No command other than read and write is ever judged failed here.
    return words.front() == "write" && answer != "written ok\n";
}

constexpr std::string_view kPluginLengthError = "error: incorrect length of data to write";
// The read answer keeps this much of the buffer free (line feed, zero and slack).
constexpr std::size_t kReadAnswerReserve = 5;

std::string_view Trimmed(std::string_view text) {
    // Unlike ConsoleRunner's trim, this one keeps carriage returns.
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

// The words as the plug-in's console splits them: at every blank, each trimmed.
std::vector<std::string_view> PluginWords(std::string_view line) {
    std::vector<std::string_view> words;
    // Splits at every single space, even inside parentheses, and keeps empty words: "read  X"
    // gives "read", "" and "X".
    for (std::size_t start = 0;;) {
        const std::size_t at = line.find(' ', start);
        words.push_back(
            Trimmed(line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) {
            return words;
        }
        start = at + 1;
    }
}

// Takes the text up to the first space, or the whole line when there is none.
std::string FirstWord(std::string_view line) { return std::string(line.substr(0, line.find(' '))); }

}  // namespace

std::span<const HostConsole::Command> HostConsole::Commands() {
    // This order is the order of the host help list and of the names CommandNames returns; the
    // static array outlives every span taken from it.
    static const Command kCommands[] = {
        {"help", "help [command] - displays the plug-in's commands above and these, or one command with an example",
         &HostConsole::Help},
        {"get", "get uri - reads the value of uri, shown by its data type", &HostConsole::Get},
        {"set", "set uri value - writes a value given in the notation of the data type of uri", &HostConsole::Set},
        {"watch",
         "watch uri [uri ...] [--every ms] [--count n] [--for seconds] - shows each change of the values until\n"
         "  n polls or the seconds are done, or until Ctrl-C (without --count or --for it runs until Ctrl-C)",
         &HostConsole::Watch},
        {"types",
         "types [pattern] [--model name] - lists the memory types of the configured model (or of name),\n"
         "  those whose names match the pattern (* and ? as wildcards) when one is given",
         &HostConsole::Types},
        {"models", "models - lists the model families", &HostConsole::Models},
        {"model", "model name - configures the protocol for another model family", &HostConsole::SwitchModel},
        {"save", "save file.json - writes the panel's current values and features as a --panel file",
         &HostConsole::Save},
    };
    return kCommands;
}

HostConsole::HostConsole(IProtocol& protocol, std::string model, OutputMode mode)
    : protocol_(protocol), model_(std::move(model)), mode_(mode), output_(kOutputSize) {}

bool HostConsole::Execute(const std::string& line) {
    const Words words = CommandWords(line);
    // Host commands are matched first, so a plug-in command of the same name is never reached.
    for (const Command& command : Commands()) {
        if (!words.empty() && words.front() == command.name) {
            (this->*command.run)(line, words);
            return true;
        }
    }
    std::string answer;
    const bool recognised = AskPlugin(line, answer);
    // The plug-in's answer is judged by the plug-in's own way of splitting words, not by
    // CommandWords.
    const std::vector<std::string_view> pluginWords = PluginWords(line);
    const bool failed = recognised && IsFailedAnswer(pluginWords, answer);
    // ok is false both when the plug-in did not recognise the line and when its answer reads as a
    // failure; output always keeps the raw answer.
    CommandReport report{line, recognised && !failed, answer, {{"output", answer}}};
    // Adds the error prefix only when the answer lacks it, so the prefix is never doubled.
    if (failed && !answer.starts_with(kErrorPrefix)) {
        report.text = kErrorPrefix + answer;
    }
    if (recognised && pluginWords.size() >= 2 && (pluginWords[0] == "read" || pluginWords[0] == "write")) {
        const std::string uri(pluginWords[1]);
        // For a length error the hint comes from the tag's size; an unknown tag gives an empty
        // hint, which AddHint drops.
        if (failed && answer.starts_with(kPluginLengthError)) {
            const ScopedTag tag(protocol_, uri);
            AddHint(report, tag.Get() != nullptr ? WriteLengthHint(uri, tag.Get()->Size()) : "");
        } else if (failed) {
            AddHint(report, TagErrorHint(protocol_, model_, uri, Trimmed(answer)));
        }
        // The read hint is added whether or not the read failed.
        if (pluginWords[0] == "read") {
            AddHint(report, ReadHint(model_, uri));
        }
    }
    NoteCut(pluginWords, report);
    Report(report);
    // Reports whether the plug-in recognised the line, not whether the command succeeded.
    return recognised;
}

void HostConsole::NoteCut(const std::vector<std::string_view>& words, CommandReport& report) {
    const std::string& answer = report.fields["output"].get_ref<const std::string&>();
    // Only an answer within kReadAnswerReserve of the buffer size can have been cut: with 65536
    // bytes, answers of 65531 bytes or more are checked.
    if (answer.size() + kReadAnswerReserve < output_.size()) {
        return;
    }
    std::int64_t missing = -1;
    if (words.size() == 2 && words[0] == "read") {
        const ScopedTag tag(protocol_, std::string(words[1]));
        if (tag.Get() != nullptr) {
            // A read answers two hex digits per byte plus a line feed, so a 40000-byte tag needs
            // 80001 characters; an answer of 65531 leaves missing at 14470.
            missing = 2 * static_cast<std::int64_t>(tag.Get()->Size()) + 1 - static_cast<std::int64_t>(answer.size());
        }
    }
    // Zero means the whole answer fitted. missing stays -1 when the line is not a two-word read or
    // the tag is unknown, and then the general note is used.
    if (missing == 0) {
        return;
    }
    const std::string buffer = std::to_string(output_.size());
    std::string note =
        missing > 0 ? "(cut: " + std::to_string(missing) + " bytes of the answer did not fit the host's buffer of " +
                          buffer + " bytes)"
                    : "(cut: the answer filled the host's buffer of " + buffer + " bytes; the rest is not shown)";
    if (!report.text.empty() && report.text.back() != '\n') {
        report.text += '\n';
    }
    report.text += note;
    // The cut field is a byte count when it is known, and true otherwise.
    report.fields["cut"] = missing > 0 ? nlohmann::ordered_json(missing) : nlohmann::ordered_json(true);
}

std::vector<std::string> HostConsole::CommandNames() {
    std::vector<std::string> names;
    for (const Command& command : Commands()) {
        names.emplace_back(command.name);
    }
    std::string help;
    AskPlugin("help", help);
    // Adds the first word of each line of the plug-in's help. Lines starting with a space give an
    // empty word and are skipped, and names already listed are not added again.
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
    // Cleared first so that no leftover bytes from an earlier answer are read; strnlen caps the
    // length at the buffer size even without a terminator.
    std::memset(output_.data(), 0, output_.size());
    const bool recognised =
        protocol_.ConsoleCommand(line.c_str(), output_.data(), static_cast<std::int32_t>(output_.size()));
    answer.assign(output_.data(), strnlen(output_.data(), output_.size()));
    return recognised;
}

void HostConsole::Help(const std::string& line, const Words& words) {
    if (words.size() > 2) {
        Refuse(line, "usage: help [command]");
        return;
    }
    if (words.size() == 2) {
        HelpOn(line, words[1]);
        return;
    }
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

void HostConsole::HelpOn(const std::string& line, std::string_view name) {
    std::string text;
    // When a host command matches, its help is used and the plug-in's help is not consulted.
    for (const Command& command : Commands()) {
        if (command.name == name) {
            text = std::string(command.help) + "\n";
        }
    }
    if (text.empty()) {
        // A command of the plug-in: its own help line.
        std::string help;
        AskPlugin("help", help);
        for (std::size_t start = 0; start < help.size() && text.empty();) {
            const std::size_t end = std::min(help.find('\n', start), help.size());
            if (FirstWord(std::string_view(help).substr(start, end - start)) == name) {
                text = help.substr(start, end - start) + "\n";
            }
            start = end + 1;
        }
    }
    // Quit and exit are handled by ConsoleRunner, so their help line is fixed here and overrides
    // any other match.
    if (name == "quit" || name == "exit") {
        text = kQuitHelp;
    }
    if (text.empty()) {
        Refuse(line, "no command named " + std::string(name) + " (help lists them)");
        return;
    }
    // A command with no entry in CommandExamples is shown without an example.
    for (const CommandExample& example : CommandExamples()) {
        if (example.name == name) {
            text += std::string("example:\n") + example.session;
        }
    }
    Report({line, true, text, {{"output", text}}});
}

void HostConsole::Get(const std::string& line, const Words& words) {
    if (words.size() != 2) {
        Refuse(line, "usage: get uri");
        return;
    }
    const std::string uri(words[1]);
    const TagOutcome outcome = GetTagValue(protocol_, uri);
    CommandReport report = TagReport(line, uri, outcome, outcome.ok ? FormatValue(outcome.shape, outcome.value) : "");
    if (!outcome.ok) {
        AddHint(report, TagErrorHint(protocol_, model_, uri, outcome.errorText));
    }
    // The read hint is added on success as well as on failure.
    AddHint(report, ReadHint(model_, uri));
    Report(report);
}

void HostConsole::Set(const std::string& line, const Words& words) {
    if (words.size() < 3) {
        Refuse(line, "usage: set uri value");
        return;
    }
    const std::string uri(words[1]);
    // The value is the rest of the line after the uri, so it may contain blanks.
    TagOutcome outcome = SetTagValue(protocol_, uri, TextAfter(line, words[1]));
    if (outcome.refusedByHost) {
        outcome.errorText += kNothingWritten;
    }
    CommandReport report =
        TagReport(line, uri, outcome, outcome.ok ? kWrittenPrefix + FormatValue(outcome.shape, outcome.value) : "");
    // A refusal by the host gets only the nothing-written note, not a protocol error hint.
    if (!outcome.ok && !outcome.refusedByHost) {
        AddHint(report, TagErrorHint(protocol_, model_, uri, outcome.errorText));
    }
    Report(report);
}

void HostConsole::Watch(const std::string& line, const Words& words) {
    // Lines typed during a watch come back through ConsoleRunner::Run, so a second watch started
    // from inside the first is refused here.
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

void HostConsole::Types(const std::string& line, const Words& words) {
    std::string model = model_;
    std::string pattern;
    // --model takes the next word. Any other word starting with a dash, a second pattern, or a
    // trailing --model with no name after it is refused.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "--model" && i + 1 < words.size()) {
            model = std::string(words[++i]);
        } else if (words[i].starts_with("-") || !pattern.empty()) {
            Refuse(line, "usage: types [pattern] [--model name]");
            return;
        } else {
            pattern = std::string(words[i]);
        }
    }
    const ModelFamily* family = FindModelFamily(model);
    if (family == nullptr) {
        Refuse(line, kUnknownModelFamily + model + " (see models)");
        return;
    }
    // Copies the family and keeps only the matching memory types, so the table and the JSON show
    // just those.
    ModelFamily shown = *family;
    shown.memoryTypes.clear();
    for (const MemoryType& type : family->memoryTypes) {
        if (pattern.empty() || WildcardMatch(pattern, type.name)) {
            shown.memoryTypes.push_back(type);
        }
    }
    if (shown.memoryTypes.empty()) {
        // When the pattern is itself a model family's name, the refusal points to types --model;
        // for example, types Jorm suggests types --model Jorm.
        const std::string other =
            FindModelFamily(pattern) != nullptr ? " (types --model " + pattern + " lists that model's)" : "";
        Refuse(line, "no memory type of " + model + " matches " + pattern + other);
        return;
    }
    Report({line, true, MemoryTypesTable(shown), {{"model", model}, {"memoryTypes", MemoryTypesJson(shown)}}});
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
    // Checked first, so an unknown name is refused without touching the protocol.
    if (FindModelFamily(model) == nullptr) {
        Refuse(line, kUnknownModelFamily + model + " (see models)");
        return;
    }
    std::string error;
    if (!tavo::host::SwitchModel(protocol_, model, error)) {
        Report({line, false, kErrorPrefix + error, {{"error", ErrorJson(protocol_.GetLastErrorCode(), error)}}});
        return;
    }
    // model_ changes only after the protocol has accepted the switch, so a failed switch keeps the
    // old model in the prompt and in the hints.
    model_ = model;
    Report({line, true, "configured for model " + model, {{"model", model}}});
}

void HostConsole::Save(const std::string& line, const Words& words) {
    if (words.size() != 2) {
        Refuse(line, "usage: save file.json");
        return;
    }
    // panel_ may be null; then nothing is saved and the command is refused.
    if (panel_ == nullptr) {
        Refuse(line, "no simulated panel to save");
        return;
    }
    const std::string path(words[1]);
    std::string error;
    if (!sim::SavePanelStateFile(path, *panel_, error)) {
        Refuse(line, error);
        return;
    }
    Report({line, true, "saved the panel to " + path, {{"file", path}}});
}

}  // namespace tavo::host
