/*
 * Reads the whole plug-in file into memory, finds its description block and compares the block's
 * Name and Version fields with the protocol name and version compiled into the catalogue. A file
 * that cannot be opened gives no warning. A file with no block, or with a block naming another
 * protocol or version, gives one warning line that also names the expected pair.
 */
#include "LibraryDescription.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "catalogue/CatalogueIdentity.h"
#include "catalogue/DescriptionBlock.h"

namespace tavo::host {

std::optional<std::string> CatalogueMismatch(const std::string& pluginPath) {
    std::ifstream file(pluginPath, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const std::string_view header = FindDescriptionHeader(bytes);
    const std::string expected =
        std::string(catalogue::kProtocolName) + " version " + std::to_string(catalogue::kProtocolVersion);
    // An empty header view counts as no description block at all.
    if (header.empty()) {
        return "warning: " + pluginPath + " has no description block; the model families shown are those of " +
               expected;
    }
    const std::string_view name = DescriptionHeaderField(header, "Name");
    const std::string_view version = DescriptionHeaderField(header, "Version");
    // The version text is passed through DescriptionDecimal before it is compared with the
    // catalogue's number, while the name must match exactly.
    if (name == catalogue::kProtocolName && DescriptionDecimal(version) == catalogue::kProtocolVersion) {
        return std::nullopt;
    }
    return "warning: " + pluginPath + " describes itself as " + std::string(name) + " version " + std::string(version) +
           "; the model families shown are those of " + expected;
}

}  // namespace tavo::host
