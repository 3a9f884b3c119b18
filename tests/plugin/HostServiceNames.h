#pragma once
// The names of the host's runtime services, as the protocol module asks for
// them: the required ones alone and all of them.

#include <string>
#include <vector>

namespace tavo::testing {

inline const std::vector<std::string> kRequiredServices = {"IMultiTask2", "ISerialFactory", "ISocketFactory",
                                                           "ICDSBuffer"};
inline const std::vector<std::string> kAllServices = {"IMultiTask2",      "ISerialFactory", "ISocketFactory",
                                                      "ICDSBuffer",       "IDiag",          "IPermanentStorage",
                                                      "IDriverInterface", "ISmux",          "IFastTimer"};

}  // namespace tavo::testing
