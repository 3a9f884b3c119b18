#pragma once
// Decoding of an answer body by its Content-Encoding, for the engine
// enrolment, which reads the raw HTTP answer (libcurl decodes its own).

#include <cstddef>
#include <string>
#include <string_view>

#include "Error.hpp"

namespace certkeep {

// The body as sent before the codings of the Content-Encoding value were
// applied (they are undone last first): gzip (or x-gzip), deflate (zlib data,
// or raw deflate as some servers send it) and identity. Any other coding is
// an error naming it, and so is a decoded body longer than maxSize (a small compressed answer may
// expand without bound).
Expected<std::string> decodeContent(std::string_view codings, std::string_view body, std::size_t maxSize);

}  // namespace certkeep
