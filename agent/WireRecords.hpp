/*
 * Declares the JSON records exchanged with the certificate server, grouped as requests, responses
 * and list entries. Each record has a kName and a static fields() table of FieldRef entries.
 * Status::fields in agent_state.cpp follows the same pattern, binding JSON keys to members, so
 * generic encoders and decoders can walk any record without knowing its type.
 */
#pragma once
// The JSON records exchanged with the certificate server.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "JsonRecord.hpp"

namespace certkeep {

// Carries a certificate signing request to the server, which answers with a GenIdevIdResponse.
struct GenIdevIdRequest {
    static constexpr std::string_view kName = "GenIdevIdRequest";
    static std::span<const FieldRef<GenIdevIdRequest>> fields();
    std::string csr;
};

struct GenIdevIdResponse {
    static constexpr std::string_view kName = "GenIdevIdResponse";
    static std::span<const FieldRef<GenIdevIdResponse>> fields();
    std::string iDevIdCert;
};

// Names the device and presents its IDevID certificate for authentication.
struct AuthDeviceRequest {
    static constexpr std::string_view kName = "AuthDeviceRequest";
    static std::span<const FieldRef<AuthDeviceRequest>> fields();
    std::string deviceName;
    std::string iDevIdCert;
};

// One entry of the device list.
struct AuthDevice {
    // An entry in a list, so kName identifies the element type rather than a whole message.
    static constexpr std::string_view kName = "AuthDevice";
    static std::span<const FieldRef<AuthDevice>> fields();
    std::string objId;
    std::string deviceName;
    std::string iDevIdCertSn;
    std::string iDevIdCert;
    // The counters, flags and port start at zero or false, so a default-built entry has defined
    // values before any field is filled.
    std::int64_t numActiveAppCerts = 0;
    std::int64_t numRevokedAppCerts = 0;
    bool deviceHasSmRotBoundIdevIdCert = false;
    bool deviceHasBeenVerified = false;
    std::string lastDeviceConnectDateTime;
    std::string lastAgentLstnEndpointIpAddr;
    std::int64_t lastAgentLstnEndpointPortNum = 0;
    // The port appears both as a number and as text; both are kept as separate fields.
    std::string lastAgentLstnEndpointPortNumText;
};

struct EnrollCertRequest {
    static constexpr std::string_view kName = "EnrollCertRequest";
    static std::span<const FieldRef<EnrollCertRequest>> fields();
    std::string csr;
};

// objId is given next to the certificate so the same object can be matched with its AppCertInfo
// entry.
struct EnrollCertResponse {
    static constexpr std::string_view kName = "EnrollCertResponse";
    static std::span<const FieldRef<EnrollCertResponse>> fields();
    std::string objId;
    std::string appCert;
};

// One entry of the application-certificate list.
struct AppCertInfo {
    static constexpr std::string_view kName = "AppCertInfo";
    static std::span<const FieldRef<AppCertInfo>> fields();
    std::string objId;
    std::string ownerDeviceObjId;
    std::string ownerDeviceName;
    std::string appCertSn;
    std::string appCert;
    std::string appCertRevokeStatus;
};

struct CertCheckRequest {
    static constexpr std::string_view kName = "CertCheckRequest";
    static std::span<const FieldRef<CertCheckRequest>> fields();
    std::string certificateToCk;
};

// The status comes back as free text, not as a number like the counters elsewhere.
struct CertCheckResponse {
    static constexpr std::string_view kName = "CertCheckResponse";
    static std::span<const FieldRef<CertCheckResponse>> fields();
    std::string certStatus;
};

}  // namespace certkeep
