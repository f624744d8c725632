// Animation-state parameters of an object: named bools, integers, floats and triggers.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/Behaviour.hpp"

namespace engine {

/// Holds the parameters that game code sets and reads; no clips are played. A parameter exists once it
/// was set; reading one that does not exist (or has another type) gives false or 0. A trigger stays set
/// until ResetTrigger, since no transition consumes it.
///
/// A clone starts with no parameters, as an animator does when its object is instantiated.
class Animator : public Behaviour {
public:
    Animator() = default;
    Animator(const Animator& other);

    float speed = 1.0f;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Whether the trigger is set and not yet reset.
    bool GetTrigger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// How often a parameter was set (by any setter), so tests can see one-frame pulses.
    int SetCount(std::string_view name) const;

private:
    struct Trigger {
        bool set = false;
        bool operator==(const Trigger&) const = default;
    };
    using Value = std::variant<bool, int, float, Trigger>;
    struct Parameter {
        Value value;
        int setCount = 0;
    };

    void Store(std::string_view name, Value value);
    const Value* Find(std::string_view name) const;

    std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace engine
