#pragma once
// The answer as libcurl hands it over, collected into a ServerAnswer: the
// status line and header lines one line per call, the body in pieces.

#include <chrono>
#include <cstddef>

#include "ServerClient.hpp"

namespace certkeep {

// Far above any real answer; a longer body fails the call.
inline constexpr std::size_t kMaxAnswerBody = std::size_t{4} << 20;

// Collects one exchange; only the final (non-1xx) answer is kept.
struct Exchange {
    ServerAnswer answer;
    bool headersComplete = false;
    bool bodyTooLarge = false;
    // When the last byte of the answer arrived (or the call started or connected).
    std::chrono::steady_clock::time_point lastHeard = std::chrono::steady_clock::now();
};

// libcurl's header callback; context is an Exchange. Returns count * size.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context);

// libcurl's body callback; context is an Exchange. Returns count * size, or 0
// (which ends the transfer) once the body would grow beyond kMaxAnswerBody.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* context);

}  // namespace certkeep
