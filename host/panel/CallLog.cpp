/*
 * Records panel calls while enabled, either keeping each one or passing it to a sink, and formats
 * and filters the kept ones.
 */
#include "CallLog.h"

#include <algorithm>

#include "HexBytes.h"

namespace tavo::sim {

void CallLog::Add(std::string_view operation, std::string_view text, std::initializer_list<std::int64_t> numbers,
                  const void* bytes, std::size_t byteCount) {
    // Disabled logging returns before anything is copied, so it allocates nothing.
    if (!enabled_) {
        return;
    }
    PanelCall call{std::string(operation), std::string(text), numbers, {}};
    // Bytes are copied only when a pointer is given; a null pointer records none whatever the
    // count.
    if (bytes != nullptr) {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        call.bytes.assign(first, first + byteCount);
    }
    // With a sink set, the call is passed on and not kept, so Calls(), CallsTo() and CountOf()
    // never see it.
    if (sink_) {
        sink_(call);
    } else {
        calls_.push_back(std::move(call));
    }
}

std::string FormatCall(const PanelCall& call) {
    std::string line = call.operation + "(";
    // The separator starts empty and becomes a comma after the first argument: text "WIFI_ID" and
    // number 33 give ReadWifi("WIFI_ID", 33), and no arguments give Name().
    const char* separator = "";
    if (!call.text.empty()) {
        line += "\"" + call.text + "\"";
        separator = ", ";
    }
    for (std::int64_t number : call.numbers) {
        line += separator + std::to_string(number);
        separator = ", ";
    }
    line += ")";
    if (!call.bytes.empty()) {
        line += ' ' + HexText(call.bytes);
    }
    return line;
}

std::vector<PanelCall> CallLog::CallsTo(std::string_view operation) const {
    std::vector<PanelCall> found;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(found),
                 [&](const PanelCall& call) { return call.operation == operation; });
    return found;
}

std::size_t CallLog::CountOf(std::string_view operation) const {
    return static_cast<std::size_t>(std::count_if(calls_.begin(), calls_.end(),
                                                  [&](const PanelCall& call) { return call.operation == operation; }));
}

}  // namespace tavo::sim
