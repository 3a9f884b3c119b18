// Protocol_TAVO's console commands and its XML description.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/ModelFacts.h"
#include "framework/ConsoleText.h"
#include "framework/ServiceConsole.h"
#include "hostlink/HostObjectCalls.h"
#include "sysvars/ElementRules.h"
#include "sysvars/ElementTexts.h"
#include "sysvars/Protocol_TAVO.h"

namespace tavo {

namespace {

// Appended by Help right after the framework's own help text.
constexpr std::string_view kExtraHelpText = "setid n - set the server ID to n\ngetid - get the server ID\n";
// Shown, with a false result, when CANSleepMode does not have exactly kCanSleepModeWords words.
constexpr std::string_view kCanSleepModeUsage =
    "Wrong parameter list; expected: \"canIfName(str) id(int) id_mask(int) extended(bool)\"";
constexpr const char* kStateFormat = "%d";

// The command word plus the five arguments read from words[1] to words[5].
constexpr std::size_t kCanSleepModeWords = 6;

// Everything one console command needs, built once per line in ConsoleCommand and passed to the
// row's function.
struct TavoConsoleCall {
    Protocol_TAVO& protocol;
    const char* line;
    const std::vector<std::string>& words;
    const std::string& model;  // the protocol-wide model text
    char* output;
    std::int32_t size;  // 0 when there is no buffer

    // Calls ProtocolBase directly rather than the virtual override, so it never re-enters this
    // class's command table.
    bool BaseConsole() const { return protocol.ProtocolBase::ConsoleCommand(line, output, size); }
    void Answer(std::string_view text) const { WriteConsoleText(output, size, text); }
    // Records the refusal and shows its text; the command itself was understood.
    bool AnswerRefusal(const Refusal& refusal) const {
        // The error is recorded, yet the result is true, so the host still shows the answer text.
        protocol.SetError(refusal.code, refusal.text);
        Answer(refusal.text);
        return true;
    }
};

// A number with automatic base ("0x" hexadecimal, leading 0 octal); text
// that is no number gives 0. Values above 0x7fffffff wrap, as 32-bit words do.
std::int32_t ConsoleNumber(const std::string& word) {
    // For example, "0x80000000" becomes -2147483648, and "4294967297" keeps only its low 32 bits,
    // which gives 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::strtoll(word.c_str(), nullptr, 0)));
}

// The framework's help, then the protocol's lines right after it.
bool Help(const TavoConsoleCall& call) {
    // If the framework help fails or there is no buffer, nothing is appended, but the command
    // still counts as handled.
    if (!call.BaseConsole() || call.size <= 0) {
        return true;
    }
    // The protocol's lines start at the framework text's terminator; with size 100 and 40 bytes
    // used, they get the remaining 60.
    const auto used = static_cast<std::int32_t>(strnlen(call.output, static_cast<std::size_t>(call.size)));
    WriteConsoleText(call.output + used, call.size - used, kExtraHelpText);
    return true;
}

// The device services and their service objects are the host's (see
// hostlink/HostObjectCalls.h).
TAVO_CALLS_HOST_OBJECTS bool GetMobileState(const TavoConsoleCall& call) {
    DeviceServices* device = call.protocol.GetDeviceServices();
    if (device == nullptr) {
        return call.AnswerRefusal(kProtocolNotStarted);
    }
    // State stays 0 when the mobile service is missing or its state is unreadable, so "0" is still
    // answered and the error is set.
    std::int32_t state = 0;
    SystemService* mobile = device->GetService(element::kMobile.name);
    if (mobile == nullptr) {
        call.protocol.SetError(kNoMobileService.code, kNoMobileService.text);
    } else if (mobile->GetState(&state) < 0) {
        call.protocol.SetError(kServiceStateUnreadable.code, kServiceStateUnreadable.text);
    }
    // Sixteen bytes hold any int printed with "%d", which needs at most 11 characters plus the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, kStateFormat, static_cast<int>(state));
    call.Answer(text);
    return true;
}

// Nothing is written on success; the result is the device's answer.
TAVO_CALLS_HOST_OBJECTS bool CanSleepMode(const TavoConsoleCall& call) {
    const auto& models = catalogue::kCanSleepModels;
    // On models without CAN sleep support, the word is handled as if the protocol did not know it.
    if (std::find(models.begin(), models.end(), call.model) == models.end()) {
        return call.BaseConsole();
    }
    if (call.words.size() != kCanSleepModeWords) {
        call.Answer(kCanSleepModeUsage);
        return false;
    }
    DeviceServices* device = call.protocol.GetDeviceServices();
    if (device == nullptr) {
        return call.AnswerRefusal(kProtocolNotStarted);
    }
    const std::vector<std::string>& w = call.words;
    // Any nonzero fifth argument means extended identifiers.
    return device->SetCanSleepMode(w[1].c_str(), ConsoleNumber(w[2]), ConsoleNumber(w[3]), ConsoleNumber(w[4]),
                                   ConsoleNumber(w[5]) != 0);
}

struct TavoCommandRow {
    std::string_view name;
    bool (*run)(const TavoConsoleCall&);
};

// Searched in order with an exact, case-sensitive match on the first word.
constexpr TavoCommandRow kTavoCommands[] = {
    {"help", Help},
    {"get_mobile_state", GetMobileState},
    {"CANSleepMode", CanSleepMode},
};

}  // namespace

bool Protocol_TAVO::ConsoleCommand(const char* line, char* output, std::int32_t size) {
    try {
        const std::vector<std::string> words = ConsoleWords(line);
        const auto command = std::find_if(std::begin(kTavoCommands), std::end(kTavoCommands),
                                          [&words](const TavoCommandRow& row) { return row.name == words.front(); });
        if (command == std::end(kTavoCommands)) {
            // Words not in the table go to ProtocolBase's console.
            return ProtocolBase::ConsoleCommand(line, output, size);
        }
        const TavoConsoleCall call{*this,  line,
                                   words,  config_.GetNodeParams(kGlobalNode).model,
                                   output, output != nullptr ? std::max(size, 0) : 0};
        return command->run(call);
    } catch (...) {
        // Any exception, such as a failed allocation while splitting the line, is answered here
        // instead of crossing the host boundary.
        return AnswerAllocationFailure(*this, output, size);
    }
}

// The description text comes straight from the catalogue.
const char* Protocol_TAVO::GetXmlDescription() { return catalogue::DescriptionXml(); }

}  // namespace tavo
