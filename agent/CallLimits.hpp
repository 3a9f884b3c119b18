#pragma once
// Time limits that every exchange with the certificate server gets, on top of
// a call's own whole-exchange limit: connecting (TLS handshake included) must
// end within the connect limit, and a call that receives nothing for the
// silence limit is given up. The engine enrolment applies the silence limit
// to the openssl client's output.

#include <chrono>
#include <string>

namespace certkeep {

struct CallLimits {
    std::chrono::milliseconds connect;
    std::chrono::milliseconds silence;
};

inline constexpr CallLimits kDefaultCallLimits{std::chrono::seconds(30), std::chrono::seconds(60)};

// For tests only, so that they need not wait a minute: these variables, in
// milliseconds, may shorten the limits (never lengthen them). Devices never
// set them.
inline constexpr const char* kTestConnectLimitVariable = "CERTKEEP_TEST_CONNECT_LIMIT_MS";
inline constexpr const char* kTestSilenceLimitVariable = "CERTKEEP_TEST_SILENCE_LIMIT_MS";

// The limits in force now: the defaults, or shorter ones set for a test.
CallLimits callLimits();

// "60 s", or "1500 ms" for a limit that is not whole seconds.
std::string describeLimit(std::chrono::milliseconds limit);

}  // namespace certkeep
