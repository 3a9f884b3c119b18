#include "platform/SystemTrust.hpp"

namespace certkeep::platform {

// Nothing beyond the default CA file and directory.
MaybeError addSystemTrustAnchors(X509_STORE* /*store*/) { return std::nullopt; }

}  // namespace certkeep::platform
