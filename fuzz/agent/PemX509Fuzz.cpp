// Reads arbitrary texts as PEM and the blocks found (or, by byte 0, the raw
// input) as X.509 certificates and SEC 1 elliptic-curve private keys. A block
// that is found is written out again as PEM and must read back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include "FuzzSupport.h"
#include "Pem.hpp"

namespace {

std::string Base64Lines(const std::string& bytes) {
    std::vector<unsigned char> encoded(4 * ((bytes.size() + 2) / 3) + 1);
    const int length = EVP_EncodeBlock(encoded.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    std::string lines;
    for (int i = 0; i < length; i += 64) {
        lines.append(reinterpret_cast<const char*>(encoded.data()) + i,
                     static_cast<std::size_t>(std::min(64, length - i)));
        lines += '\n';
    }
    return lines;
}

void CheckPemRoundTrip(const certkeep::PemBlock& block) {
    const std::string text =
        "-----BEGIN " + block.type + "-----\n" + Base64Lines(block.bytes) + "-----END " + block.type + "-----\n";
    const auto again = certkeep::decodeFirstPemBlock(text);
    fuzz::Check(again.has_value() && again->type == block.type && again->bytes == block.bytes);
}

std::string Encoded(X509* certificate) {
    unsigned char* bytes = nullptr;
    const int length = i2d_X509(certificate, &bytes);
    std::string encoded;
    if (length > 0) encoded.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    OPENSSL_free(bytes);
    return encoded;
}

void ReadDer(std::string_view der) {
    if (const auto certificate = certkeep::parseCertificate(der)) {
        // A certificate read is one that can be written out and read back the
        // same. The bytes written may differ from the input where the input
        // encodes a value in a form other than the shortest (BER, not DER).
        const std::string encoded = Encoded(certificate->get());
        const auto again = certkeep::parseCertificate(encoded);
        fuzz::Check(!encoded.empty() && again && Encoded(again->get()) == encoded);
        certkeep::subjectCommonName(certificate->get());
        certkeep::issuerCommonName(certificate->get());
    } else {
        fuzz::Check(certificate.error().message().rfind("x509: ", 0) == 0);
    }
    if (const auto key = certkeep::parseEcPrivateKey(der)) fuzz::Check(EVP_PKEY_base_id(key->get()) == EVP_PKEY_EC);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input = fuzz::AsText(data + 1, size - 1);
    if (data[0] % 2 == 1) {
        ReadDer(input);
        return 0;
    }
    const auto block = certkeep::decodeFirstPemBlock(input);
    if (!block) return 0;
    CheckPemRoundTrip(*block);
    ReadDer(block->bytes);
    return 0;
}
