#pragma once
// Enrolment of an application certificate over TLS with the IDevID identity.

#include <string>

namespace certkeep {

void handleEnrollCert(const std::string& csrFileName, const std::string& idevidCertFile,
                      const std::string& idevidKeyFile);
void handleEnrollCertWithOpensslEngine(const std::string& csrFileName, const std::string& idevidCertFile,
                                       const std::string& idevidKeyFile, const std::string& engine);

}  // namespace certkeep
