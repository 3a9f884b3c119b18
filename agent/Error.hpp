#pragma once
// Errors of the agent: a message, optionally wrapping the error that caused it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace certkeep {

class Error {
public:
    explicit Error(std::string message, std::shared_ptr<const Error> cause = nullptr)
        : message_(std::move(message)), cause_(std::move(cause)) {}

    const std::string& message() const { return message_; }
    // The wrapped error, or null when this error is the origin.
    const Error* cause() const { return cause_.get(); }
    std::shared_ptr<const Error> share() const { return std::make_shared<const Error>(*this); }

private:
    std::string message_;
    std::shared_ptr<const Error> cause_;
};

// Result of an operation that returns nothing on success.
using MaybeError = std::optional<Error>;

// Either a value or the error that prevented it.
template <class T>
class Expected {
public:
    Expected(T value) : content_(std::move(value)) {}      // NOLINT(google-explicit-constructor)
    Expected(Error error) : content_(std::move(error)) {}  // NOLINT(google-explicit-constructor)

    bool ok() const { return std::holds_alternative<T>(content_); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(content_); }
    const T& value() const& { return std::get<T>(content_); }
    T&& value() && { return std::get<T>(std::move(content_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const Error& error() const { return std::get<Error>(content_); }

private:
    std::variant<T, Error> content_;
};

}  // namespace certkeep
