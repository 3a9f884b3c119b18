/*
 * Builds the text a failed parameter lookup reports by finding the result's message part in a
 * fixed table and joining it after the quoted parameter name.
 */
#include "config/ConfigParameter.h"

namespace tavo {

namespace {

struct MessageRow {
    LookupResult result;
    std::string_view part;
};

// Found and NotNeededGlobally map to an empty part, since neither is a failure.
constexpr MessageRow kMessageParts[] = {
    {LookupResult::Found, ""},
    {LookupResult::NotNeededGlobally, ""},
    {LookupResult::NotFound, "is not found"},
    {LookupResult::IllegalValue, "has illegal value"},
    {LookupResult::CantBePrefixed, "can't be prefixed"},
    {LookupResult::CantBeNodeIndependent, "can't be node independent"},
    {LookupResult::InvalidDeclaration, "has invalid internal specification"},
};
constexpr std::string_view kUnknownErrorPart = "has unknown error";

constexpr std::string_view kFailurePrefix = "Parser: parameter '";
constexpr std::string_view kFailureSeparator = "' ";

}  // namespace

// Any result value missing from the table, such as one cast from 7, yields kUnknownErrorPart.
std::string_view LookupMessagePart(LookupResult result) {
    for (const MessageRow& row : kMessageParts) {
        if (row.result == result) {
            return row.part;
        }
    }
    return kUnknownErrorPart;
}

// For "model" and NotFound this gives "Parser: parameter 'model' is not found".
std::string ParameterFailureText(std::string_view name, LookupResult result) {
    std::string text(kFailurePrefix);
    text += name;
    text += kFailureSeparator;
    text += LookupMessagePart(result);
    return text;
}

}  // namespace tavo
