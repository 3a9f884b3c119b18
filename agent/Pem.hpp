#pragma once
// PEM blocks and X.509 certificates.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "Error.hpp"

namespace certkeep {

struct PemBlock {
    std::string type;   // "CERTIFICATE", "EC PRIVATE KEY", ...
    std::string bytes;  // the decoded content
};

// The first well-formed block; text before it and malformed blocks are skipped.
std::optional<PemBlock> decodeFirstPemBlock(std::string_view text);

struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Certificate = std::unique_ptr<X509, X509Free>;

// A DER-encoded certificate with nothing after it.
Expected<Certificate> parseCertificate(std::string_view der);

struct PrivateKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PrivateKey = std::unique_ptr<EVP_PKEY, PrivateKeyFree>;

// An elliptic-curve private key in the SEC 1 structure ("EC PRIVATE KEY").
Expected<PrivateKey> parseEcPrivateKey(std::string_view der);

std::string subjectCommonName(const X509* certificate);
std::string issuerCommonName(const X509* certificate);

}  // namespace certkeep
