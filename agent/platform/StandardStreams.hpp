#pragma once
// The standard streams as callers read them.

namespace certkeep::platform {

// Output and log lines end in "\n" alone on every system: callers parse them
// byte for byte, so Windows' text mode must not turn "\n" into "\r\n".
void useByteExactStandardStreams();

}  // namespace certkeep::platform
