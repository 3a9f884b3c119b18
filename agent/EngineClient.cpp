#include "EngineClient.hpp"

#include <array>

#include <openssl/x509v3.h>

#include "AnswerHeaders.hpp"
#include "Format.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kRequestFormat =
    "POST /api/AppCert/EnrollCert HTTP/1.1\r\nHost: %s\r\nContent-Type: application/json\r\n"
    "Accept-Encoding: identity\r\nConnection: close\r\nContent-Length: %d\r\n\r\n%s";
constexpr std::string_view kCertificateMarker = "-----BEGIN CERTIFICATE-----";
constexpr std::string_view kLineTooLong = "line longer than %d bytes";
constexpr std::string_view kOutputTooLong = "output longer than %d bytes";

bool isIpAddress(const std::string& host) {
    ASN1_OCTET_STRING* address = a2i_IPADDRESS(host.c_str());
    ASN1_OCTET_STRING_free(address);
    return address != nullptr;
}

// An IPv6 address as URLs write it, [::1], without its brackets.
std::string withoutBrackets(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

}  // namespace

std::vector<std::string> opensslArguments(const EngineClientSettings& s) {
    std::vector<std::string> args{
        "s_client", "-quiet",   "-ign_eof", "-connect",         s.host + ":" + s.port,
        "-cert",    s.certFile, "-key",     s.keyReference,     "-keyform",
        "engine",   "-engine",  s.engine,   "-ignore_critical", "-verify",
        "2",
    };
    // An address (an IPv6 one with or without brackets) is matched against the
    // certificate's IP entries, a name against its DNS names; -connect keeps
    // the brackets, which tell the address from the port.
    const std::string bare = withoutBrackets(s.host);
    const bool address = isIpAddress(bare);
    args.insert(args.end(),
                {address ? "-verify_ip" : "-verify_hostname", address ? bare : s.host, "-verify_return_error"});
    // The server name goes out (SNI) for every name, so that a server with
    // several names presents the right certificate; never for an address.
    if (!address && !s.host.empty()) {
        args.emplace_back("-servername");
        args.push_back(s.host);
    }
    // A server that asks for the client certificate only for the enrol path
    // does so after a TLS 1.3 handshake.
    args.emplace_back("-enable_pha");
    return args;
}

std::string enrollRequestText(std::string_view host, std::string_view body) {
    return formatMessage(kRequestFormat, {host, body.size(), body});
}

Expected<std::string> findResponseBody(std::string_view output, bool cutShort) {
    while (!output.empty()) {
        const std::size_t end = output.find('\n');
        const std::size_t withEnd = end == std::string_view::npos ? output.size() : end + 1;
        if (withEnd > kMaxResponseLine) return makeError(kLineTooLong, {kMaxResponseLine});
        if (cutShort && end == std::string_view::npos) break;  // the rest of this line was cut off
        std::string_view line = output.substr(0, end == std::string_view::npos ? output.size() : end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        if (line.find(kCertificateMarker) != std::string_view::npos) return std::string(line) + "\n";
        output.remove_prefix(withEnd);
    }
    if (cutShort) return makeError(kOutputTooLong, {kMaxAnswerBody});
    return std::string();
}

}  // namespace certkeep
