// The route-complete panel: travel time, average and top speed of the drive.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

class BusSpeedAnalyzer;
class MultilanguageText;

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

/// Shown by a control of the interface; pauses the game while it is shown.
class CompleteMenuContainer : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> panel;
    engine::Ref<MultilanguageText> infoText;
    engine::Ref<MultilanguageText> travelDurText;
    engine::Ref<engine::Text> avgSpeedText;
    engine::Ref<engine::Text> maxSpeedText;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<engine::Button> floatUnitButton;

    void ShowFloatUnit(bool on);
    void ApplyFloatUnit() { ShowFloatUnit(false); }

    /// The figures the panel shows: the trip's travel time in seconds (shown in whole minutes and
    /// seconds, halves rounded to even), its average and top speed.
    struct Figures {
        int minutes = 0;
        int seconds = 0;
        float average = 0.0f;
        float top = 0.0f;
    };
    static Figures Compute(float travel, float average, float top);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<BusSpeedAnalyzer> analyzer_;
};
