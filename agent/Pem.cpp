/*
 * Finds the first well-formed PEM block in text, decodes its base64 content, and parses DER
 * certificates and EC private keys with OpenSSL. decodeFirstPemBlock scans for BEGIN lines and
 * hands each to blockAt, which matches the END line of the same type, drops any header lines with
 * skipHeaders and decodes the rest with decodeBase64. The parse functions clear the OpenSSL error
 * queue before the call and after a failure, so the reported reason belongs to this call. The
 * common-name helpers read the subject or issuer name of a parsed certificate.
 */
#include "Pem.hpp"

#include <array>

#include <openssl/err.h>

namespace certkeep {
namespace {

constexpr std::string_view kBegin = "-----BEGIN ";
constexpr std::string_view kEnd = "-----END ";
constexpr std::string_view kDashes = "-----";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trimRight(std::string_view text) {
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Standard base64 with padding; line breaks and blanks are ignored.
std::optional<std::string> decodeBase64(std::string_view text) {
    std::string compact;
    for (const char c : text) {
        if (!isSpace(c)) compact += c;
    }
    // After blanks are dropped the text must split into whole groups of four characters; "QQ=" is
    // rejected here.
    if (compact.size() % 4 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < compact.size(); i += 4) {
        std::array<int, 4> values{};
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = compact[i + j];
            const bool last = i + 4 == compact.size();
            // Padding is accepted only in the final group and only in its third or fourth place;
            // once a pad is seen, any later character other than '=' fails the decode.
            if (c == '=' && last && j >= 2) {
                ++padding;
                values[j] = 0;
                continue;
            }
            if (padding > 0 || (values[j] = base64Value(c)) < 0) return std::nullopt;
        }
        // Each group gives 24 bits and three bytes, one fewer per pad: "QQ==" gives values 16, 16,
        // 0, 0, so the single byte written is (16 << 2) | (16 >> 4) = 65.
        const unsigned triple = (static_cast<unsigned>(values[0]) << 18) | (static_cast<unsigned>(values[1]) << 12) |
                                (static_cast<unsigned>(values[2]) << 6) | static_cast<unsigned>(values[3]);
        out += static_cast<char>((triple >> 16) & 0xFF);
        if (padding < 2) out += static_cast<char>((triple >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(triple & 0xFF);
    }
    return out;
}

// Header lines ("Proc-Type: 4,ENCRYPTED") up to a blank line are not content.
std::string_view skipHeaders(std::string_view body) {
    const std::size_t firstEnd = body.find('\n');
    // Header lines are only assumed when the first line holds a colon; without a blank line after
    // them, everything is skipped and the body decodes to no bytes.
    if (body.substr(0, firstEnd).find(':') == std::string_view::npos) return body;
    std::size_t pos = 0;
    while (pos < body.size()) {
        const std::size_t end = body.find('\n', pos);
        const std::string_view line = trimRight(body.substr(pos, end == std::string_view::npos ? end : end - pos));
        pos = end == std::string_view::npos ? body.size() : end + 1;
        if (line.empty()) break;
    }
    return body.substr(pos);
}

// The block starting at text[begin], or nothing when it is malformed.
std::optional<PemBlock> blockAt(std::string_view text, std::size_t begin) {
    const std::size_t typeStart = begin + kBegin.size();
    std::size_t lineEnd = text.find('\n', typeStart);
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::string_view typeLine = trimRight(text.substr(typeStart, lineEnd - typeStart));
    if (!typeLine.ends_with(kDashes)) return std::nullopt;
    const std::string type(typeLine.substr(0, typeLine.size() - kDashes.size()));
    // The END line must name the same type as the BEGIN line, so a CERTIFICATE block closed by a
    // different END type is malformed.
    const std::string endLine = std::string(kEnd) + type + std::string(kDashes);

    const std::size_t bodyStart = lineEnd + 1;
    // An END line right after the BEGIN line gives an empty body; otherwise the END line must
    // start a later line.
    std::size_t endAt = text.compare(bodyStart, endLine.size(), endLine) == 0 ? bodyStart : std::string_view::npos;
    if (endAt == std::string_view::npos) {
        endAt = text.find("\n" + endLine, bodyStart);
        if (endAt == std::string_view::npos) return std::nullopt;
        // endAt moves past the line feed so the body slice ends before the END line itself.
        ++endAt;
    }
    // Only blanks may follow the END line on its line.
    const std::size_t afterEnd = endAt + endLine.size();
    const std::size_t nextLine = text.find('\n', afterEnd);
    if (!trimRight(text.substr(afterEnd, nextLine == std::string_view::npos ? nextLine : nextLine - afterEnd))
             .empty()) {
        return std::nullopt;
    }
    auto bytes = decodeBase64(skipHeaders(text.substr(bodyStart, endAt - bodyStart)));
    if (!bytes) return std::nullopt;
    return PemBlock{type, std::move(*bytes)};
}

std::string commonNameOf(const X509_NAME* name) {
    std::string found;
    int index = -1;
    // When a name holds several common names the last one counts.
    while ((index = X509_NAME_get_index_by_NID(name, NID_commonName, index)) >= 0) {
        const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
        unsigned char* utf8 = nullptr;
        const int length = ASN1_STRING_to_UTF8(&utf8, value);
        // A failed UTF-8 conversion keeps the value found so far, and a name with no common name
        // gives an empty string.
        if (length >= 0) found.assign(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(length));
        OPENSSL_free(utf8);
    }
    return found;
}

}  // namespace

std::optional<PemBlock> decodeFirstPemBlock(std::string_view text) {
    std::size_t from = 0;
    while (true) {
        const std::size_t begin = text.find(kBegin, from);
        if (begin == std::string_view::npos) return std::nullopt;
        // A BEGIN marker only counts at the start of a line; after a malformed block the search
        // resumes one character later, so a later block can still be found.
        if (begin == 0 || text[begin - 1] == '\n') {
            if (auto block = blockAt(text, begin)) return block;
        }
        from = begin + 1;
    }
}

Expected<Certificate> parseCertificate(std::string_view der) {
    ERR_clear_error();
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
    Certificate certificate(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
    if (!certificate) {
        std::array<char, 256> reason{};
        ERR_error_string_n(ERR_get_error(), reason.data(), reason.size());
        ERR_clear_error();
        return Error(std::string("x509: malformed certificate (") + reason.data() + ")");
    }
    // d2i_X509 advances cursor past what it read, so any byte left over after the certificate
    // makes the whole input fail.
    if (cursor != reinterpret_cast<const unsigned char*>(der.data()) + der.size()) {
        return Error("x509: trailing data");
    }
    return certificate;
}

Expected<PrivateKey> parseEcPrivateKey(std::string_view der) {
    ERR_clear_error();
    const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
    // With the type given, the type-specific structure is read: SEC 1 for EC.
    PrivateKey key(d2i_PrivateKey(EVP_PKEY_EC, nullptr, &cursor, static_cast<long>(der.size())));
    if (!key) {
        std::array<char, 256> reason{};
        ERR_error_string_n(ERR_get_error(), reason.data(), reason.size());
        ERR_clear_error();
        return Error(std::string("x509: failed to parse EC private key (") + reason.data() + ")");
    }
    return key;
}

std::string subjectCommonName(const X509* certificate) { return commonNameOf(X509_get_subject_name(certificate)); }

std::string issuerCommonName(const X509* certificate) { return commonNameOf(X509_get_issuer_name(certificate)); }

}  // namespace certkeep
