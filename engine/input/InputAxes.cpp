/*
 * Turns held keys and source-supplied values into a raw and a smoothed number per named axis. Each
 * Update picks one of three paths for an axis: a value the source reports wins, an axis without
 * keys otherwise rests at 0, and the remaining ones glide under their keys. Readers look axes up
 * by name and get what the last Update stored.
 */
#include "engine/input/InputAxes.hpp"

#include <cmath>

#include "engine/math/Mathf.hpp"

namespace engine {
namespace {

bool Held(const KeySet& held, KeyCode key) {
    // An unassigned key slot reads as not held, whatever the set contains at that index.
    return key != KeyCode::None && held.test(static_cast<std::size_t>(key));
}

bool IsAnalog(const AxisSettings& s) {
    return s.positiveKey == KeyCode::None && s.negativeKey == KeyCode::None && s.altPositiveKey == KeyCode::None &&
           s.altNegativeKey == KeyCode::None;
}

AxisSettings KeyAxis(std::string name, KeyCode pos, KeyCode neg, KeyCode altPos, KeyCode altNeg) {
    AxisSettings s;
    s.name = std::move(name);
    s.positiveKey = pos;
    s.negativeKey = neg;
    s.altPositiveKey = altPos;
    s.altNegativeKey = altNeg;
    return s;
}

/// Buttons read as axes jump to 1 and back, as the platform's fire buttons do.
AxisSettings ButtonAxis(std::string name, KeyCode key, KeyCode alt) {
    AxisSettings s = KeyAxis(std::move(name), key, KeyCode::None, alt, KeyCode::None);
    // At 1/60 s a rate of 1000 allows a step of about 16.7, far more than the distance of 1, so
    // the value arrives within one frame.
    s.gravity = 1000.0f;
    s.sensitivity = 1000.0f;
    s.snap = false;
    return s;
}

AxisSettings AnalogAxis(std::string name) {
    AxisSettings s;
    s.name = std::move(name);
    // With no dead zone even the smallest motion passes through to the smoothed value.
    s.dead = 0.0f;
    s.snap = false;
    return s;
}

}  // namespace

InputAxes::InputAxes() {
    Configure(KeyAxis("Horizontal", KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::D, KeyCode::A));
    Configure(KeyAxis("Vertical", KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::W, KeyCode::S));
    Configure(ButtonAxis("Fire1", KeyCode::LeftControl, KeyCode::Mouse0));
    Configure(ButtonAxis("Fire2", KeyCode::LeftAlt, KeyCode::Mouse1));
    Configure(ButtonAxis("Fire3", KeyCode::LeftShift, KeyCode::Mouse2));
    Configure(ButtonAxis("Jump", KeyCode::Space, KeyCode::None));
    Configure(AnalogAxis("Mouse X"));
    Configure(AnalogAxis("Mouse Y"));
    Configure(AnalogAxis("Mouse ScrollWheel"));
}

void InputAxes::Configure(const AxisSettings& settings) {
    for (Axis& axis : axes_) {
        if (axis.settings.name == settings.name) {
            // Replacing in place keeps one axis per name, and the fresh Axis drops the old value
            // and raw reading along with the old settings.
            axis = Axis{settings};
            return;
        }
    }
    axes_.push_back(Axis{settings});
}

const AxisSettings* InputAxes::Find(std::string_view name) const {
    const Axis* axis = Get(name);
    return axis ? &axis->settings : nullptr;
}

void InputAxes::Update(const KeySet& held, const InputExtras& extras, float deltaTime) {
    for (Axis& axis : axes_) {
        auto it = extras.axes.find(axis.settings.name);
        if (it != extras.axes.end()) {
            // Only the smoothed value honours the dead zone: with dead at 0.001, a reading of
            // 0.0005 gives raw 0.0005 but value 0. No gliding is applied here. If the source later
            // stops reporting a key axis, it glides on from this last value.
            const float v = axis.settings.invert ? -it->second : it->second;
            axis.raw = v;
            axis.value = std::fabs(v) < axis.settings.dead ? 0.0f : v;
        } else if (IsAnalog(axis.settings)) {
            // Without this an analog axis would keep its last reading after the source stops
            // reporting it.
            axis.raw = 0.0f;
            axis.value = 0.0f;
        } else {
            Advance(axis, held, deltaTime);
        }
    }
}

void InputAxes::Advance(Axis& axis, const KeySet& held, float deltaTime) {
    const AxisSettings& s = axis.settings;
    const bool pos = Held(held, s.positiveKey) || Held(held, s.altPositiveKey);
    const bool neg = Held(held, s.negativeKey) || Held(held, s.altNegativeKey);
    // Opposite keys held together cancel to 0, so the axis then falls back by gravity as if
    // nothing were held.
    float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
    if (s.invert) target = -target;
    axis.raw = target;
    if (target == 0.0f) {
        axis.value = Mathf::MoveTowards(axis.value, 0.0f, s.gravity * deltaTime);
        return;
    }
    // A negative product means the value lies on the other side of 0 from the target. From 0.6
    // towards -1 with sensitivity 3 and a 0.1 s frame, snapping gives -0.3, while gliding would
    // only reach 0.3.
    if (s.snap && axis.value * target < 0.0f) axis.value = 0.0f;
    axis.value = Mathf::MoveTowards(axis.value, target, s.sensitivity * deltaTime);
}

float InputAxes::Value(std::string_view name) const {
    const Axis* axis = Get(name);
    return axis ? axis->value : 0.0f;
}

float InputAxes::RawValue(std::string_view name) const {
    const Axis* axis = Get(name);
    return axis ? axis->raw : 0.0f;
}

const InputAxes::Axis* InputAxes::Get(std::string_view name) const {
    for (const Axis& axis : axes_) {
        if (axis.settings.name == name) return &axis;
    }
    return nullptr;
}

}  // namespace engine
