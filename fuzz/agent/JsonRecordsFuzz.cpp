// Decodes arbitrary answer bodies as the records the certificate server sends
// and as the status file. Byte 0 picks the record; the rest is the text. Every
// record that decodes is encoded again and must decode to the same record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AgentState.hpp"
#include "FuzzSupport.h"
#include "JsonRecord.hpp"
#include "WireRecords.hpp"

namespace {

template <class R>
void CheckRecordRoundTrip(const R& record) {
    const std::string encoded = certkeep::encodeCompact(record);
    const auto again = certkeep::decodeRecord<R>(encoded);
    fuzz::Check(again.ok() && certkeep::encodeCompact(*again) == encoded);
}

// A refusal names the JSON decoder as its origin.
template <class T>
bool Decoded(const certkeep::Expected<T>& result) {
    if (!result) fuzz::Check(result.error().message().rfind("json: ", 0) == 0);
    return result.ok();
}

template <class R>
void DecodeOne(std::string_view text) {
    const auto record = certkeep::decodeRecord<R>(text);
    if (Decoded(record)) CheckRecordRoundTrip(*record);
}

template <class R>
void DecodeList(std::string_view text) {
    const auto records = certkeep::decodeRecordList<R>(text);
    if (!Decoded(records)) return;
    std::string encoded = "[";
    for (const R& record : *records) {
        if (encoded.size() > 1) encoded += ",";
        encoded += certkeep::encodeCompact(record);
    }
    encoded += "]";
    const auto again = certkeep::decodeRecordList<R>(encoded);
    fuzz::Check(again.ok() && again->size() == records->size());
    for (std::size_t i = 0; i < records->size(); ++i) {
        fuzz::Check(certkeep::encodeCompact((*again)[i]) == certkeep::encodeCompact((*records)[i]));
    }
}

// The status file also has its own layout, which must read back.
void DecodeStatus(std::string_view text) {
    const auto status = certkeep::decodeRecord<certkeep::Status>(text);
    if (!status) return;
    const auto again = certkeep::decodeRecord<certkeep::Status>(certkeep::encodeStatus(*status));
    fuzz::Check(again.ok() && certkeep::encodeCompact(*again) == certkeep::encodeCompact(*status));
}

using Decoder = void (*)(std::string_view);

constexpr Decoder kDecoders[] = {
    DecodeOne<certkeep::GenIdevIdResponse>, DecodeOne<certkeep::EnrollCertResponse>,
    DecodeOne<certkeep::CertCheckResponse>, DecodeList<certkeep::AuthDevice>,
    DecodeList<certkeep::AppCertInfo>,      DecodeStatus,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    kDecoders[data[0] % std::size(kDecoders)](fuzz::AsText(data + 1, size - 1));
    return 0;
}
