#include <windows.h>

#include <wincrypt.h>

// After wincrypt.h, whose names OpenSSL's headers take back.
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/Handle_windows.hpp"
#include "platform/Machine.hpp"
#include "platform/Process.hpp"

namespace certkeep::platform {

// tasklist /FI "IMAGENAME eq <name>" lists the matching processes, or a notice
// without the name when there are none.
Expected<bool> isImageRunning(std::string_view imageName) {
    Process lister("tasklist", {"/FI", "IMAGENAME eq " + std::string(imageName)});
    auto output = lister.stdoutPipe();
    if (!output) return output.error();
    if (auto failure = lister.start()) return *failure;
    std::string listing;
    char buffer[4096];
    for (std::size_t got; (got = (*output)->read(buffer, sizeof buffer)) > 0;) listing.append(buffer, got);
    if (auto failure = lister.wait()) return *failure;
    std::string wanted(imageName);
    for (std::string* text : {&listing, &wanted}) {
        std::transform(text->begin(), text->end(), text->begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    return listing.find(wanted) != std::string::npos;
}

// Windows ping: -n count, -w milliseconds to wait for the reply.
std::vector<std::string> pingArguments(const std::string& address) { return {"-n", "1", "-w", "2000", address}; }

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
