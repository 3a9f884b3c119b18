/*
 * Moves a protocol to another model family by stopping it, handing it that model's configuration
 * text and starting it again.
 */
#include "ModelSwitch.h"

#include "ProtocolSetup.h"
#include "TagValues.h"

namespace tavo::host {

bool SwitchModel(IProtocol& protocol, const std::string& model, std::string& error) {
    protocol.Stop();
    const bool configured = protocol.Configure(harness::ConfigurationText(model).c_str());
    if (!configured) {
        error = "configuration refused: " + LastErrorText(protocol);
    }
    // The restart happens even after a refused configuration; a failed start replaces the refusal
    // message in `error`.
    if (!protocol.Start()) {
        error = "the protocol did not start again: " + LastErrorText(protocol);
        return false;
    }
    return configured;
}

}  // namespace tavo::host
