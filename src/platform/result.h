#pragma once
// The outcome of an operation that can fail for a reason the operator is
// told: its value (nothing for Result<>), or the reason in plain words. A
// caller that needs only to know whether it worked tests it as a bool.
//
// A failure that a caller must tell apart from the others (a file changed
// by another program meanwhile) is a failure type of its own, with the
// reason as its member `reason` beside what it adds: Result<T, ThatFailure>.
// Something that worked but left a warning to tell ("saved, but its
// directory could not be synced") is no failure: the value carries it.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace bw::platform {

// Why an operation failed, in plain words ("Permission denied").
struct Failure {
    std::string reason;
};

inline Failure failure(std::string reason) { return Failure{std::move(reason)}; }

template <class T = void, class Why = Failure>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Why failed) : why_(std::move(failed)) {}
    // A plain failure, for a failure type that adds to the reason.
    template <class Plain = Failure, std::enable_if_t<!std::is_same_v<Plain, Why>, int> = 0>
    Result(Failure failed) : why_{std::move(failed.reason)} {}

    explicit operator bool() const { return value_.has_value(); }
    bool ok() const { return value_.has_value(); }

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Empty when it worked.
    const std::string& reason() const { return why_.reason; }
    // The whole failure; all empty when it worked.
    const Why& why() const { return why_; }

private:
    std::optional<T> value_;
    Why why_;
};

template <class Why>
class Result<void, Why> {
public:
    Result() = default;
    Result(Why failed) : failed_(true), why_(std::move(failed)) {}
    template <class Plain = Failure, std::enable_if_t<!std::is_same_v<Plain, Why>, int> = 0>
    Result(Failure failed) : failed_(true), why_{std::move(failed.reason)} {}

    explicit operator bool() const { return !failed_; }
    bool ok() const { return !failed_; }
    const std::string& reason() const { return why_.reason; }
    const Why& why() const { return why_; }

private:
    bool failed_ = false;
    Why why_;
};

}  // namespace bw::platform
