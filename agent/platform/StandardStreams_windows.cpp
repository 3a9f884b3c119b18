/*
 * Switches stdout and stderr to binary mode, so the C runtime writes "\n" unchanged.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/StandardStreams.hpp"

namespace certkeep::platform {

void useByteExactStandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace certkeep::platform
