// The four opacity states of the driving controls: normal, low, invisible and disabled.
#pragma once

#include <string>

#include "engine/input/KeyCode.hpp"
#include "engine/math/Color.hpp"

class HUDController;
class VehicleState;

namespace engine {
class ButtonSpriteAnimator;
}

/// One opacity state of the HUD. The four states are shared objects compared by identity; the
/// HUD holds the current one and calls it every frame (`HandleInput`) and on every signal sync.
class HUDState {
public:
    static HUDState* const NORMAL;
    static HUDState* const LOW;
    static HUDState* const INVISIBLE;
    static HUDState* const DISABLED;

    const std::string steeringWheelRegion = "SteeringWheelRegion";
    const std::string steeringArrowsRegion = "SteeringArrowsRegion";
    const std::string cameraRegion = "CameraRegion";
    const std::string acceleratorRegion = "AccelRegion";
    const std::string brakeRegion = "BrakeRegion";
    const std::string hornStandardRegion = "HornStd-Region";
    const std::string wiperRegion = "WiperRegion";
    engine::KeyCode changeOpacityKey = engine::KeyCode::V;
    float opacity = 0.0f;
    float scale = 1.0f;
    float minimapOpacity = 0.0f;
    engine::Color signalOnColor;
    engine::Color signalOffColor;

    virtual ~HUDState() = default;

    /// Applies this state's opacities to every control region of the HUD.
    virtual void Enter(HUDController& hud);
    /// Key V: the next of the three cycled states; the base ignores the key.
    virtual void HandleInput(HUDController& hud);
    /// Tints the hazard, left and right signal buttons against `state`.
    virtual void SyncSignal(HUDController& hud, VehicleState* state);

protected:
    HUDState(float opacity, float minimapOpacity, engine::Color on, engine::Color off);
    HUDState(const HUDState&) = delete;
    HUDState& operator=(const HUDState&) = delete;

    /// Moves the HUD to `next` when the opacity key was pressed this frame.
    void CycleOnKey(HUDController& hud, HUDState* next) const;
    /// The selected steering kind is the steering wheel (the horn button is then hidden).
    static bool WheelSteering();
    /// The alpha of the first text in the camera region.
    void SetCameraTextAlpha(HUDController& hud, float alpha) const;
};

class HUDNormal final : public HUDState {
public:
    float specialOpacity = 1.0f;
    float pressedOpacity = 1.0f;
    float pressedScale = 1.25f;

    HUDNormal();
    void Enter(HUDController& hud) override;
    void HandleInput(HUDController& hud) override;

private:
    void EnterAnimator(HUDController& hud, const std::string& region, engine::ButtonSpriteAnimator& animator) const;
};

class HUDLow final : public HUDState {
public:
    HUDLow();
    void Enter(HUDController& hud) override;
    void HandleInput(HUDController& hud) override;
};

class HUDInvisible final : public HUDState {
public:
    HUDInvisible();
    void Enter(HUDController& hud) override;
    void HandleInput(HUDController& hud) override;
};

class HUDDisabled final : public HUDState {
public:
    HUDDisabled();
    void Enter(HUDController& hud) override;
};
