#pragma once
// The enrol call made through the external openssl TLS client, which keeps
// the IDevID private key in a crypto engine: the raw HTTP request goes to its
// standard input, the answer comes back on its standard output.

#include <string>
#include <string_view>
#include <vector>

#include "Error.hpp"

namespace certkeep {

inline constexpr const char* kOpensslProgram = "openssl";
inline constexpr std::size_t kMaxResponseLine = 65536;

struct EngineClientSettings {
    std::string host;  // SERVER_HOST
    std::string port;  // SERVER_PORT
    std::string certFile;
    std::string keyReference;  // handed to the engine unchanged
    std::string engine;
};

// s_client's arguments: the TLS client identity through the engine, and the
// server's chain (depth 2) and name verified, ending the connection on failure.
std::vector<std::string> opensslArguments(const EngineClientSettings& settings);

// The complete HTTP/1.1 request of the enrol call with the JSON body.
std::string enrollRequestText(std::string_view host, std::string_view body);

// The first output line holding the certificate marker, with one line feed:
// the JSON answer. Empty when no line holds it; an error for a line longer
// than kMaxResponseLine (with its line end) before it. When the output was cut
// short (it held more than kMaxAnswerBody bytes), only a marker line that ends
// within it counts, and its absence is an error too.
Expected<std::string> findResponseBody(std::string_view output, bool cutShort = false);

}  // namespace certkeep
