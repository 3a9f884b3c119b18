/*
 * Takes apart the captured output of the openssl client into head and body, and undoes chunked
 * transfer framing. splitRawAnswer walks status lines and header blocks and keeps only the final
 * answer's status, Transfer-Encoding and Content-Encoding; joinChunks then reads the body it left
 * as hexadecimal size lines followed by data. Both read with takeLine, which accepts LF or CRLF
 * endings, and stop instead of guessing when the text ends early.
 */
#include "RawAnswer.hpp"

#include <cctype>
#include <cstdint>
#include <optional>

#include "Format.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kHttpPrefix = "HTTP/";
constexpr std::string_view kTransferEncoding = "transfer-encoding";
constexpr std::string_view kChunked = "chunked";
constexpr std::string_view kContentEncoding = "content-encoding";
constexpr std::string_view kBadChunkSize = "malformed chunked encoding: chunk size line %q";
constexpr std::string_view kChunkWithoutLineEnd =
    "malformed chunked encoding: chunk of %d bytes not followed by a line end";
constexpr std::string_view kChunksEndEarly = "malformed chunked encoding: the body ends before its last chunk";

// One line of text without its line end (a carriage return before the line
// feed is dropped); nothing when no line feed is left.
std::optional<std::string_view> takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    text.remove_prefix(end + 1);
    return line;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Whether the last coding of a Transfer-Encoding value is chunked.
bool endsWithChunked(std::string_view value) {
    const std::size_t comma = value.rfind(',');
    // Only the last listed coding counts: "gzip, chunked" is chunked, "chunked, gzip" is not.
    return equalIgnoringCase(trimmed(comma == std::string_view::npos ? value : value.substr(comma + 1)), kChunked);
}

// The size in a chunk size line, before any extension; nothing when malformed.
std::optional<std::uint64_t> chunkSize(std::string_view line) {
    const std::string_view digits = trimmed(line.substr(0, line.find(';')));
    // At most 15 hex digits keeps the value below 16^15 = 2^60, so the size arithmetic below
    // cannot overflow.
    if (digits.empty() || digits.size() > 15) return std::nullopt;  // 15 hex digits: far above any answer
    std::uint64_t size = 0;
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        // "1a;name=x" gives digits "1a" and the size 1 * 16 + 10 = 26.
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        size = size * 16 + static_cast<std::uint64_t>(digit);
    }
    return size;
}

}  // namespace

RawAnswer splitRawAnswer(std::string_view output) {
    RawAnswer answer;
    answer.body = output;
    std::string_view rest = output;
    while (rest.starts_with(kHttpPrefix)) {
        const auto statusLine = takeLine(rest);
        // Stopping early keeps what answer already holds: the whole output as body with an empty
        // status on the first answer, or the head, body and status of the last complete answer.
        if (!statusLine) return answer;
        const std::size_t space = statusLine->find(' ');
        // Everything after the first space is the status, so "HTTP/1.1 200 OK" gives "200 OK", and
        // a status line with no space gives an empty one.
        const std::string status(space == std::string_view::npos ? std::string_view() : statusLine->substr(space + 1));
        bool chunked = false;
        std::string contentEncoding;
        while (true) {
            const auto line = takeLine(rest);
            if (!line) return answer;  // the headers never ended: no answer to speak of
            if (line->empty()) break;
            const std::size_t colon = line->find(':');
            if (colon != std::string_view::npos &&
                equalIgnoringCase(trimmed(line->substr(0, colon)), kTransferEncoding)) {
                // When Transfer-Encoding appears more than once, the last such header decides.
                chunked = endsWithChunked(line->substr(colon + 1));
            } else if (colon != std::string_view::npos &&
                       equalIgnoringCase(trimmed(line->substr(0, colon)), kContentEncoding)) {
                contentEncoding = trimmed(line->substr(colon + 1));
            }
        }
        answer.status = status;
        answer.chunked = chunked;
        answer.contentEncoding = std::move(contentEncoding);
        // The head is the output minus what is left, so it covers every answer read so far,
        // including informational ones.
        answer.head = output.substr(0, output.size() - rest.size());
        answer.body = rest;
        // "HTTP/1.1 100 Continue", a blank line and then "HTTP/1.1 200 OK" loop once more, and the
        // 200 answer's values replace the 100 answer's.
        if (!status.starts_with('1')) break;  // informational answers are followed by the final one
    }
    return answer;
}

Expected<JoinedChunks> joinChunks(std::string_view body, bool truncated) {
    JoinedChunks joined;
    const auto endedEarly = [&]() -> Expected<JoinedChunks> {
        // With truncated set, a body cut short returns the bytes joined so far with complete still
        // false.
        if (truncated) return std::move(joined);
        return makeError(kChunksEndEarly, {});
    };
    while (true) {
        const auto sizeLine = takeLine(body);
        if (!sizeLine) return endedEarly();
        const auto size = chunkSize(*sizeLine);
        if (!size) return makeError(kBadChunkSize, {*sizeLine});
        // Reading stops at the size-0 chunk, so any trailer lines after it are never looked at.
        if (*size == 0) break;
        if (*size > body.size()) {
            // The bytes of a cut-off chunk are kept before reporting the early end.
            joined.body.append(body);
            return endedEarly();
        }
        joined.body.append(body.substr(0, *size));
        body.remove_prefix(*size);
        if (body.starts_with("\r\n")) {
            body.remove_prefix(2);
        } else if (body.starts_with('\n')) {
            body.remove_prefix(1);
        } else if (body.empty() || body == "\r") {
            return endedEarly();
        } else {
            return makeError(kChunkWithoutLineEnd, {*size});
        }
    }
    joined.complete = true;  // trailers, if any, carry nothing the agent reads
    return joined;
}

}  // namespace certkeep
