/*
 * Fills an Exchange from libcurl's two callbacks. onHeader sees the status line and each header
 * line, one per call, and a blank line ends a block. onBody appends body pieces up to
 * kMaxAnswerBody. Both refresh lastHeard, so any arriving byte counts against the silence limit.
 */
#include "AnswerHeaders.hpp"

#include <cstdlib>
#include <string>

namespace certkeep {
namespace {

std::string withoutLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

}  // namespace

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto& exchange = *static_cast<Exchange*>(context);
    exchange.lastHeard = std::chrono::steady_clock::now();
    // libcurl passes each header line with its CR LF, which are cut before the line is judged.
    const std::string line = withoutLineEnd(std::string(data, size * count));
    // Each status line starts a fresh answer. After "HTTP/1.1 100 Continue" and then "HTTP/1.1 200
    // OK", only the second survives: status becomes "200 OK" and strtol stops at the blank, giving
    // 200.
    if (line.rfind("HTTP/", 0) == 0) {
        exchange.answer = ServerAnswer{};
        exchange.headersComplete = false;
        const auto space = line.find(' ');
        exchange.answer.status = space == std::string::npos ? std::string() : line.substr(space + 1);
        exchange.answer.statusCode = std::strtol(exchange.answer.status.c_str(), nullptr, 10);
    } else if (line.empty()) {
        // A blank line after a 1xx block does not mark the headers complete; only a block with a
        // final code of 200 or more does.
        exchange.headersComplete = exchange.answer.statusCode >= 200;
    } else {
        exchange.answer.headers.push_back(line);
    }
    return size * count;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto& exchange = *static_cast<Exchange*>(context);
    exchange.lastHeard = std::chrono::steady_clock::now();
    const std::size_t length = size * count;
    // Written as a subtraction so that size plus length cannot overflow. body.size() never exceeds
    // the maximum, so the subtraction cannot wrap.
    if (length > kMaxAnswerBody - exchange.answer.body.size()) {
        exchange.bodyTooLarge = true;
        return 0;
    }
    exchange.answer.body.append(data, length);
    return length;
}

}  // namespace certkeep
