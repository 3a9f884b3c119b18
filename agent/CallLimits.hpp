#pragma once
// Time limits that every exchange with the certificate server gets, on top of
// a call's own whole-exchange limit: connecting (TLS handshake included) must
// end within the connect limit, a call that receives nothing for the silence
// limit is given up, and no exchange lasts longer than the exchange limit (far
// above any real enrolment; it ends a server that sends a byte now and then).
// The engine enrolment applies the silence and exchange limits to the openssl
// client.

#include <chrono>
#include <string>
#include <string_view>

namespace certkeep {

struct CallLimits {
    std::chrono::milliseconds connect;
    std::chrono::milliseconds silence;
    std::chrono::milliseconds exchange;
};

inline constexpr CallLimits kDefaultCallLimits{std::chrono::seconds(30), std::chrono::seconds(60),
                                               std::chrono::minutes(5)};

// For tests only, so that they need not wait a minute: these variables, in
// milliseconds, may shorten the limits (never lengthen them). Devices never
// set them, and they are taken from the process environment only, never from
// the .env file.
inline constexpr std::string_view kTestVariablePrefix = "CERTKEEP_TEST_";
inline constexpr const char* kTestConnectLimitVariable = "CERTKEEP_TEST_CONNECT_LIMIT_MS";
inline constexpr const char* kTestSilenceLimitVariable = "CERTKEEP_TEST_SILENCE_LIMIT_MS";
inline constexpr const char* kTestExchangeLimitVariable = "CERTKEEP_TEST_EXCHANGE_LIMIT_MS";

// The limits in force now: the defaults, or shorter ones set for a test.
CallLimits callLimits();

// The whole-exchange limit of a call: its own (zero: none) or the general
// exchange limit, whichever is shorter.
std::chrono::milliseconds exchangeLimit(std::chrono::milliseconds callLimit, const CallLimits& limits);

// "5 min", "60 s", or "1500 ms" for a limit that is not whole seconds.
std::string describeLimit(std::chrono::milliseconds limit);

}  // namespace certkeep
