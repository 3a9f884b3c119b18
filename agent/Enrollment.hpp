#pragma once
// Enrolment of an application certificate over TLS with the IDevID identity.
// Both variants print the issued certificate as one line and return. Every
// failure is fatal: one log line with the reason, then the process ends at once
// with exit status 1; the function does not return.

#include <string>

namespace certkeep {

// The agent's own HTTPS client presents the IDevID certificate with the SEC 1
// elliptic-curve key read from idevidKeyFile.
void handleEnrollCert(const std::string& csrFileName, const std::string& idevidCertFile,
                      const std::string& idevidKeyFile);

// The openssl client makes the call with the key held by the crypto engine;
// idevidKeyFile is the key reference handed to the engine unchanged.
void handleEnrollCertWithOpensslEngine(const std::string& csrFileName, const std::string& idevidCertFile,
                                       const std::string& idevidKeyFile, const std::string& engine);

}  // namespace certkeep
