// The pause menu of a drive: resume, open the settings or leave the route.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/route/UIPositioner.hpp"

class GameController;
class UIController;

/// On `UIController::pauseMenu`. Opening it pauses the game; closing it (or leaving it for the
/// settings page) always leaves the game going, with a history of not started and going.
class RestMenuContainer : public engine::Behaviour {
public:
    static constexpr float kHeightWithFloatUnit = 210.0f;
    static constexpr float kHeightWithoutFloatUnit = 170.0f;

    engine::Ref<engine::RectTransform> panel;
    engine::Ref<engine::Button> closeButton, backButton, settingButton, exitButton, exitMultiplayerButton,
        floatUnitButton, reportLiveryButton;
    engine::Ref<UIPositioner> uiPositioner;
    engine::Ref<UIController> _uiManager;
    GameController* _gc = nullptr;
    bool isFloatUnitOn = false;
    bool exitGameQueued = false;

    void ShowFloatUnit(bool on);
    /// The exit button: leaves the route once, ignoring a nested request while it runs.
    void DisplayAd();
    void ContinueExitGameAfterAd();
    void ReportLiveryButton_OnClick();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(const engine::Ref<engine::Button>& button, std::function<void()> action);
    void HideMenu();

    std::vector<std::function<void()>> listenerRemovers_;
};
