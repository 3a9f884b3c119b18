/*
 * Each operation makes the tag through a ScopedTag, so the tag is deleted on every return, then
 * takes its shape and reads or writes; a protocol failure becomes an outcome with the last error
 * code and text.
 */
#include "TagValues.h"

namespace tavo::host {

namespace {

constexpr const char* kNoReason = "failed; the protocol recorded no reason";

TagOutcome ProtocolFailure(IProtocol& protocol, TagOutcome outcome) {
    outcome.ok = false;
    outcome.errorCode = protocol.GetLastErrorCode();
    outcome.errorText = LastErrorText(protocol);
    return outcome;
}

}  // namespace

std::string LastErrorText(IProtocol& protocol) {
    const char* text = protocol.GetLastErrorText();
    // A null or empty text becomes kNoReason.
    return text != nullptr && text[0] != '\0' ? text : kNoReason;
}

TagOutcome GetTagValue(IProtocol& protocol, const std::string& uri) {
    TagOutcome outcome;
    const ScopedTag tag(protocol, uri);
    if (tag.Get() == nullptr) {
        return ProtocolFailure(protocol, std::move(outcome));
    }
    outcome.shape = tag.Shape();
    // A negative size gives an empty buffer; otherwise ReadTag fills shape.size bytes.
    outcome.value.assign(static_cast<std::size_t>(std::max<std::int32_t>(outcome.shape.size, 0)), 0);
    if (!protocol.ReadTag(tag.Get(), outcome.value.data())) {
        return ProtocolFailure(protocol, std::move(outcome));
    }
    outcome.ok = true;
    return outcome;
}

TagOutcome SetTagValue(IProtocol& protocol, const std::string& uri, std::string_view valueText) {
    TagOutcome outcome;
    const ScopedTag tag(protocol, uri);
    if (tag.Get() == nullptr) {
        return ProtocolFailure(protocol, std::move(outcome));
    }
    outcome.shape = tag.Shape();
    // The text is parsed before WriteTag, so a bad value never reaches the protocol, and the
    // outcome carries the host's own code and reason.
    if (!ParseValue(outcome.shape, valueText, outcome.value, outcome.errorText)) {
        outcome.errorCode = kValueRefused;
        outcome.refusedByHost = true;
        outcome.value.clear();
        return outcome;
    }
    if (!protocol.WriteTag(tag.Get(), outcome.value.data())) {
        return ProtocolFailure(protocol, std::move(outcome));
    }
    outcome.ok = true;
    return outcome;
}

}  // namespace tavo::host
