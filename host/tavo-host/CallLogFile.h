#pragma once
// --log-calls: the device calls the plug-in makes, written to a file one line
// each as they happen (CallLog.h gives the form).

#include <string>

#include "CallLog.h"

namespace tavo::host {

// The file is made anew and stays open as long as the log keeps the sink.
// False with a one-line reason in `error`.
bool StreamCallsTo(const std::string& path, sim::CallLog& log, std::string& error);

}  // namespace tavo::host
