#pragma once
// Commands that tie the device to the certificate server: the IDevID
// certificate, device authentication, the verified-device lookup and the
// saved application certificate.

#include <string>
#include <string_view>

namespace certkeep {

inline constexpr std::string_view kAppCertFile = "app_cert.pem";

void handleGenIdevId(const std::string& csrFileName);
void handleAuthDevice(const std::string& authFileName);
void handleVerifyDevice();
void handleSaveAppCert();

}  // namespace certkeep
