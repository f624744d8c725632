// A message bar that destroys its own object after a set time.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

/// Counts `timer` down in game time from when it is enabled and destroys its object once the
/// timer falls below 0.
class ToastBar : public engine::Behaviour {
public:
    /// Taken from the toast's own object when loaded.
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> message;
    /// Seconds left, set in the scene or template.
    float timer = 0.0f;
    bool startTimer = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
