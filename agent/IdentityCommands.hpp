#pragma once
// Commands that tie the device to the certificate server: the IDevID
// certificate, device authentication, the verified-device lookup and the
// saved application certificate.
//
// "Fatal" below means: one log line with the reason, then the process ends at
// once with exit status 1; the function does not return.

#include <string>
#include <string_view>

namespace certkeep {

inline constexpr std::string_view kAppCertFile = "app_cert.pem";

// Prints the IDevID certificate that the server issues for the request in
// csrFileName (an empty line when the answer does not decode). Fatal when the
// file cannot be read or the call fails in transport.
void handleGenIdevId(const std::string& csrFileName);

// Registers the device under the common name of the first certificate in
// authFileName and prints the server's answer. Fatal when the file cannot be
// read, holds no certificate first, or the call fails in transport.
void handleAuthDevice(const std::string& authFileName);

// Prints the first verified device of the server's list and keeps its name in
// the agent state (empty when none is verified). Fatal when the list cannot be
// fetched, read or decoded; the daemon ends with it.
void handleVerifyDevice();

// Replaces "app_cert.pem" as a whole (owner read and write only) with the first
// certificate of the expected issuer, or removes a stale one. Never fatal:
// every failure is logged and the function returns. False when the list could
// not be fetched or decoded (the saved file is then removed, since it cannot
// be confirmed): the one-shot command ends with status 1, the daemon's pass
// goes on.
bool handleSaveAppCert();

}  // namespace certkeep
