// The platform's named axes: key-driven axes that glide with gravity and sensitivity, and analog axes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSource.hpp"
#include "engine/input/KeyCode.hpp"

namespace engine {

/// How one named axis is read. A key axis moves towards +1 while a positive key is held and towards -1
/// while a negative key is held, at `sensitivity` units a second, and falls back towards 0 at `gravity`
/// units a second when neither (or both) is held. With `snap`, pressing the opposite direction jumps to 0
/// first. An axis without keys is analog: only a value the source sets moves it.
struct AxisSettings {
    std::string name;
    KeyCode positiveKey = KeyCode::None;
    KeyCode negativeKey = KeyCode::None;
    KeyCode altPositiveKey = KeyCode::None;
    KeyCode altNegativeKey = KeyCode::None;
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    /// Analog readings whose size is below this read 0.
    float dead = 0.001f;
    bool snap = true;
    bool invert = false;
};

/// The configured axes and their values. Reading an unknown name gives 0.
class InputAxes {
public:
    /// The standard set: "Horizontal", "Vertical", "Fire1" to "Fire3", "Jump", "Mouse X", "Mouse Y",
    /// "Mouse ScrollWheel".
    InputAxes();

    /// Adds an axis or replaces the one of the same name; its value restarts at 0.
    void Configure(const AxisSettings& settings);
    /// The settings of an axis, or nullptr. Valid until the next Configure.
    const AxisSettings* Find(std::string_view name) const;

    /// Advances every axis by one frame of `deltaTime` seconds with the held keys and the source's values.
    void Update(const KeySet& held, const InputExtras& extras, float deltaTime);

    /// Smoothed value, -1 .. 1 for key axes; the source's value as given for analog axes.
    float Value(std::string_view name) const;
    /// Unsmoothed value: -1, 0 or 1 from the keys, or the source's value.
    float RawValue(std::string_view name) const;

private:
    struct Axis {
        AxisSettings settings;
        float value = 0.0f;
        float raw = 0.0f;
    };
    const Axis* Get(std::string_view name) const;
    static void Advance(Axis& axis, const KeySet& held, float deltaTime);

    std::vector<Axis> axes_;
};

}  // namespace engine
