#pragma once
// tavo-host --version: the project's version and the identity the loaded
// plug-in gives of itself (protocol name, version and full name, as its
// protocol object answers them).

#include <string>

namespace tavo::host {

// The lines --version shows for the plug-in file at `pluginPath`; false with
// a one-line reason in `error` when the file is no usable plug-in.
bool VersionReport(const std::string& pluginPath, std::string& text, std::string& error);

}  // namespace tavo::host
