#pragma once
// The platform's own trust anchors where the TLS library does not find them
// in files: Windows keeps them in its "ROOT" certificate store. On POSIX
// systems they are the default CA file and directory, which are loaded as files.

#include <openssl/x509_vfy.h>

#include "Error.hpp"

namespace certkeep::platform {

MaybeError addSystemTrustAnchors(X509_STORE* store);

}  // namespace certkeep::platform
