#include <windows.h>

#include <wincrypt.h>

// After wincrypt.h, whose names OpenSSL's headers take back.
#include <openssl/x509.h>

#include "platform/Error_windows.hpp"
#include "platform/SystemTrust.hpp"

namespace certkeep::platform {

// Every certificate of the current user's and the machine's trusted roots, as
// libcurl's native-CA option imports them for each connection.
MaybeError addSystemTrustAnchors(X509_STORE* store) {
    const HCERTSTORE roots = CertOpenSystemStoreW(0, L"ROOT");
    if (roots == nullptr) return windowsError("open certificate store", "ROOT", GetLastError());
    for (PCCERT_CONTEXT entry = CertEnumCertificatesInStore(roots, nullptr); entry != nullptr;
         entry = CertEnumCertificatesInStore(roots, entry)) {
        const unsigned char* der = entry->pbCertEncoded;
        X509* certificate = d2i_X509(nullptr, &der, static_cast<long>(entry->cbCertEncoded));
        if (certificate == nullptr) continue;  // a form OpenSSL does not read cannot be an anchor for it
        X509_STORE_add_cert(store, certificate);
        X509_free(certificate);
    }
    CertCloseStore(roots, 0);
    return std::nullopt;
}

}  // namespace certkeep::platform
