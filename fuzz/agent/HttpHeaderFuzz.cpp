// Hands arbitrary answers to the server client's header callback the way
// libcurl does: one header line (with its line end) per call, the status lines
// of interim and final answers included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AnswerHeaders.hpp"
#include "FuzzSupport.h"

namespace {

// A kept line holds no line feed and does not end in a carriage return.
bool HasLineEnd(const std::string& text) { return text.find('\n') != std::string::npos || text.ends_with('\r'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::AsText(data, size);
    certkeep::Exchange exchange;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::size_t length = end == std::string_view::npos ? input.size() : end + 1;
        std::vector<char> line(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(length));
        const bool statusLine = std::string_view(line.data(), line.size()).starts_with("HTTP/");
        const std::size_t headersBefore = exchange.answer.headers.size();
        fuzz::Check(certkeep::onHeader(line.data(), 1, line.size(), &exchange) == line.size());
        input.remove_prefix(length);

        if (statusLine) fuzz::Check(exchange.answer.headers.empty() && !exchange.headersComplete);
        fuzz::Check(exchange.answer.headers.size() <= headersBefore + 1);
        fuzz::Check(!HasLineEnd(exchange.answer.status));
        for (const std::string& header : exchange.answer.headers) fuzz::Check(!header.empty() && !HasLineEnd(header));
        if (exchange.headersComplete) fuzz::Check(exchange.answer.statusCode >= 200);
    }
    exchange.answer.describe();
    return 0;
}
