#include "Enrollment.hpp"

#include <atomic>
#include <thread>

#include "AnswerHeaders.hpp"
#include "CallLimits.hpp"
#include "ContentCoding.hpp"
#include "EngineClient.hpp"
#include "FileIo.hpp"
#include "Format.hpp"
#include "Log.hpp"
#include "Pem.hpp"
#include "ProcessMessages.hpp"
#include "RawAnswer.hpp"
#include "ServerClient.hpp"
#include "SilenceTimer.hpp"
#include "WireRecords.hpp"
#include "platform/Environment.hpp"
#include "platform/Process.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kCertificateType = "CERTIFICATE";
constexpr std::string_view kEcPrivateKeyType = "EC PRIVATE KEY";

constexpr std::string_view kFailedReadCsr = "Failed to read CSR file: %v";
constexpr std::string_view kFailedReadIdevIdCert = "Failed to read IDevId certificate file: %v";
constexpr std::string_view kFailedReadIdevIdKey = "Failed to read IDevId key file: %v";
constexpr std::string_view kFailedDecodeCertificate = "Failed to decode PEM block containing the certificate";
constexpr std::string_view kFailedDecodeKey = "Failed to decode PEM block containing the ECC private key";
constexpr std::string_view kFailedParseCertificate = "Failed to parse certificate: %v";
constexpr std::string_view kFailedParseKey = "Failed to parse private key: %v";
constexpr std::string_view kFailedEnroll = "Failed to enroll certificate: %v";
constexpr std::string_view kFailedParseResponse = "Failed to parse response: %v: %v";
constexpr std::string_view kFailedStartOpenssl = "Failed to start openssl: %v";
constexpr std::string_view kFailedRunOpenssl = "Failed to run openssl: %v";
constexpr std::string_view kFailedScanBody = "Failed to scan response body: %v";
constexpr std::string_view kNoOutputFor = "no output for %s, ended";
constexpr std::string_view kNoAnswerWithin = "no complete answer within %s, ended";
constexpr std::string_view kOutputLongerThan = "output longer than %d bytes, ended";
constexpr std::string_view kWithStatus = "%v (%v)";

std::string readOrFail(const std::string& path, std::string_view message) {
    auto content = readWholeFile(path);
    if (!content) fatalf(message, {content.error()});
    return std::move(*content);
}

// status: the answer's code and reason, empty when not known. An answer that
// decodes but holds no certificate fails, whatever its status; one that does
// not decode names its status too, which tells a refusal (403, an HTML page)
// from a broken answer.
void printAppCert(const std::string& body, std::string_view status) {
    const auto response = decodeRecord<EnrollCertResponse>(body);
    if (!response && status.empty()) fatalf(kFailedParseResponse, {body, response.error()});
    if (!response)
        fatalf(kFailedParseResponse,
               {body, makeError(kWithStatus, {response.error(), answerWithoutCertificate(status)})});
    if (response->appCert.empty()) fatalf(kFailedEnroll, {answerWithoutCertificate(status)});
    printResult({response->appCert});
}

// The client's output as the scan reads it: a chunked body joined into one,
// a compressed one decoded (within the answer cap), anything else unchanged.
// Bad chunk framing and a body that does not decode are fatal.
std::string joinedOutput(const std::string& output, const RawAnswer& answer, bool& cutShort) {
    if (!answer.chunked && answer.contentEncoding.empty()) return output;
    std::string body(answer.body);
    if (answer.chunked) {
        const auto joined = joinChunks(answer.body, cutShort);
        if (!joined) fatalf(kFailedParseResponse, {answer.body, joined.error()});
        cutShort = cutShort && !joined->complete;
        body = joined->body;
    }
    if (!answer.contentEncoding.empty()) {
        // The bytes of a compressed body say nothing readable: the detail alone names the fault.
        const auto decoded = decodeContent(answer.contentEncoding, body, kMaxAnswerBody);
        if (!decoded) fatalf(kFailedParseResponse, {"", decoded.error()});
        body = *decoded;
    }
    return std::string(answer.head) + body;
}

// Reads a pipe to its end on a thread of its own.
class PipeReader {
public:
    template <class Sink>
    PipeReader(std::shared_ptr<platform::OutputPipe> pipe, Sink sink)
        : thread_([pipe = std::move(pipe), sink] {
              char buffer[4096];
              for (std::size_t got; (got = pipe->read(buffer, sizeof buffer)) > 0;) sink(std::string_view(buffer, got));
          }) {}
    ~PipeReader() { finish(); }
    PipeReader(const PipeReader&) = delete;
    PipeReader& operator=(const PipeReader&) = delete;

    void finish() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

}  // namespace

