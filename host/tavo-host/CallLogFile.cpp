/*
 * Writes each device call the plug-in makes to a file, one line at a time, through a sink
 * installed on the CallLog. The sink shares ownership of both the file and state_, so both stay
 * alive as long as the log keeps the sink. After the first failed write it records the reason and
 * writes nothing more.
 */
#include "CallLogFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tavo::host {

namespace {
constexpr const char* kCannotWrite = "cannot write the call log ";
}  // namespace

bool CallLogFile::Open(const std::string& path, sim::CallLog& log, std::string& error) {
    // The deleter tests for null, so a failed fopen leaves an empty pointer and fclose is never
    // called on it.
    std::shared_ptr<std::FILE> file(std::fopen(path.c_str(), "w"), [](std::FILE* f) {
        if (f != nullptr) {
            std::fclose(f);
        }
    });
    if (file == nullptr) {
        error = kCannotWrite + path + ": " + std::strerror(errno);
        return false;
    }
    state_->path = path;
    log.StreamTo([file, state = state_](const sim::PanelCall& call) {
        if (!state->failure.empty()) {
            return;
        }
        // Flushed each time, so that the file can be followed while the host runs.
        if (std::fprintf(file.get(), "%s\n", sim::FormatCall(call).c_str()) < 0 || std::fflush(file.get()) != 0) {
            state->failure = kCannotWrite + state->path + ": " + std::strerror(errno);
            std::fprintf(stderr, "tavo-host: %s\n", state->failure.c_str());
        }
    });
    log.Enable(true);
    return true;
}

}  // namespace tavo::host
