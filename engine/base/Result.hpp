#pragma once
// What an operation that can fail gives back: its value, or a text saying
// what failed and where (a file name, a line, a key), ready for the log or
// the player. Failing always carries such a text, so an empty error never
// passes for success.
//
//     Engine::Result<Scene*> LoadScene(...);
//     if (auto scene = LoadScene(...)) Use(*scene); else Log::Error(scene.Error());
//     return Engine::Failure{"camp.json:12: no such template"};
//
// Where callers tell failures apart (a file that is missing is a first run,
// one that cannot be read is not), the result carries a kind beside the text:
//
//     Engine::Result<Bytes, NotRead> Read(...);
//     return Engine::FailureOf<NotRead>{NotRead::Missing, "save.data: does not exist"};
//     if (!read && read.Kind() == NotRead::Missing) ...
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

// The failed side of any Result: `return Failure{"what and where"};`.
struct Failure {
    std::string error;
};

// The failed side of a Result whose failures come in kinds.
template <class Kind> struct FailureOf {
    Kind kind;
    std::string error;
};

namespace Detail {

// A failure without a text would read as nothing wrong in every message.
inline std::string NamedError(std::string error) {
    return error.empty() ? std::string("failed (no reason given)") : std::move(error);
}

// The value or the error text, which every Result with a value has.
template <class T> class ValueOrError {
public:
    explicit operator bool() const { return value_.has_value(); }
    // Empty on success.
    const std::string& Error() const { return error_; }

    // Throws std::logic_error on a failed result: reading a value that is not
    // there is the caller's mistake, never something to carry on from.
    T& Value() & { return Checked(), *value_; }
    const T& Value() const& { return Checked(), *value_; }
    T&& Value() && { return Checked(), std::move(*value_); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    // The value, or `fallback` on a failure (whose text the caller has no use for).
    T ValueOr(T fallback) && { return value_ ? std::move(*value_) : std::move(fallback); }

protected:
    explicit ValueOrError(T value) : value_(std::move(value)) {}
    explicit ValueOrError(Failure failure) : error_(NamedError(std::move(failure.error))) {}
    void Checked() const {
        if (!value_) throw std::logic_error("value of a failed result: " + error_);
    }

private:
    std::optional<T> value_;
    std::string error_;
};

} // namespace Detail

template <class T, class FailureKind = void> class [[nodiscard]] Result : public Detail::ValueOrError<T> {
public:
    Result(T value) : Detail::ValueOrError<T>(std::move(value)) {} // NOLINT: a value converts, as `return value;`
    Result(FailureOf<FailureKind> failure)
        : Detail::ValueOrError<T>(Failure{std::move(failure.error)}), kind_(failure.kind) {}

    // Which kind of failure this is; throws std::logic_error on a success, which has none.
    FailureKind Kind() const {
        if (*this) throw std::logic_error("kind of failure of a result that succeeded");
        return kind_;
    }

private:
    FailureKind kind_{};
};

template <class T> class [[nodiscard]] Result<T, void> : public Detail::ValueOrError<T> {
public:
    Result(T value) : Detail::ValueOrError<T>(std::move(value)) {} // NOLINT: a value converts, as `return value;`
    Result(Failure failure) : Detail::ValueOrError<T>(std::move(failure)) {}
};

// For operations that give nothing but success or a reason for failing.
template <> class [[nodiscard]] Result<void, void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), error_(Detail::NamedError(std::move(failure.error))) {}

    explicit operator bool() const { return !failed_; }
    const std::string& Error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

} // namespace Engine
