// The settings page: steering, schedule, weather, quality, driver seat, traffic and mirrors.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/CatalogueRecords.hpp"
#include "game/core/MenuController.hpp"

namespace engine {
class Button;
class Slider;
class Toggle;
}  // namespace engine
struct BusPreferenceModel;
class GameSettings;
class ZORVEKVehicleCameraController;

/// The "SettingsMenu" page, the same in the menu scene and in the driving scene. Opening it
/// pauses the game and shows the player's settings in the widgets; every change goes into the
/// player's settings object at once; closing it (the page's object deactivated) saves the
/// settings and leaves the game not started in the menu scene, going in the driving scene.
///
/// The steering, graphics, light and shadow toggles are bound with the scene to
/// `OnSteerTypeChange`, `OnQualityChange`, `OnLightQualityChange` and `OnShadowsQualityChange`.
/// Widgets marked optional may be missing from a scene.
class SettingsMenu : public MenuController {
public:
    /// One child toggle per steering mode, in mode order (Wheel, Tilt, Arrow).
    engine::Ref<engine::GameObject> steerTypeToggleGroup;
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Toggle> steerLeftToggle;
    /// Shows the opposite of the left toggle; has no listener of its own.
    engine::Ref<engine::Toggle> steerRightToggle;
    engine::Ref<engine::Toggle> scheduleMorningToggle;  ///< optional
    engine::Ref<engine::Toggle> scheduleNightToggle;    ///< optional; the opposite of morning
    engine::Ref<engine::Toggle> timeCycleToggle;        ///< optional
    engine::Ref<engine::Toggle> rainToggle;             ///< optional
    /// Child toggles named "Toggle" followed by the level number.
    engine::Ref<engine::GameObject> graphicToggleGroup;
    engine::Ref<engine::GameObject> lightToggleGroup;
    engine::Ref<engine::GameObject> shadowsToggleGroup;
    engine::Ref<engine::Slider> driverPosition;  ///< optional
    /// One toggle per traffic density; the index is the density.
    std::vector<engine::Ref<engine::Toggle>> trafficDensityToggle;
    engine::Ref<engine::Toggle> leftRearviewToggle;   ///< optional
    engine::Ref<engine::Toggle> rightRearviewToggle;  ///< optional
    engine::Ref<engine::Button> CloseButton;          ///< optional

    /// The player's own settings object, edited in place while the page is open.
    std::shared_ptr<GameSettings> _playerSetting;
    /// The steering record of the current steering id.
    Steer _selectedSteer;
    /// Bus id of the selected bus's preference, looked up in `_playerSetting` when it is used:
    /// the preference list may grow while the page is open, so no pointer into it is kept.
    std::string _busPrefId;
    engine::Ref<ZORVEKVehicleCameraController> vehicleCameraController;
    /// The catalogue's steering records.
    std::vector<Steer> steers;

    void Show() override;
    void Hide() override;

    /// Puts the player's settings into the widgets (each widget's listener writes the value back,
    /// so a value outside a slider's range is clamped to it).
    void GetPlayerSettings();
    void OnCloseButtonClick();
    void OnSensitivityChange(float value);
    void OnQualityChange(int value);
    void OnLightQualityChange(int value);
    void OnShadowsQualityChange(int value);
    void OnSteerTypeChange(const std::string& id);
    void UpdateShadersShadowsQuality();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AttachListeners();
    void RemoveListeners();
    void BindToggle(const engine::Ref<engine::Toggle>& toggle, bool GameSettings::*field);
    static void TurnOnChild(const engine::Ref<engine::GameObject>& group, const std::string& childName);
    static void SetToggle(const engine::Ref<engine::Toggle>& toggle, bool on);
    void ApplyOnClose();

    std::vector<std::function<void()>> listenerRemovers_;
};
