#pragma once
// What an operation that can fail gives back: its value, or a text saying
// what failed and where (a file name, a line, a key), ready for the log or
// the player. Failing always carries such a text, so an empty error never
// passes for success.
//
//     Engine::Result<Scene*> LoadScene(...);
//     if (auto scene = LoadScene(...)) Use(*scene); else Log::Error(scene.Error());
//     return Engine::Failure{"camp.json:12: no such template"};
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

// The failed side of any Result: `return Failure{"what and where"};`.
struct Failure {
    std::string error;
};

namespace Detail {
// A failure without a text would read as nothing wrong in every message.
inline std::string NamedError(std::string error) {
    return error.empty() ? std::string("failed (no reason given)") : std::move(error);
}
} // namespace Detail

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {} // NOLINT: a value converts, as `return value;`
    Result(Failure failure) : error_(Detail::NamedError(std::move(failure.error))) {}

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

private:
    void Checked() const {
        if (!value_) throw std::logic_error("value of a failed result: " + error_);
    }
    std::optional<T> value_;
    std::string error_;
};

// For operations that give nothing but success or a reason for failing.
template <> class [[nodiscard]] Result<void> {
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
