/*
 * Brings a protocol up step by step and stops at the first refusal, with a reason that adds the
 * protocol's own error text where it gives one.
 */
#include "ProtocolSetup.h"

#include <cstring>

namespace tavo::harness {

namespace {

std::string LastError(IProtocol& protocol) {
    const char* text = protocol.GetLastErrorText();
    // A null text becomes empty, so the message then ends after its colon.
    return text != nullptr ? text : "";
}

}  // namespace

std::string ConfigurationText(const std::string& model) { return "CfgVer=1 model=" + model; }

bool StartProtocol(IProtocol& protocol, DeviceServices& device, const std::string& model, std::string& error,
                   std::int32_t* statusWords) {
    // The pointer lies at the start of a block of 32-bit words.
    DeviceServices* pointer = &device;
    // Two 32-bit words hold a pointer of up to 64 bits; zeroed first, so the second word stays 0
    // when pointers are 32 bits.
    std::int32_t block[2] = {};
    std::memcpy(block, &pointer, sizeof pointer);
    if (!protocol.Control(ControlCode::DeviceServices, block)) {
        error = "the protocol did not take the device services";
        return false;
    }
    // Skipped when there are no status words; configuration still follows.
    if (statusWords != nullptr && !protocol.Control(ControlCode::SetStatus, statusWords)) {
        error = "the protocol did not take the status words";
        return false;
    }
    // For model "X" the text is "CfgVer=1 model=X".
    if (!protocol.Configure(ConfigurationText(model).c_str())) {
        error = "configuration refused: " + LastError(protocol);
        return false;
    }
    if (!protocol.Start()) {
        error = "the protocol did not start: " + LastError(protocol);
        return false;
    }
    return true;
}

}  // namespace tavo::harness
