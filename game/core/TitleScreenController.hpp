// The menu scene's controller: the first-visit start-up flow, the main menu, and the start of a career route.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/bus/CameraPanRotation.hpp"
#include "game/core/Menus.hpp"
#include "game/core/MenusHolder.hpp"
#include "game/core/UIEvent.hpp"
#include "game/garage/LoadBusModel.hpp"

/// Controller of the menu scene "Main". On the first visit of a run it loads the player's data and
/// settings and requests the full-screen loading bar; on every visit it opens the main menu. It
/// starts a career route for the career mode and loads the gameplay scene in the background.
class TitleScreenController : public engine::Behaviour {
public:
    engine::Ref<Menus> menu;
    engine::Ref<MenusHolder> menuHolder;
    engine::Ref<LoadBusModel> LoadBus;
    engine::Ref<CameraPanRotation> rotateGarasi;
    /// Start time of day the player chose on the title screen, in seconds; nothing reads it yet.
    float daySetting = 0.0f;

    /// The title controller of the loaded scenes, looked up again whenever the one found before
    /// has been destroyed; null when the menu scene is not loaded.
    static TitleScreenController* Instance();

    /// Opens the main menu and shows the header.
    void ShowStartMenu();
    /// Fills the passenger destinations of a new career, enters the game mode and loads the
    /// gameplay scene; then calls onStart (which must be given). onError is never called.
    void StartCareerMode(bool isContinue, std::function<void()> onStart, std::function<void()> onError);
    /// Enters the game mode, starts the gameplay scene's load and shows the streaming overlay.
    void StartGamev2(bool isContinue);
    /// Calls StartGamev2; bound to a button.
    void PlayGame(bool isContinue);
    /// Quits the application; bound to a button.
    void ExitGame();
    /// Listener of UIEvent::FullScreenLoadingFinished; does nothing.
    void FullScreenLoadingFinished(const UIEvent::FullScreenLoadingFinished& message);

    /// Timed sequence: loads "Gameplay" in place of the loaded scenes with its activation held
    /// until the load reaches 0.9, then lets it activate.
    engine::Routine LoadGameplayScene();

    void Start() override;
    void OnDestroy() override;

private:
    void FirstVisit();

    std::shared_ptr<engine::AsyncOperation> gameplayLoad_;
};
