// The touch control layer of a drive: button looks in step with the bus, the camera counter and the opacity states.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/ButtonSpriteAnimator.hpp"
#include "engine/input/KeyCode.hpp"
#include "engine/input/TouchInputRig.hpp"
#include "engine/math/Color.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/bus/VehicleCameraMode.hpp"
#include "game/route/HUDState.hpp"
#include "game/route/RawImageMinimapUI.hpp"

class MachineController;
class ScreenShooter;
class VehicleState;
class ZORVEKVehicleVisualEffects;

namespace engine {
class AudioClip;
class VehicleController;
}  // namespace engine

/// The component on the control rig of the gameplay scene's interface. Sprites are sprite names;
/// the animators are the touch controls' sprite animators. The control regions are the direct
/// children of `dynamicController`, found by name (see HUDState).
class HUDController : public engine::Behaviour {
public:
    HUDState* hudState = nullptr;
    engine::Ref<engine::ButtonSpriteAnimator> gearAnimator;
    std::string forwardGearSprite, reverseGearSprite;
    bool gearState = true;
    std::string gasAxisName = "Vertical";
    int gasAxisId = 0;
    engine::Ref<engine::Text> cameraButtonText;
    engine::Ref<engine::ButtonSpriteAnimator> headlampAnimator;
    std::vector<std::string> headLampSprite;
    engine::Ref<engine::GameObject> strobesButton;
    engine::Ref<engine::ButtonSpriteAnimator> strobesAnimator;
    std::string strobesOnSprite, strobesOffSprite;
    engine::Ref<engine::ButtonSpriteAnimator> signalLeftAnimator, signalRightAnimator, signalHazardAnimator;
    engine::Ref<engine::ButtonSpriteAnimator> hornAnimator;
    engine::Ref<engine::Image> nativeUnit;
    engine::Color showColor = engine::Color::white();
    engine::Color hideColor{1.0f, 1.0f, 1.0f, 0.0f};
    engine::Ref<engine::ButtonSpriteAnimator> starterAnimator;
    std::string onSprite, offSprite;
    engine::Ref<engine::ButtonSpriteAnimator> wiperAnimator;
    std::vector<std::string> wiperSprites;
    engine::Ref<ZORVEKVehicleVisualEffects> m_visualEffects;
    engine::Ref<engine::VehicleController> m_controller;
    engine::Ref<MachineController> m_machine;
    engine::Ref<engine::TouchInputRig> _inputRig;
    engine::Ref<engine::ButtonSpriteAnimator> doorAnimator;
    std::string openSprite, closeSprite;
    engine::Ref<engine::ButtonSpriteAnimator> parkingButtonAnimator;
    std::string parkingOfSprinte, parkingOnSprite;
    std::shared_ptr<engine::AudioClip> shutterSound, bounceSound;
    /// The screenshot tool, made when the HUD starts; it reads `screenshootKey` every frame.
    std::shared_ptr<ScreenShooter> screenShooter;
    engine::KeyCode changeOpacityKey = engine::KeyCode::V;
    engine::KeyCode screenshootKey = engine::KeyCode::H;
    engine::Ref<engine::GameObject> dynamicController;
    engine::Ref<engine::GameObject> pauseButton, visibilityButton, touchZone;
    engine::Ref<RawImageMinimapUI> minimapUi;
    engine::Ref<engine::GameObject> floatHudButton;
    bool floatUnitAvailable = true;
    bool isHUDFloatAvailable = false;
    bool _firstFloatUnit = false;
    /// The cameras the counter counts; empty until the counter is first set.
    std::vector<VehicleCameraMode> activeCameraModes;
    int cameraTotal = 4;
    bool isAdsClose = false;

    void SetState(HUDState* state);
    void SyncHeadlamp(int index);
    void SyncWiper(int mode);
    void SyncStarter(bool engineOn);
    void SyncDoor(bool isOpen);
    void SetParkingBrakesButtonState(bool isOn);
    void SyncGearAnimator(bool forward);
    void SyncStrobes(bool isOn);
    void SyncCarSignals(VehicleState* state);
    void DisplayHornButton(bool on);
    void ShowNativeUnit(bool on);
    void ShowTouchScreenButtonOnly(bool on);
    void SetSwitchState(const std::string& name, bool on);
    void EnableStarter(bool on);
    bool GetGearState() const { return gearState; }
    void SyncAxisScale();
    void SetTotalCamera();
    void SetCameraState(VehicleCameraMode mode);
    void EnableHUDFloatUnit(bool on);
    void ApplyFloatUnit();
    static void ChangeHUDOpacity(engine::ButtonSpriteAnimator& animator, float opacity);
    static void ChangeHUDOpacity(engine::Text& text, float opacity);
    static void ChangeHUDConfig(engine::SpriteConfig& config, float opacity, float scale);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    static void SetSprite(const engine::Ref<engine::ButtonSpriteAnimator>& animator, const std::string& sprite);
};
