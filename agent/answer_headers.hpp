#pragma once
// The answer's status line and header lines as libcurl hands them over, one
// line per call, collected into a ServerAnswer.

#include <cstddef>

#include "server_client.hpp"

namespace certkeep {

// Collects one exchange; only the final (non-1xx) answer is kept.
struct Exchange {
    ServerAnswer answer;
    bool headersComplete = false;
};

// libcurl's header callback; context is an Exchange. Returns count * size.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* context);

}  // namespace certkeep
