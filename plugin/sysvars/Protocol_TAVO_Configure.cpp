// Configuration of Protocol_TAVO from the host's configuration text.
#include "sysvars/Protocol_TAVO.h"

namespace tavo {

// A refused text leaves the parser's message as the last error; the
// parameter sets of an earlier configuration stay in force.
bool Protocol_TAVO::Configure(const char* configuration) {
    return Shielded(false, [&] {
        if (config_.Parse(configuration == nullptr ? "" : configuration)) {
            return true;
        }
        SetError(kErrorFailed, config_.ErrorText().c_str());
        return false;
    });
}

}  // namespace tavo
