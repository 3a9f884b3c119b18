#pragma once
// The description block of a plug-in file, read from the file as tools read
// it, compared with the catalogue this program was built with: the browser
// and the completion list that catalogue, so a library of another protocol
// or version may offer other memory types than shown.

#include <optional>
#include <string>

namespace tavo::host {

// The warning line (without line feed) when the file's block names another
// protocol or version than the catalogue, or when the file has no block;
// nothing when they agree or the file cannot be read.
std::optional<std::string> CatalogueMismatch(const std::string& pluginPath);

}  // namespace tavo::host
