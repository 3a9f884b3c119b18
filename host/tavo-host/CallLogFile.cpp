#include "CallLogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tavo::host {

bool StreamCallsTo(const std::string& path, sim::CallLog& log, std::string& error) {
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "w"), [](std::FILE* f) {
        if (f != nullptr) {
            std::fclose(f);
        }
    });
    if (file == nullptr) {
        error = "cannot write the call log " + path + ": " + std::strerror(errno);
        return false;
    }
    log.StreamTo([file](const sim::PanelCall& call) {
        // Flushed each time, so that the file can be followed while the host runs.
        std::fprintf(file.get(), "%s\n", sim::FormatCall(call).c_str());
        std::fflush(file.get());
    });
    log.Enable(true);
    return true;
}

}  // namespace tavo::host
