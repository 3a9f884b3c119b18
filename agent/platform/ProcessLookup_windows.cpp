#include "platform/ProcessLookup.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Process.hpp"

namespace certkeep::platform {

// tasklist /FI "IMAGENAME eq <name>" lists the matching processes, or a notice
// without the name when there are none.
Expected<bool> isImageRunning(std::string_view imageName) {
    Process lister("tasklist", {"/FI", "IMAGENAME eq " + std::string(imageName)});
    auto output = lister.stdoutPipe();
    if (!output) return output.error();
    if (auto failure = lister.start()) return *failure;
    std::string listing;
    char buffer[4096];
    for (std::size_t got; (got = (*output)->read(buffer, sizeof buffer)) > 0;) listing.append(buffer, got);
    if (auto failure = lister.wait()) return *failure;
    std::string wanted(imageName);
    for (std::string* text : {&listing, &wanted}) {
        std::transform(text->begin(), text->end(), text->begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return listing.find(wanted) != std::string::npos;
}

}  // namespace certkeep::platform
