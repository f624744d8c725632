// The main menu page: the career, garage, shop and settings buttons, the slide panel and the exit prompt.
#pragma once

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/MenuController.hpp"

namespace engine {
class Button;
}

/// The "MainMenu" page. The career button enters the career mode and opens the route selection;
/// the garage, shop and settings buttons open their pages; the navigator button is a close cross
/// that asks whether to leave the game (so does the device's back button).
class MainMenu : public MenuController {
public:
    engine::Ref<engine::Button> careerModeButton;
    engine::Ref<engine::Button> garageButton;
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Button> settingButton;
    engine::Ref<engine::Button> slideButton;
    // Buttons of the page that no code gives a listener.
    engine::Ref<engine::Button> freeModeButton;
    engine::Ref<engine::Button> multiplayerModeButton;
    engine::Ref<engine::Button> modButton;
    engine::Ref<engine::Button> facebookButton;
    engine::Ref<engine::Button> twitterButton;
    engine::Ref<engine::Button> instagramButton;
    /// Moved to its mirror image across x = 0 by the slide button.
    engine::Ref<engine::GameObject> slidePanel;
    /// Turned about z by the slide button.
    engine::Ref<engine::GameObject> arrow;
    /// The page was enabled once and showed the selected bus.
    bool isLoaded = false;

    static constexpr float kSlideSeconds = 0.65f;

    void Show() override;
    void Hide() override;

    void CareerModeBtnOnClick();
    void GarageBtnOnClick();
    void ShopBtnOnClick();
    void SettingBtnOnClick();
    /// Slides the panel to the other side and turns the arrow, over 0.65 s of game time.
    void SlideBtnOnClick();
    /// Asks whether to leave the game.
    void OnPromptExit();
    /// Logs "Exit game" and quits the application.
    void OnExitGameBtnDown();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void Open(const char* menuId);
};
