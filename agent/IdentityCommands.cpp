/*
 * Implements the certificate-server commands, each a fixed sequence of file read, PEM and
 * certificate checks, a callServer request, and then printResult or a state change. The GenIdevId,
 * AuthDevice and VerifyDevice paths stop through fatalf at the first failure. Their later steps
 * dereference results on the assumption that fatalf does not return. handleSaveAppCert logs and
 * returns instead: it runs the fetched list through trySaveEntry and removes app_cert.pem when the
 * list cannot be fetched or no entry matches. app_cert.pem is named relative to the working
 * directory.
 */
#include "IdentityCommands.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "AgentState.hpp"
#include "FileIo.hpp"
#include "Log.hpp"
#include "Pem.hpp"
#include "ServerClient.hpp"
#include "WireRecords.hpp"
#include "platform/AtomicWrite.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kCertificateType = "CERTIFICATE";
// Application certificates are kept only from this issuer.
constexpr std::string_view kAppCertIssuer = "Brennhold Quillstone Ref Kit Hesmire KV7R App Cert CA";

constexpr std::string_view kFailedReadCsr = "Failed to read CSR file: %v";
constexpr std::string_view kFailedGenIdevId = "Failed to generate IDevId certificate: %v";
constexpr std::string_view kFailedReadAuth = "Failed to read auth file: %v";
constexpr std::string_view kFailedDecodePem = "Failed to decode PEM block containing the certificate: %v";
constexpr std::string_view kUnexpectedPemType = "Unexpected PEM block type: %v";
constexpr std::string_view kFailedParseCertificate = "Failed to parse certificate: %v";
constexpr std::string_view kFailedAuthenticate = "Failed to authenticate device: %v";
constexpr std::string_view kFailedReadResponse = "Failed to read response: %v";
constexpr std::string_view kFailedParseJson = "Failed to parse JSON: %v";
constexpr std::string_view kCommonNameLabel = "Common Name:";
constexpr std::string_view kAuthResponseLabel = "Auth Device Response:";
constexpr std::string_view kFoundVerifiedLabel = "Found verified device:";
constexpr std::string_view kFailedGetAppCerts = "Failed to get application certificates: %v";
constexpr std::string_view kRemovedStale = "Removed stale %s";
constexpr std::string_view kSkippingInvalidPem = "Skipping certificate %d: invalid PEM";
constexpr std::string_view kSkippingParseError = "Skipping certificate %d: parse error: %v";
constexpr std::string_view kFailedSaving = "Failed saving %s: %v";
constexpr std::string_view kRemovedStaleNoMatch = "Removed stale %s because no matching certificate exists";
constexpr std::string_view kFailedRemovingStale = "Failed removing stale %s: %v";

const std::string kAppCertName(kAppCertFile);

// An error while checking counts as absent.
bool appCertExists() {
    std::error_code ignored;
    return std::filesystem::exists(kAppCertName, ignored);
}

MaybeError removeAppCert() {
    std::error_code failure;
    // remove returns false with no error code when the file is missing; that case is turned into a
    // missing-file error, so the caller logs a failure, not a removal.
    if (std::filesystem::remove(kAppCertName, failure)) return std::nullopt;
    if (!failure) failure = std::make_error_code(std::errc::no_such_file_or_directory);
    return Error("remove " + kAppCertName + ": " + failure.message());
}

// Turns escaped line ends into real ones and leaves exactly one final line end.
std::string normaliseCertificateText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Example: the text "A\\nB  " becomes "A\nB\n": each backslash-n pair becomes a line end,
        // then outer whitespace is trimmed and one line end is added; all-whitespace input gives
        // just "\n".
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    const auto first = std::find_if_not(out.begin(), out.end(), isSpace);
    const auto last = std::find_if_not(out.rbegin(), out.rend(), isSpace).base();
    return (first < last ? std::string(first, last) : std::string()) + "\n";
}

// True when the entry was the wanted certificate and the walk is over.
bool trySaveEntry(const AppCertInfo& entry, std::int64_t number) {
    // An empty entry is skipped without a log line but has already used up its number, so log
    // lines count entries from 1 in list order.
    if (entry.appCert.empty()) return false;
    const std::string text = normaliseCertificateText(entry.appCert);
    const auto block = decodeFirstPemBlock(text);
    // Only the first PEM block of the entry is looked at, and it must be a certificate.
    if (!block || block->type != kCertificateType) {
        logPrintf(kSkippingInvalidPem, {number});
        return false;
    }
    const auto certificate = parseCertificate(block->bytes);
    if (!certificate) {
        logPrintf(kSkippingParseError, {number, certificate.error()});
        return false;
    }
    // A well-formed certificate from another issuer is skipped without a log line.
    if (issuerCommonName(certificate->get()) != kAppCertIssuer) return false;
    // Once the issuer matches, the walk ends even when writing fails, so a later matching entry is
    // never tried.
    if (auto failure = platform::atomicWrite(kAppCertName, text, platform::FileAccess::OwnerOnly)) {
        logPrintf(kFailedSaving, {kAppCertName, *failure});
    }
    return true;
}

}  // namespace

