#pragma once
// What the agent asks of the machine it runs on: whether a program runs, how
// its ping program is called, and the system's trusted roots.

#include <openssl/x509_vfy.h>
#include <string>
#include <string_view>
#include <vector>

#include "Error.hpp"

namespace certkeep::platform {

// Whether a process with a given image name runs on this machine.
// Image names are compared without regard to letter case, as Windows does.
Expected<bool> isImageRunning(std::string_view imageName);

// The system's ping program asked for one echo request with a 2-second wait.
inline constexpr const char* kPingProgram = "ping";

std::vector<std::string> pingArguments(const std::string& address);

// The platform's own trust anchors where the TLS library does not find them
// in files: Windows keeps them in its "ROOT" certificate store. On POSIX
// systems they are the default CA file and directory, which are loaded as files.
MaybeError addSystemTrustAnchors(X509_STORE* store);

}  // namespace certkeep::platform
