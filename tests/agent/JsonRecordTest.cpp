/*
 * Tests the JSON mapping of the records exchanged with the server. encodeCompact writes a record
 * as compact JSON in field order, and decodeRecord and decodeRecordList read one object, or an
 * array of objects, into typed records. Decoding matches keys without regard to case, skips
 * unknown keys, accepts null, and leaves absent fields at their defaults. It returns a result
 * whose ok() is false on malformed or trailing text, a wrong top-level shape, wrong value types,
 * or nesting beyond kMaxJsonDepth.
 */
#include <gtest/gtest.h>

#include "WireRecords.hpp"

namespace certkeep {
namespace {

TEST(WireRecords, EncodeCompactlyInFieldOrder) {
    // A newline inside a value is written as the two-character escape, and no spaces appear
    // between tokens.
    EXPECT_EQ(encodeCompact(AuthDeviceRequest{"panel-0001", "-----BEGIN CERTIFICATE-----\nMII\n"}),
              R"({"deviceName":"panel-0001","iDevIdCert":"-----BEGIN CERTIFICATE-----\nMII\n"})");
    EXPECT_EQ(encodeCompact(CertCheckRequest{"x\"y"}), R"({"certificateToCk":"x\"y"})");
    // Bytes that are not UTF-8 still give valid JSON.
    EXPECT_EQ(encodeCompact(GenIdevIdRequest{"a\xff"}), "{\"csr\":\"a\xef\xbf\xbd\"}");
}

TEST(WireRecords, DecodeMatchesKeysRegardlessOfCaseAndIgnoresOthers) {
    // Key matching ignores case in either direction, and an unknown key is skipped together with
    // its whole array value.
    auto check = decodeRecord<CertCheckResponse>(R"({"CERTSTATUS":"valid","reason":"fine","extra":[1,2]})");
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check->certStatus, "valid");

    // The empty second object decodes to a record with empty text and false flags rather than
    // failing.
    auto devices = decodeRecordList<AuthDevice>(
        R"([{"devicename":"a","numActiveAppCerts":3,"DeviceHasBeenVerified":true,"lastAgentLstnEndpointPortNum":null},
            {}])");
    ASSERT_TRUE(devices.ok());
    ASSERT_EQ(devices->size(), 2u);
    EXPECT_EQ((*devices)[0].deviceName, "a");
    EXPECT_EQ((*devices)[0].numActiveAppCerts, 3);
    EXPECT_TRUE((*devices)[0].deviceHasBeenVerified);
    EXPECT_EQ((*devices)[1].deviceName, "");
    EXPECT_FALSE((*devices)[1].deviceHasBeenVerified);

    // An empty array decodes to an empty list, not an error.
    auto empty = decodeRecordList<AppCertInfo>("[]");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->empty());
}

TEST(WireRecords, DecodeRefusesWrongShapes) {
    // Each row is refused for a different reason: not JSON, empty input, an array where an object
    // is needed, an object where a list is needed, a number for text, a fraction for an integer,
    // text for a boolean, or anything after the closing brace.
    EXPECT_FALSE(decodeRecord<CertCheckResponse>("oops").ok());
    EXPECT_FALSE(decodeRecord<CertCheckResponse>("").ok());
    EXPECT_FALSE(decodeRecord<CertCheckResponse>("[]").ok());
    EXPECT_FALSE(decodeRecord<CertCheckResponse>(R"({"certStatus":1})").ok());
    EXPECT_FALSE(decodeRecord<CertCheckResponse>(R"({"certStatus":"valid"} trailing)").ok());
    EXPECT_FALSE(decodeRecordList<AppCertInfo>(R"({"appCert":"x"})").ok());
    EXPECT_FALSE(decodeRecordList<AuthDevice>(R"([{"numActiveAppCerts":1.5}])").ok());
    EXPECT_FALSE(decodeRecordList<AuthDevice>(R"([{"deviceHasBeenVerified":"yes"}])").ok());

    auto mismatch = decodeRecord<CertCheckResponse>(R"({"certStatus":true})");
    ASSERT_FALSE(mismatch.ok());
    // The message names the JSON kind found, the record and field, and the expected type.
    EXPECT_EQ(mismatch.error().message(),
              "json: cannot unmarshal bool into field CertCheckResponse.certStatus of type string");
}

TEST(WireRecords, DeepNestingIsMalformedButDepthInsideStringsIsNot) {
    // nested(d, s) wraps s in d pairs of brackets.
    const auto nested = [](int depth, std::string_view inner) {
        return std::string(static_cast<std::size_t>(depth), '[') + std::string(inner) +
               std::string(static_cast<std::size_t>(depth), ']');
    };
    // An extra field nested up to the bound still decodes; one level more does not.
    EXPECT_TRUE(decodeRecordList<AppCertInfo>("[{\"x\":" + nested(kMaxJsonDepth - 2, "") + "}]").ok());
    // The outer array and the object add two levels. With a bound of 64, for example,
    // kMaxJsonDepth - 2 inner arrays make exactly 64 levels, while kMaxJsonDepth - 1 makes 65 and
    // is refused.
    const auto deep = decodeRecordList<AppCertInfo>("[{\"x\":" + nested(kMaxJsonDepth - 1, "") + "}]");
    ASSERT_FALSE(deep.ok());
    EXPECT_EQ(deep.error().message(), "json: malformed: arrays and objects nested deeper than 64 levels");
    // Four megabytes of brackets are refused without being built.
    EXPECT_FALSE(decodeRecord<CertCheckResponse>(std::string(std::size_t{4} << 20, '[')).ok());
    // Brackets inside a text, escaped quotes included, are only text.
    const auto inText = decodeRecord<CertCheckResponse>("{\"certStatus\":\"\\\"" + std::string(100, '[') + "\"}");
    // The text begins with an escaped quote, so a scanner that ended the string there would count
    // the brackets as nesting. The decoded value keeps the quote and all 100 brackets.
    ASSERT_TRUE(inText.ok()) << inText.error().message();
    EXPECT_EQ(inText->certStatus, "\"" + std::string(100, '['));
}

}  // namespace
}  // namespace certkeep