void handleGenIdevId(const std::string& csrFileName) {
    const auto csr = readWholeFile(csrFileName);
    if (!csr) fatalf(kFailedReadCsr, {csr.error()});
    const auto answer = callServer(ServerCall::GenIdevIdCert, encodeCompact(GenIdevIdRequest{*csr}));
    if (!answer) fatalf(kFailedGenIdevId, {answer.error()});
    // A body cut short (a limit, a broken connection) is no answer.
    if (answer->bodyError) fatalf(kFailedGenIdevId, {*answer->bodyError});
    // Whatever the status: an answer that holds a certificate is printed, one
    // without (not decoded, or the field empty) fails, so that nothing empty
    // is taken for a certificate.
    const auto response = decodeRecord<GenIdevIdResponse>(answer->body);
    // The error is built from the answer's status alone, since there is no certificate text to
    // report.
    if (!response || response->iDevIdCert.empty()) fatalf(kFailedGenIdevId, {answerWithoutCertificate(answer->status)});
    printResult({response->iDevIdCert});
}

void handleAuthDevice(const std::string& authFileName) {
    const auto content = readWholeFile(authFileName);
    if (!content) fatalf(kFailedReadAuth, {content.error()});
    const auto block = decodeFirstPemBlock(*content);
    // The raw content is logged as decimal bytes, which shows characters that a text rendering
    // would hide.
    if (!block) fatalf(kFailedDecodePem, {ByteList{*content}});
    if (block->type != kCertificateType) fatalf(kUnexpectedPemType, {block->type});
    const auto certificate = parseCertificate(block->bytes);
    if (!certificate) fatalf(kFailedParseCertificate, {certificate.error()});
    const std::string commonName = subjectCommonName(certificate->get());
    printResult({kCommonNameLabel, commonName});
    const auto answer =
        callServer(ServerCall::AuthenticateDevice, encodeCompact(AuthDeviceRequest{commonName, *content}));
    if (!answer) fatalf(kFailedAuthenticate, {answer.error()});
    // Part of an answer is not the server's answer.
    if (answer->bodyError) fatalf(kFailedAuthenticate, {*answer->bodyError});
    // The body is printed whatever the status, so a refusal from the server still reaches the
    // output.
    printResult({kAuthResponseLabel, answer->body});
}

void handleVerifyDevice() {
    const auto answer = callServer(ServerCall::DeviceList);
    // The transport failure uses the authenticate message, while body and decode failures have
    // their own.
    if (!answer) fatalf(kFailedAuthenticate, {answer.error()});
    if (answer->bodyError) fatalf(kFailedReadResponse, {*answer->bodyError});
    const auto devices = decodeRecordList<AuthDevice>(answer->body);
    if (!devices) fatalf(kFailedParseJson, {devices.error()});
    std::string verified;
    // Only the first verified device counts; later ones are neither printed nor stored.
    for (const auto& device : *devices) {
        if (device.deviceHasBeenVerified) {
            verified = device.deviceName;
            printResult({kFoundVerifiedLabel, verified});
            break;
        }
    }
    // Runs even when no device is verified, so a name stored earlier is overwritten with empty
    // text.
    agentState().change([&](AgentFields& fields) { fields.Device_verified = verified; });
}

bool handleSaveAppCert() {
    const auto certificates = getAppCerts();
    if (!certificates) {
        logPrintf(kFailedGetAppCerts, {certificates.error()});
        // Without a list nothing confirms the saved file, so an existing one is removed; every
        // branch here returns false.
        if (!appCertExists()) return false;
        if (auto failure = removeAppCert()) {
            logPrintf(kFailedRemovingStale, {kAppCertName, *failure});
        } else {
            logPrintf(kRemovedStale, {kAppCertName});
        }
        return false;
    }
    std::int64_t number = 0;
    for (const auto& entry : *certificates) {
        // The walk ends at the first entry whose issuer matches, whether or not its save
        // succeeded.
        if (trySaveEntry(entry, ++number)) return true;
    }
    // No entry matched: a file saved by an earlier run is stale and removed, yet the pass still
    // returns true.
    if (!appCertExists()) return true;
    if (auto failure = removeAppCert()) {
        logPrintf(kFailedRemovingStale, {kAppCertName, *failure});
    } else {
        logPrintf(kRemovedStaleNoMatch, {kAppCertName});
    }
    return true;
}

}  // namespace certkeep
