#pragma once
// One panel as the HMI runtime sets it up: the plug-in loaded, its module
// initialised with the host's services, a TAVO protocol given the simulated
// panel and the status words, configured for a model family and started.
// Closing undoes every step in reverse order.

#include <string>

#include "HostFactory.h"
#include "PluginLibrary.h"
#include "SimulatedPanel.h"
#include "boundary/IProtModule.h"
#include "boundary/IProtocol.h"
#include "boundary/IProtocolFactory.h"

namespace tavo::host {

class PanelSession {
public:
    PanelSession() = default;
    ~PanelSession() { Close(); }
    PanelSession(const PanelSession&) = delete;
    PanelSession& operator=(const PanelSession&) = delete;

    // False with a one-line reason in `error`; what was set up is undone by Close.
    bool Open(const std::string& pluginPath, const std::string& model, std::string& error);
    // Stops and destroys the protocol and ends the module; the library is
    // unloaded when the session goes.
    void Close();

    IProtocol& Protocol() { return *protocol_; }
    // The panel, to be given its state before Open.
    sim::SimulatedPanel& Panel() { return panel_; }

private:
    bool Fail(std::string& error, const std::string& reason);

    // Declared first so that it outlives the library and the protocol.
    sim::SimulatedPanel panel_;
    harness::HostFactory hostFactory_;
    harness::PluginLibrary library_;
    IProtModule* module_ = nullptr;
    bool moduleInitialised_ = false;
    IProtocolFactory* protocols_ = nullptr;
    IProtocol* protocol_ = nullptr;
    bool started_ = false;
};

// The plug-in beside the program, as the release packages lay them out, or
// else libTAVO.so of the build this program belongs to; both found from the
// program's own location.
std::string DefaultPluginPath();

}  // namespace tavo::host
