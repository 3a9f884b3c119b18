/*
 * Copies a console answer into a caller's buffer, cut to size - 1 characters so the terminating
 * zero always fits; a size of 1 receives only the zero.
 */
#include "framework/ConsoleText.h"

#include <algorithm>
#include <cstring>

namespace tavo {

std::int32_t WriteConsoleText(char* output, std::int32_t size, std::string_view text) {
    if (output == nullptr || size <= 0) {
        return 0;
    }
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(output, text.data(), copied);
    output[copied] = '\0';
    return static_cast<std::int32_t>(copied);
}

}  // namespace tavo
