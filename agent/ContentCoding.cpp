/*
 * Undoes an HTTP Content-Encoding list with zlib. decodeContent parses and lowercases the
 * comma-separated codings and drops identity. It then undoes the rest from last to first, each
 * through inflateInto with the window bits of its container. The same maxSize cap applies to every
 * step and to the result, so a small compressed body cannot grow without bound.
 */
#include "ContentCoding.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

#include <zlib.h>

#include "Format.hpp"

namespace certkeep {
namespace {

constexpr std::string_view kUnknownCoding = "answer in the content coding %q, which this client cannot decode";
constexpr std::string_view kTooLarge = "decoded answer body larger than %d bytes";

// Only blanks and tabs are trimmed; tolower gets the byte as unsigned char, which keeps it defined
// for bytes above 127.
std::string lowerTrimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

constexpr std::string_view kBadData = "answer in the content coding %q does not decode: %s";
constexpr std::string_view kEndsEarly = "the compressed data ends early";

// zlib's window bits for each container: gzip header, zlib header, none.
constexpr int kGzipWindow = 16 + MAX_WBITS;
constexpr int kZlibWindow = MAX_WBITS;
constexpr int kRawWindow = -MAX_WBITS;

// Once inflateInit2 has succeeded, every return path from inflateInto calls inflateEnd and frees
// zlib's state.
struct InflateEnd {
    z_stream* stream;
    ~InflateEnd() { inflateEnd(stream); }
};

// Inflates one stream; the text of a failure, or nothing.
MaybeError inflateInto(std::string& out, std::string_view data, int windowBits, std::string_view coding,
                       std::size_t maxSize) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) return makeError(kBadData, {coding, "cannot start zlib"});
    const InflateEnd end{&stream};
    // zlib's next_in is not const; inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    char buffer[16384];
    while (true) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        const int result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        // The check comes before the append, so out never grows past maxSize.
        if (out.size() + produced > maxSize) return makeError(kTooLarge, {maxSize});
        out.append(buffer, produced);
        // Input that follows the end of the stream is ignored.
        if (result == Z_STREAM_END) return std::nullopt;
        // Truncated input gives Z_BUF_ERROR, or Z_OK with no input left and no output made. Both
        // mean "ends early" here, so the loop cannot spin forever.
        if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0 && produced == 0)) {
            return makeError(kBadData, {coding, kEndsEarly});
        }
        if (result != Z_OK) {
            return makeError(kBadData, {coding, stream.msg != nullptr ? stream.msg : "corrupt data"});
        }
    }
}

bool decodable(const std::string& coding) { return coding == "gzip" || coding == "x-gzip" || coding == "deflate"; }

}  // namespace

Expected<std::string> decodeContent(std::string_view codings, std::string_view body, std::size_t maxSize) {
    std::vector<std::string> list;
    // The condition start <= size lets the last item in. "GZip, deflate" gives "gzip" and
    // "deflate"; an empty value gives one empty item, which is dropped.
    for (std::size_t start = 0; start <= codings.size();) {
        const std::size_t comma = std::min(codings.find(',', start), codings.size());
        std::string coding = lowerTrimmed(codings.substr(start, comma - start));
        if (!coding.empty() && coding != "identity") list.push_back(std::move(coding));
        start = comma + 1;
    }
    std::string data(body);
    // Codings are listed in the order they were applied, so for "gzip, deflate" the deflate layer
    // is undone first.
    for (auto coding = list.rbegin(); coding != list.rend(); ++coding) {
        if (!decodable(*coding)) return makeError(kUnknownCoding, {*coding});
        std::string decoded;
        MaybeError failure;
        if (*coding == "deflate") {
            failure = inflateInto(decoded, data, kZlibWindow, *coding, maxSize);
            // Raw deflate is tried only if the zlib-header attempt produced no output; a failure
            // after some output stands.
            if (failure && decoded.empty()) failure = inflateInto(decoded, data, kRawWindow, *coding, maxSize);
        } else {
            failure = inflateInto(decoded, data, kGzipWindow, *coding, maxSize);
        }
        if (failure) return *failure;
        data = std::move(decoded);
    }
    // With no codings left, the body is returned as received, but it is still held to maxSize.
    if (data.size() > maxSize) return makeError(kTooLarge, {maxSize});
    return data;
}

}  // namespace certkeep
