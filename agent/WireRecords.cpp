/*
 * Lists, for each request and response record exchanged with the certificate server, the key of
 * each field and the member it fills, as a table of FieldRef entries. Each fields() builds its
 * table once, on the first call, as a function-local static. The returned span therefore stays
 * valid for the rest of the program.
 */
#include "WireRecords.hpp"

namespace certkeep {

std::span<const FieldRef<GenIdevIdRequest>> GenIdevIdRequest::fields() {
    using R = GenIdevIdRequest;
    // The string is the key on the wire and the member pointer is where its value goes. Renaming
    // the member leaves the key alone; renaming the string changes it.
    static const FieldRef<R> kTable[] = {{"csr", &R::csr}};
    return kTable;
}

std::span<const FieldRef<GenIdevIdResponse>> GenIdevIdResponse::fields() {
    using R = GenIdevIdResponse;
    static const FieldRef<R> kTable[] = {{"iDevIdCert", &R::iDevIdCert}};
    return kTable;
}

std::span<const FieldRef<AuthDeviceRequest>> AuthDeviceRequest::fields() {
    using R = AuthDeviceRequest;
    static const FieldRef<R> kTable[] = {
        {"deviceName", &R::deviceName},
        {"iDevIdCert", &R::iDevIdCert},
    };
    return kTable;
}

// Twelve keys. lastAgentLstnEndpointPortNum and lastAgentLstnEndpointPortNumText are separate keys
// with separate members.
std::span<const FieldRef<AuthDevice>> AuthDevice::fields() {
    using R = AuthDevice;
    static const FieldRef<R> kTable[] = {
        {"objId", &R::objId},
        {"deviceName", &R::deviceName},
        {"iDevIdCertSn", &R::iDevIdCertSn},
        {"iDevIdCert", &R::iDevIdCert},
        {"numActiveAppCerts", &R::numActiveAppCerts},
        {"numRevokedAppCerts", &R::numRevokedAppCerts},
        {"deviceHasSmRotBoundIdevIdCert", &R::deviceHasSmRotBoundIdevIdCert},
        {"deviceHasBeenVerified", &R::deviceHasBeenVerified},
        {"lastDeviceConnectDateTime", &R::lastDeviceConnectDateTime},
        {"lastAgentLstnEndpointIpAddr", &R::lastAgentLstnEndpointIpAddr},
        {"lastAgentLstnEndpointPortNum", &R::lastAgentLstnEndpointPortNum},
        {"lastAgentLstnEndpointPortNumText", &R::lastAgentLstnEndpointPortNumText},
    };
    return kTable;
}

// The same single key, csr, as GenIdevIdRequest, but on a type of its own.
std::span<const FieldRef<EnrollCertRequest>> EnrollCertRequest::fields() {
    using R = EnrollCertRequest;
    static const FieldRef<R> kTable[] = {{"csr", &R::csr}};
    return kTable;
}

std::span<const FieldRef<EnrollCertResponse>> EnrollCertResponse::fields() {
    using R = EnrollCertResponse;
    static const FieldRef<R> kTable[] = {
        {"objId", &R::objId},
        {"appCert", &R::appCert},
    };
    return kTable;
}

// Describes one element of the list that getAppCerts returns.
std::span<const FieldRef<AppCertInfo>> AppCertInfo::fields() {
    using R = AppCertInfo;
    static const FieldRef<R> kTable[] = {
        {"objId", &R::objId},
        {"ownerDeviceObjId", &R::ownerDeviceObjId},
        {"ownerDeviceName", &R::ownerDeviceName},
        {"appCertSn", &R::appCertSn},
        {"appCert", &R::appCert},
        {"appCertRevokeStatus", &R::appCertRevokeStatus},
    };
    return kTable;
}

// The request's key is certificateToCk and the answer's is certStatus; each table holds one entry.
std::span<const FieldRef<CertCheckRequest>> CertCheckRequest::fields() {
    using R = CertCheckRequest;
    static const FieldRef<R> kTable[] = {{"certificateToCk", &R::certificateToCk}};
    return kTable;
}

std::span<const FieldRef<CertCheckResponse>> CertCheckResponse::fields() {
    using R = CertCheckResponse;
    static const FieldRef<R> kTable[] = {{"certStatus", &R::certStatus}};
    return kTable;
}

}  // namespace certkeep
