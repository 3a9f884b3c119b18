#pragma once
// Message formatting with the placeholders the agent's texts use:
//   %v  a value in its default form (error message, decimal number, text as is)
//   %w  an error's message; makeError keeps that error attached as the cause
//   %s  a text, %d a decimal integer, %q a text in double quotes with escapes
//   %%  a percent sign

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Error.hpp"

namespace certkeep {

// Raw bytes shown as their decimal values: "[45 45 10]".
struct ByteList {
    std::string bytes;
};

// A record shown as its fields in braces: "{revoked}".
struct Braced {
    std::vector<std::string> fields;
};

class FmtArg {
public:
    FmtArg(const char* text) : value_(std::string(text)) {}       // NOLINT(google-explicit-constructor)
    FmtArg(std::string_view text) : value_(std::string(text)) {}  // NOLINT(google-explicit-constructor)
    FmtArg(const std::string& text) : value_(text) {}             // NOLINT(google-explicit-constructor)
    FmtArg(bool flag) : value_(flag) {}                           // NOLINT(google-explicit-constructor)
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) FmtArg(I number)
        : value_(static_cast<std::int64_t>(number)) {}    // NOLINT(google-explicit-constructor)
    FmtArg(const Error& error) : value_(error) {}         // NOLINT(google-explicit-constructor)
    FmtArg(ByteList bytes) : value_(std::move(bytes)) {}  // NOLINT(google-explicit-constructor)
    FmtArg(Braced record) : value_(std::move(record)) {}  // NOLINT(google-explicit-constructor)

    // The operand rendered for one verb letter.
    std::string render(char verb) const;
    const Error* error() const { return std::get_if<Error>(&value_); }

private:
    std::string typeName() const;
    std::string defaultText() const;

    std::variant<std::string, bool, std::int64_t, Error, ByteList, Braced> value_;
};

std::string formatMessage(std::string_view format, std::initializer_list<FmtArg> args);

// An error whose message is the formatted text; the operand of the first %w
// becomes its cause.
Error makeError(std::string_view format, std::initializer_list<FmtArg> args);

// Operands in their default form separated by single spaces.
std::string joinOperands(std::initializer_list<FmtArg> operands);

// The text in double quotes, with control characters, quotes, backslashes and
// invalid UTF-8 escaped.
std::string quoteText(std::string_view text);

}  // namespace certkeep
