#include "ModelSwitch.h"

#include "TagValues.h"

namespace tavo::host {

std::string ConfigurationText(const std::string& model) { return "CfgVer=1 model=" + model; }

bool SwitchModel(IProtocol& protocol, const std::string& model, std::string& error) {
    protocol.Stop();
    const bool configured = protocol.Configure(ConfigurationText(model).c_str());
    if (!configured) {
        error = "configuration refused: " + LastErrorText(protocol);
    }
    if (!protocol.Start()) {
        error = "the protocol did not start again: " + LastErrorText(protocol);
        return false;
    }
    return configured;
}

}  // namespace tavo::host
