#pragma once
// --log-calls: the device calls the plug-in makes, written to a file one line
// each as they happen (CallLog.h gives the form).

#include <memory>
#include <string>

#include "CallLog.h"

namespace tavo::host {

class CallLogFile {
public:
    // The file is made anew and stays open as long as the log keeps the sink.
    // False with a one-line reason in `error`.
    bool Open(const std::string& path, sim::CallLog& log, std::string& error);

    // The first write that failed ("cannot write the call log ...: reason"),
    // empty while none did. It is shown on standard error when it happens;
    // no line is written after it.
    const std::string& Failure() const { return state_->failure; }

private:
    struct State {
        std::string path;
        std::string failure;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tavo::host
