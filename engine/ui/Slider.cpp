/*
 * Stores a number and bounds it both when it is written and when it is read, so a range edited
 * later still applies to the old value. Both plain setters and SetNormalizedValue end in Set.
 */
#include "engine/ui/Slider.hpp"

#include <cmath>

#include "engine/math/Mathf.hpp"

namespace engine {

float Slider::ClampValue(float value) const {
    float clamped = Mathf::Clamp(value, minValue, maxValue);
    // Halves round to even, as the platform's rounding does.
    if (wholeNumbers) clamped = std::nearbyint(clamped);
    return clamped;
}

float Slider::value() const { return ClampValue(value_); }

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::Set(float value, bool notify) {
    // NaN compares unequal to any number, so it would pass as a change below.
    if (std::isnan(value)) return;
    const float next = ClampValue(value);
    // Compares with the bounded reading, not value_: with 8 stored and maxValue lowered to 5,
    // setting 9 gives 5 against 5, no change.
    const bool changed = next != this->value();
    value_ = next;
    if (changed && notify) onValueChanged.Invoke(next);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
    return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

}  // namespace engine
