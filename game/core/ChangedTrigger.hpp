// Change detectors: remember the last value seen and report when a new one differs.
#pragma once

#include <optional>
#include <utility>

/// Keeps one value of T, which may be absent. `ThisFrame` is meant to be called every frame
/// with the current value; callers act only when it returns true.
template <class T>
class ChangedTrigger {
public:
    explicit ChangedTrigger(std::optional<T> initial = std::nullopt) : value_(std::move(initial)) {}

    /// False when value equals the kept one (two absent values are equal); otherwise keeps
    /// value and returns true.
    bool ThisFrame(std::optional<T> value) {
        if (value == value_) return false;
        value_ = std::move(value);
        return true;
    }

    const std::optional<T>& value() const { return value_; }

private:
    std::optional<T> value_;
};

/// `ChangedTrigger` for a plain bool; starts false unless told otherwise.
class ChangedTriggerBool {
public:
    explicit ChangedTriggerBool(bool initial = false) : value_(initial) {}

    bool ThisFrame(bool value) {
        if (value == value_) return false;
        value_ = value;
        return true;
    }

    bool value() const { return value_; }

private:
    bool value_;
};
