#pragma once
// A value or the message of what went wrong, for operations whose failure the caller expects and
// handles (a picture that does not decode is skipped, never fatal).

#include <optional>
#include <string>
#include <utility>

namespace gfx::codec {

template <class T>
class Result {
public:
    static Result Ok(T value) { return Result(std::move(value), {}); }
    static Result Fail(std::string message) { return Result(std::nullopt, std::move(message)); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Empty when ok(); otherwise names the problem (and the file, when one was read).
    const std::string& error() const { return error_; }

    // Only when ok().
    T& value() & { return *value_; }
    const T& value() const& { return *value_; }
    T&& value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    Result(std::optional<T> value, std::string error) : value_(std::move(value)), error_(std::move(error)) {}

    std::optional<T> value_;
    std::string error_;
};

}  // namespace gfx::codec
