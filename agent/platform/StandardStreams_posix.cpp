#include "platform/StandardStreams.hpp"

namespace certkeep::platform {

// POSIX streams never translate line ends.
void useByteExactStandardStreams() {}

}  // namespace certkeep::platform
