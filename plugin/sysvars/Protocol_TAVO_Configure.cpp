// Configuration of Protocol_TAVO from the host's configuration text.
#include "sysvars/Protocol_TAVO.h"

namespace tavo {

// No configuration is accepted until the parser exists.
bool Protocol_TAVO::Configure(const char* /*configuration*/) { return Refuse({kErrorFailed, ""}); }

}  // namespace tavo
