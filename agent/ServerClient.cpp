/*
 * Makes the agent's HTTPS calls to its server through libcurl. Each ServerCall has a row in kCalls
 * with its method, path, time limit and whether it sends a JSON body; callServer opens a fresh
 * connection for each call, installs the shared trust store and an optional client identity
 * through prepareTls, watches for silence through two callbacks, and collects status, headers and
 * body in an Exchange. A transport failure after the headers are complete still returns the
 * answer, with the failure in bodyError. getAppCerts shows the order a caller checks: transport
 * error, body error, status, then decoding.
 */
#include "ServerClient.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <mutex>

#include <curl/curl.h>
#include <openssl/ssl.h>

#include "AnswerHeaders.hpp"
#include "CallLimits.hpp"
#include "Format.hpp"
#include "TrustStore.hpp"
#include "platform/Environment.hpp"

namespace certkeep {
namespace {

struct CallRow {
    ServerCall call;
    const char* method;
    const char* methodTitle;  // as transport errors name it
    const char* path;
    std::chrono::milliseconds timeLimit;  // zero: none
    bool hasBody;
};

using std::chrono::milliseconds;

constexpr std::array kCalls{
    CallRow{ServerCall::GenIdevIdCert, "POST", "Post", "/api/AuthDevice/GenIdevIdCert", milliseconds(0), true},
    CallRow{ServerCall::AuthenticateDevice, "POST", "Post", "/api/AuthDevice", milliseconds(0), true},
    CallRow{ServerCall::DeviceList, "GET", "Get", "/api/AuthDevice", milliseconds(0), false},
    CallRow{ServerCall::GetCerts, "POST", "Post", "/api/AppCert/GetCerts", milliseconds(10000), true},
    CallRow{ServerCall::EnrollCert, "POST", "Post", "/api/AppCert/EnrollCert", milliseconds(0), true},
    CallRow{ServerCall::CheckActiveStatus, "POST", "Post", "/api/AppCert/CheckActiveStatus", milliseconds(5000), true},
};

constexpr std::string_view kCallFailed = "%s %q: %s";
constexpr std::string_view kBodyTooLarge = "answer body larger than %d bytes";
constexpr std::string_view kUnknownCoding = "answer in the content coding %q, which this client cannot decode (%s)";
constexpr std::string_view kVerifiedAgainst = "%s (verified against %s)";
constexpr std::string_view kSilentFor = "nothing received for %s";
constexpr std::string_view kNoCertificate = "answer with status %s holds no certificate";
constexpr std::string_view kNoCertificateNoStatus = "answer without a status line holds no certificate";
constexpr std::string_view kSettingMissing =
    "%s is not set: it is read from the environment or from .env in the working folder %s";
constexpr std::string_view kGetCertsBody = "{}";
constexpr std::string_view kFailedToCallGetCerts = "failed to call GetCerts: %w";
constexpr std::string_view kFailedToReadGetCerts = "failed to read GetCerts response: %w";
constexpr std::string_view kFailedToParseGetCerts = "failed to parse GetCerts response: %w: %s";
constexpr std::string_view kGetCertsStatus = "GetCerts returned %s: %s";

const CallRow& rowOf(ServerCall call) {
    for (const auto& row : kCalls) {
        if (row.call == call) return row;
    }
    // A call with no row falls back to the first row.
    return kCalls.front();
}

void initialiseCurlOnce() {
    static std::once_flag once;
    // curl_global_init must run once before any handle is created; call_once gives that even when
    // calls begin on several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// What the TLS context of one call gets: the shared trust anchors and, for the
// enrol call, the client identity.
struct TlsSetup {
    X509_STORE* anchors;
    const ClientIdentity* identity;  // null: none
};

// Runs when libcurl builds the TLS context for a connection. SSL_CTX_set1_cert_store takes its own
// reference to the store, so the context shares the anchors instead of taking the caller's. With
// an identity, its certificate and key are installed and checked to belong together, and any
// failing step fails the call with CURLE_SSL_CERTPROBLEM.
CURLcode prepareTls(CURL* /*handle*/, void* tlsContext, void* setupPointer) {
    auto* context = static_cast<SSL_CTX*>(tlsContext);
    const auto& setup = *static_cast<const TlsSetup*>(setupPointer);
    SSL_CTX_set1_cert_store(context, setup.anchors);
    if (setup.identity == nullptr) return CURLE_OK;
    const bool installed = SSL_CTX_use_certificate(context, setup.identity->certificate()) == 1 &&
                           SSL_CTX_use_PrivateKey(context, setup.identity->key()) == 1 &&
                           SSL_CTX_check_private_key(context) == 1;
    return installed ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

// Gives a call up once nothing has moved for the silence limit: no answer
// byte arrived and no request byte went out.
struct SilenceWatch {
    Exchange* exchange;
    std::chrono::milliseconds limit;
    curl_off_t sent = 0;
    bool silent = false;
};

// libcurl's progress callback, called about once a second even while nothing moves.
int watchSilence(void* context, curl_off_t /*expected*/, curl_off_t /*received*/, curl_off_t /*toSend*/,
                 curl_off_t sent) {
    auto& watch = *static_cast<SilenceWatch*>(context);
    const auto now = std::chrono::steady_clock::now();
    // Here only a change in the sent count moves lastHeard; silence is measured from lastHeard
    // whoever set it last.
    if (sent != watch.sent) {
        watch.sent = sent;
        watch.exchange->lastHeard = now;
    }
    watch.silent = now - watch.exchange->lastHeard >= watch.limit;
    // With a 5000 ms limit and lastHeard six seconds back, silent becomes true and the nonzero
    // return makes libcurl abort, which callServer then reports as silence.
    return watch.silent ? 1 : 0;
}

// libcurl calls this once connected (TLS handshake done), before the request
// goes out: the silence limit counts from here.
int startListening(void* context, char* /*peer*/, char* /*local*/, int /*peerPort*/, int /*localPort*/) {
    // Resetting lastHeard here keeps the time spent connecting and in the handshake out of the
    // silence count.
    static_cast<SilenceWatch*>(context)->exchange->lastHeard = std::chrono::steady_clock::now();
    return CURL_PREREQFUNC_OK;
}

}  // namespace

std::string ServerAnswer::describe() const {
    // The version is written as HTTP/1.1 because every call is pinned to that version.
    std::string text = "HTTP/1.1 " + status;
    for (const auto& header : headers) text += "\n" + header;
    return text;
}

std::string ServerAnswer::header(std::string_view name) const {
    for (const auto& line : headers) {
        const std::size_t colon = line.find(':');
        // The name must fill exactly the text before the colon, so a header with blanks before its
        // colon never matches.
        if (colon == std::string::npos || colon != name.size()) continue;
        if (!std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            })) {
            continue;
        }
        std::size_t start = colon + 1;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        // Leading blanks of the value are dropped; the first matching line wins, and an absent
        // header gives an empty string, the same as an empty value.
        return line.substr(start);
    }
    return std::string();
}

MaybeError missingServerSetting() {
    // Host is checked before port, and only the first unset one is reported, together with the
    // working folder or "(unknown)" when that cannot be read.
    for (const char* name : {kServerHostVariable, kServerPortVariable}) {
        if (!platform::getEnv(name).empty()) continue;
        std::error_code unknown;
        const std::filesystem::path folder = std::filesystem::current_path(unknown);
        return makeError(kSettingMissing, {name, unknown ? std::string("(unknown)") : folder.string()});
    }
    return std::nullopt;
}

std::string serverUrl(std::string_view path) {
    // Nothing is checked here; callServer calls missingServerSetting first so an unset variable is
    // reported instead of making a malformed URL.
    return "https://" + platform::getEnv(kServerHostVariable) + ":" + platform::getEnv(kServerPortVariable) +
           std::string(path);
}

Expected<ServerAnswer> callServer(ServerCall call, std::string_view body, const ClientIdentity* identity) {
    initialiseCurlOnce();
    const CallRow& row = rowOf(call);
    const std::string url = serverUrl(row.path);
    // CURLOPT_POSTFIELDS keeps only the pointer, so the body is held in a string that lives until
    // curl_easy_perform returns.
    const std::string requestBody(body);

    const auto failed = [&](std::string_view detail) { return makeError(kCallFailed, {row.methodTitle, url, detail}); };
    // Every failure, including these setup ones, names the call's method and URL.
    if (auto missing = missingServerSetting()) return failed(missing->message());
    const auto anchors = currentTrustStore();
    if (!anchors) return failed(anchors.error().message());
    // libcurl keeps the addresses of tls, watch, exchange and errorText, so these locals must stay
    // alive until curl_easy_perform has returned.
    const TlsSetup tls{anchors->get(), identity};
    std::unique_ptr<CURL, CurlFree> handle(curl_easy_init());
    if (!handle) return failed("cannot create an HTTP client");
    CURL* h = handle.get();
    std::array<char, CURL_ERROR_SIZE> errorText{};
    Exchange exchange;
    const CallLimits limits = callLimits();
    SilenceWatch watch{&exchange, limits.silence};

    std::unique_ptr<curl_slist, HeaderListFree> headers;
    // Releasing and resetting keeps the growing list owned by the unique_ptr after each append.
    auto addHeader = [&](const char* header) { headers.reset(curl_slist_append(headers.release(), header)); };
    addHeader("Expect:");  // no 100-continue round trip
    if (row.hasBody) addHeader("Content-Type: application/json");

    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText.data());
    // Timeouts then work without signals, so calls may run on several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(h, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    // An empty proxy turns proxy use off, including proxies named in the environment.
    curl_easy_setopt(h, CURLOPT_PROXY, "");
    // No connection is reused, so each call makes its own handshake with a context set up by
    // prepareTls for that call's identity alone.
    curl_easy_setopt(h, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // A row limit of zero means the row sets none of its own.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(exchangeLimit(row.timeLimit, limits).count()));
    // Every coding libcurl can decode is offered and decoded; the size cap
    // counts the decoded body.
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, watchSilence);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &watch);
    curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, startListening);
    curl_easy_setopt(h, CURLOPT_PREREQDATA, &watch);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange);
    // The anchors come from the shared store alone, not from files read for this call.
    curl_easy_setopt(h, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, prepareTls);
    curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &tls);
    if (row.hasBody) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, requestBody.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody.size()));
    } else {
        curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    // Everything above only configures the handle; this call does the whole exchange and returns
    // after the last callback.
    const CURLcode result = curl_easy_perform(h);
    if (result == CURLE_OK) return std::move(exchange.answer);
    // A body over the size cap is checked first, since libcurl's own text for that abort would not
    // name the cause.
    if (exchange.bodyTooLarge) return failed(formatMessage(kBodyTooLarge, {kMaxAnswerBody}));
    std::string detail = errorText[0] != '\0' ? errorText.data() : curl_easy_strerror(result);
    // A silence abort replaces libcurl's text with the limit that was reached.
    if (watch.silent) detail = formatMessage(kSilentFor, {describeLimit(limits.silence)});
    if (result == CURLE_BAD_CONTENT_ENCODING) {
        detail = formatMessage(kUnknownCoding, {exchange.answer.header("Content-Encoding"), detail});
    }
    if (result == CURLE_PEER_FAILED_VERIFICATION)
        detail = formatMessage(kVerifiedAgainst, {detail, describeTrustAnchors()});
    Error failure = failed(detail);
    // Without complete headers there is no answer to return; after them the caller still gets the
    // status and headers, with the failure in bodyError.
    if (!exchange.headersComplete) return failure;
    exchange.answer.bodyError = std::move(failure);
    return std::move(exchange.answer);
}

Error answerWithoutCertificate(std::string_view status) {
    // An empty status means the output had no status line.
    return status.empty() ? Error(std::string(kNoCertificateNoStatus)) : makeError(kNoCertificate, {status});
}

Expected<std::vector<AppCertInfo>> getAppCerts() {
    // Each failure layer gets its own wrapping message: the call failing, the body failing, a
    // status other than 200, and a body that does not decode as a list.
    auto answer = callServer(ServerCall::GetCerts, kGetCertsBody);
    if (!answer) return makeError(kFailedToCallGetCerts, {answer.error()});
    if (answer->bodyError) return makeError(kFailedToReadGetCerts, {*answer->bodyError});
    if (answer->statusCode != 200) return makeError(kGetCertsStatus, {answer->status, answer->body});
    auto list = decodeRecordList<AppCertInfo>(answer->body);
    if (!list) return makeError(kFailedToParseGetCerts, {list.error(), answer->body});
    return list;
}

}  // namespace certkeep
