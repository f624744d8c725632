// A slider: a value between a minimum and a maximum, optionally whole numbers only.
#pragma once

#include "engine/ui/ActionEvent.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

/// value() is always within [minValue, maxValue] (rounded with wholeNumbers), also after the range was
/// changed. onValueChanged runs only when the value really changes.
class Slider : public Selectable {
public:
    Slider() = default;
    Slider(const Slider&) = default;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;

    ActionEvent<float> onValueChanged;

    float value() const;
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value's place in the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);

    float value_ = 0.0f;
};

}  // namespace engine
