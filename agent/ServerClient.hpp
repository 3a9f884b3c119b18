#pragma once
// Calls of the certificate server over HTTPS. Every call opens its own
// connection to https://$SERVER_HOST:$SERVER_PORT (read at each call), speaks
// HTTP/1.1 without a proxy, verifies the server's certificate and host name,
// and applies the call's time limit to the whole exchange. The anchors it is
// verified against are the shared ones of TrustStore.hpp.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Error.hpp"
#include "Pem.hpp"
#include "WireRecords.hpp"

namespace certkeep {

enum class ServerCall { GenIdevIdCert, AuthenticateDevice, DeviceList, GetCerts, EnrollCert, CheckActiveStatus };

// The TLS client identity for the enrol call: exactly one certificate and its
// private key, both held in memory.
class ClientIdentity {
public:
    ClientIdentity(Certificate certificate, PrivateKey key)
        : certificate_(std::move(certificate)), key_(std::move(key)) {}

    X509* certificate() const { return certificate_.get(); }
    EVP_PKEY* key() const { return key_.get(); }

private:
    Certificate certificate_;
    PrivateKey key_;
};

struct ServerAnswer {
    long statusCode = 0;
    std::string status;                // code and reason, such as "500 Internal Server Error"
    std::vector<std::string> headers;  // header lines as received, without line ends
    std::string body;                  // what arrived of the body
    MaybeError bodyError;              // set when the body could not be read completely

    // The status line and headers as text, for diagnostics.
    std::string describe() const;
    // The value of the first header of that name (any letter case), empty without one.
    std::string header(std::string_view name) const;
};

inline constexpr const char* kServerHostVariable = "SERVER_HOST";
inline constexpr const char* kServerPortVariable = "SERVER_PORT";

// An error naming SERVER_HOST or SERVER_PORT when it is empty or unset, and
// where it is read from (the working folder's .env, which is not where the
// operator may think: a scheduled task starts in the system folder). No call
// is made without both.
MaybeError missingServerSetting();

// "https://" SERVER_HOST ":" SERVER_PORT path
std::string serverUrl(std::string_view path);

// Makes one call. The error is a missing server setting, a transport failure
// (name resolution, refused connection, TLS failure (a failed server check
// names the trust anchors used), time limit, content coding it cannot decode)
// before the answer's headers arrived, or
// an answer body longer than kMaxAnswerBody (AnswerHeaders.hpp, counted
// after decoding) whenever it is met. A failure after the headers is kept in the answer's bodyError.
Expected<ServerAnswer> callServer(ServerCall call, std::string_view body = {},
                                  const ClientIdentity* identity = nullptr);

// The failure of a call whose answer holds no certificate, naming the
// answer's status (code and reason; empty when it is not known).
Error answerWithoutCertificate(std::string_view status);

// The application-certificate list; the answer must have status 200.
Expected<std::vector<AppCertInfo>> getAppCerts();

}  // namespace certkeep
