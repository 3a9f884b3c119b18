// Device services of Protocol_TAVO: handing over, starting and stopping.
#include "sysvars/Protocol_TAVO.h"

namespace tavo {

bool Protocol_TAVO::Control(std::int32_t /*code*/, void* /*data*/) { return false; }

bool Protocol_TAVO::Start() { return false; }

bool Protocol_TAVO::Stop() { return true; }

}  // namespace tavo
