#pragma once
// The HTTP answer as the openssl client shows it on its standard output:
// status line, header lines, an empty line and the body, exactly as the
// server sent them. Used by the engine enrolment to find the status, to
// join a body that the server sent in chunks and to learn its content coding.

#include <string>
#include <string_view>

#include "Error.hpp"

namespace certkeep {

struct RawAnswer {
    std::string status;           // code and reason of the final answer, such as "200 OK"; empty without headers
    bool chunked = false;         // its headers say Transfer-Encoding: chunked
    std::string contentEncoding;  // the value of its Content-Encoding header, empty without one
    std::string_view head;        // everything up to and including the empty line after the headers
    std::string_view body;        // the rest; the whole output when no complete header block starts it
};

// Splits the output; informational (1xx) answers before the final one belong to the head.
RawAnswer splitRawAnswer(std::string_view output);

struct JoinedChunks {
    std::string body;
    bool complete = false;  // the last (empty) chunk was met
};

// Joins the chunks of a chunked body: size lines in hexadecimal, each
// followed by that many bytes and a line end, up to a chunk of size 0;
// extensions and trailers are skipped. Malformed framing is an error. A body
// that ends early gives what it held so far, not complete; when truncated is
// false (the whole output arrived) that is an error too.
Expected<JoinedChunks> joinChunks(std::string_view body, bool truncated);

}  // namespace certkeep
