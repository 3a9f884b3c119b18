#pragma once
// How a protocol declares a configuration parameter, and what looking one up
// in a configuration text can answer.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace tavo {

enum class ParamKind : std::uint8_t { Text, Boolean, Number };

struct ParamDecl {
    std::string_view name;
    ParamKind kind;
    bool optional;
    bool globalOnly;   // must not be given with a node prefix
    bool perNodeOnly;  // when nodes exist, must not be given without one
};

// A converted value: the alternative matches the declaration's kind.
using ParamValue = std::variant<std::string, bool, double>;

// The numbers are part of what a failure reports, hence fixed.
enum class LookupResult : std::int32_t {
    Found = 0,
    NotNeededGlobally = 1,
    NotFound = 2,
    IllegalValue = 3,
    CantBePrefixed = 4,
    CantBeNodeIndependent = 5,
    InvalidDeclaration = 6,
};

// The part of a failure message that names what went wrong; empty for the
// results that are no failure.
std::string_view LookupMessagePart(LookupResult result);

// "Parser: parameter '<name>' <message part>".
std::string ParameterFailureText(std::string_view name, LookupResult result);

}  // namespace tavo
