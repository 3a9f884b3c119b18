#pragma once
// The trust anchors that the certificate server's chain is verified against,
// parsed once and shared by every call instead of being loaded for each one:
// $SSL_CERT_FILE and $SSL_CERT_DIR where set, else the file and directory of
// the platform's store (on Windows, its own certificate store when neither is
// set). The variables are looked at on every use; the anchors are loaded again
// when they name other places or the file has changed since.

#include <memory>
#include <string>

#include <openssl/x509_vfy.h>

#include "Error.hpp"

namespace certkeep {

struct TrustStoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
using TrustStore = std::unique_ptr<X509_STORE, TrustStoreFree>;

// A reference of the caller's own to the current anchors; an error when the
// file or directory cannot be loaded. Safe to call from several threads.
Expected<TrustStore> currentTrustStore();

// Where the anchors come from now, for a failed server check: "the trust file
// F (SSL_CERT_FILE)", "the trust folder D (SSL_CERT_DIR)", both, or "the
// system store".
std::string describeTrustAnchors();

}  // namespace certkeep