void handleEnrollCert(const std::string& csrFileName, const std::string& idevidCertFile,
                      const std::string& idevidKeyFile) {
    const std::string csr = readOrFail(csrFileName, kFailedReadCsr);
    const std::string certText = readOrFail(idevidCertFile, kFailedReadIdevIdCert);
    const std::string keyText = readOrFail(idevidKeyFile, kFailedReadIdevIdKey);

    const auto certBlock = decodeFirstPemBlock(certText);
    if (!certBlock || certBlock->type != kCertificateType) fatalln({kFailedDecodeCertificate});
    const auto keyBlock = decodeFirstPemBlock(keyText);
    if (!keyBlock || keyBlock->type != kEcPrivateKeyType) fatalln({kFailedDecodeKey});
    auto certificate = parseCertificate(certBlock->bytes);
    if (!certificate) fatalf(kFailedParseCertificate, {certificate.error()});
    auto key = parseEcPrivateKey(keyBlock->bytes);
    if (!key) fatalf(kFailedParseKey, {key.error()});

    const ClientIdentity identity(std::move(*certificate), std::move(*key));
    const auto answer = callServer(ServerCall::EnrollCert, encodeCompact(EnrollCertRequest{csr}), &identity);
    if (!answer) fatalf(kFailedEnroll, {answer.error()});
    // A body cut short (a limit, a broken connection) is no answer.
    if (answer->bodyError) fatalf(kFailedEnroll, {*answer->bodyError});
    printAppCert(answer->body, answer->status);
}

void handleEnrollCertWithOpensslEngine(const std::string& csrFileName, const std::string& idevidCertFile,
                                       const std::string& idevidKeyFile, const std::string& engine) {
    const std::string csr = readOrFail(csrFileName, kFailedReadCsr);
    const std::string body = encodeCompact(EnrollCertRequest{csr});
    if (auto missing = missingServerSetting()) fatalf(kFailedStartOpenssl, {*missing});
    const std::string host = platform::getEnv(kServerHostVariable);

    platform::Process openssl(kOpensslProgram, opensslArguments({host, platform::getEnv(kServerPortVariable),
                                                                 idevidCertFile, idevidKeyFile, engine}));
    openssl.setStdin(enrollRequestText(host, body));
    // Never left connected to the server without the agent, however the agent ends.
    openssl.endWithAgent();
    auto outputPipe = openssl.stdoutPipe();
    if (!outputPipe) fatalf(kFailedStdoutPipe, {outputPipe.error()});
    auto errorPipe = openssl.stderrPipe();
    if (!errorPipe) fatalf(kFailedStderrPipe, {errorPipe.error()});

    // At most kMaxAnswerBody bytes of the output are kept; a client that shows
    // more is ended (the rest until it ends is read and dropped).
    std::string output;
    bool cutShort = false;
    std::atomic<bool> overflowed{false};
    // A client that shows nothing for the silence limit waits for a server that
    // will not answer, and one still busy after the exchange limit talks to a
    // server that drips: either is ended.
    const CallLimits limits = callLimits();
    SilenceTimer silence(limits.silence, [&openssl] { openssl.kill(); });
    SilenceTimer deadline(limits.exchange, [&openssl] { openssl.kill(); });  // never told it heard anything
    PipeReader errorCopier(*errorPipe, [&silence](std::string_view bytes) {
        silence.heard();
        copyToStandardError(bytes);
    });
    PipeReader outputCopier(*outputPipe, [&output, &cutShort, &overflowed, &silence, &openssl](std::string_view bytes) {
        silence.heard();
        const std::size_t room = kMaxAnswerBody - output.size();
        output.append(bytes.substr(0, room));
        if (bytes.size() > room && !cutShort) {
            cutShort = true;
            overflowed = true;
            openssl.kill();
        }
    });
    if (auto failure = openssl.start()) fatalf(kFailedStartOpenssl, {*failure});
    const MaybeError ended = openssl.wait();
    silence.stop();
    deadline.stop();
    errorCopier.finish();
    outputCopier.finish();
    if (overflowed) fatalf(kFailedRunOpenssl, {formatMessage(kOutputLongerThan, {kMaxAnswerBody})});
    if (ended && silence.fired())
        fatalf(kFailedRunOpenssl, {formatMessage(kNoOutputFor, {describeLimit(limits.silence)})});
    if (ended && deadline.fired())
        fatalf(kFailedRunOpenssl, {formatMessage(kNoAnswerWithin, {describeLimit(limits.exchange)})});
    if (ended) fatalf(kFailedRunOpenssl, {*ended});

    const RawAnswer answer = splitRawAnswer(output);
    const std::string scanned = joinedOutput(output, answer, cutShort);
    const auto responseBody = findResponseBody(scanned, cutShort);
    if (!responseBody) fatalf(kFailedScanBody, {responseBody.error()});
    printAppCert(*responseBody, answer.status);
}

}  // namespace certkeep
