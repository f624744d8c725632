// Developer overlays drawn with the immediate-mode interface: a frame counter and a time-scale slider.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.hpp"
#include "engine/ui/ImmediateGui.hpp"
#include "engine/ui/Text.hpp"

/// Shows the frames counted over the last full second of level time in the middle of the screen.
class FpsOverlay : public engine::Behaviour, public engine::ImmediateGui::Drawer {
public:
    float timeA = 0.0f;
    int fps = 0;
    int lastFPS = 0;
    /// Set with the scene.
    engine::FontStyle textStyle = engine::FontStyle::Normal;

    void OnEnable() override { engine::ImmediateGui::Register(this); }
    void OnDisable() override { engine::ImmediateGui::Unregister(this); }
    void Start() override;
    void Update() override;
    void OnGUI() override;
};

/// A slider from 0.02 to 1 that sets the game's time scale, held there while the component is on.
class RainGUI : public engine::Behaviour, public engine::ImmediateGui::Drawer {
public:
    static constexpr engine::Rect kLabelRect{15.0f, 30.0f, 120.0f, 35.0f};
    static constexpr engine::Rect kSliderRect{50.0f, 37.0f, 120.0f, 15.0f};
    float currentTime = 1.0f;

    void OnEnable() override { engine::ImmediateGui::Register(this); }
    void OnDisable() override { engine::ImmediateGui::Unregister(this); }
    void Update() override;
    void OnGUI() override;
};
