#pragma once
// The outcome of an operation that can fail for a reason the operator is
// told: its value (nothing for Result<>), or the reason in plain words. A
// caller that needs only to know whether it worked tests it as a bool.
#include <optional>
#include <string>
#include <utility>

namespace bw::platform {

// Why an operation failed, in plain words ("Permission denied").
struct Failure {
    std::string reason;
};

inline Failure failure(std::string reason) { return Failure{std::move(reason)}; }

template <class T = void>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Failure failed) : reason_(std::move(failed.reason)) {}

    explicit operator bool() const { return value_.has_value(); }
    bool ok() const { return value_.has_value(); }

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Empty when it worked.
    const std::string& reason() const { return reason_; }

private:
    std::optional<T> value_;
    std::string reason_;
};

template <>
class Result<void> {
public:
    Result() = default;
    Result(Failure failed) : failed_(true), reason_(std::move(failed.reason)) {}

    explicit operator bool() const { return !failed_; }
    bool ok() const { return !failed_; }
    const std::string& reason() const { return reason_; }

private:
    bool failed_ = false;
    std::string reason_;
};

}  // namespace bw::platform
