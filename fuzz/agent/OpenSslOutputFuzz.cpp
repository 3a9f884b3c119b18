// Scans arbitrary output of the openssl client for the answer's JSON line.
// Byte 0 either is ignored (below 250) or puts a line of 65534 to 65539
// filler bytes in front, so that the line-length limit is reached.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "EngineClient.hpp"
#include "FuzzSupport.h"

namespace {

constexpr std::string_view kMarker = "-----BEGIN CERTIFICATE-----";

std::string Output(const std::uint8_t* data, std::size_t size) {
    const std::size_t filler = data[0] < 250 ? 0 : certkeep::kMaxResponseLine - 252 + data[0];
    return std::string(filler, 'x') + std::string(fuzz::AsText(data + 1, size - 1));
}

struct Line {
    std::size_t start;
    std::size_t withEnd;  // length with its line feed, if any
};

Line LineAt(std::string_view output, std::size_t start) {
    const std::size_t end = output.find('\n', start);
    return {start, end == std::string_view::npos ? output.size() - start : end + 1 - start};
}

// Whether a line up to the one starting at or after limit is too long.
bool LongLineBefore(std::string_view output, std::size_t limit) {
    for (std::size_t start = 0; start < output.size() && start <= limit;) {
        const Line line = LineAt(output, start);
        if (line.withEnd > certkeep::kMaxResponseLine) return true;
        start += line.withEnd;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string output = Output(data, size);
    const auto body = certkeep::findResponseBody(output);

    const std::size_t marker = output.find(kMarker);
    const std::size_t markerLineStart = marker == std::string::npos ? output.size()
                                        : output.rfind('\n', marker) == std::string::npos
                                            ? 0
                                            : output.rfind('\n', marker) + 1;
    const bool tooLong = LongLineBefore(output, markerLineStart);
    fuzz::Check(body.ok() != tooLong);
    if (!body) return 0;
    if (marker == std::string::npos) {
        fuzz::Check(body->empty());
        return 0;
    }
    // The body is the marker's line without its line end, plus one line feed.
    const Line line = LineAt(output, markerLineStart);
    std::string expected = output.substr(line.start, line.withEnd);
    if (expected.ends_with('\n')) {
        expected.pop_back();
        if (expected.ends_with('\r')) expected.pop_back();
    }
    fuzz::Check(*body == expected + "\n");
    return 0;
}
