/*
 * Brings up the main menu and starts the drive from it. Start either runs the first visit, which
 * loads and saves the player between loading-progress events, or goes straight to the menu when
 * the GameController has already been through it. Starting a new career writes the passenger legs
 * into the career mode; StartGamev2 then enters the game mode and runs LoadGameplayScene, which
 * holds the new scene back until it is nearly loaded and then lets it activate.
 * GameController::PrepareGamev2 is hooked to the scene-loaded event.
 */
#include "game/core/TitleScreenController.hpp"

#include <vector>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/QualitySettings.hpp"
#include "game/core/Database.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameMode.hpp"

namespace {
// Valid exactly while that controller lives: found on first use, cleared when it is destroyed.
TitleScreenController* instance = nullptr;

constexpr int kTargetFrameRate = 60;
}  // namespace

// Null when the scene has no such controller, which SettingsMenu uses to tell the menu scene from
// the driving scene; the search is then repeated on the next call.
TitleScreenController* TitleScreenController::Instance() {
    if (instance == nullptr) {
        instance = engine::FindObjectOfType<TitleScreenController>();
    }
    return instance;
}

void TitleScreenController::Start() {
    GameController* controller = GameController::Instance();
    controller->LoadLanguage(engine::Application::systemLanguage());
    EventManager::AddListener<UIEvent::FullScreenLoadingFinished>(this,
                                                                  &TitleScreenController::FullScreenLoadingFinished);
    if (controller->firstLoginExecuted) {
        ShowStartMenu();
        return;
    }
    FirstVisit();
}

void TitleScreenController::FirstVisit() {
    GameController* controller = GameController::Instance();
    Player* player = controller->player;
    engine::QualitySettings::SetQualityLevel(player->settings->graphic);
    player->LoadFromPlayerPref();
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(0.0f, 80.0f, "Login & Load Player Data"));
    EventManager::TriggerEvent(UIEvent::ResetMenu{});
    EventManager::TriggerEvent(UIEvent::ShowDisplayHeader(true, true));
    player->SaveToPlayerPref();
    EventManager::TriggerEvent(UIEvent::FullScreenLoading(80.0f, 100.0f, "Preparing Bus"));
    // Held by the GameController rather than here, because this object goes away with the scene
    // change.
    controller->firstLoginExecuted = true;
    ShowStartMenu();
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
}

void TitleScreenController::OnDestroy() {
    EventManager::RemoveListener<UIEvent::FullScreenLoadingFinished>(
        this, &TitleScreenController::FullScreenLoadingFinished);
    // Clears the pointer only if it is this object's, so another controller found in the meantime
    // stays reachable.
    if (instance == this) {
        instance = nullptr;
    }
}

void TitleScreenController::ShowStartMenu() {
    engine::Log::Info("ShowStartMenu & load ui");
    EventManager::TriggerEvent(UIEvent::LoadUI{});
    if (rotateGarasi) {
        rotateGarasi->StartRotation = true;
    }
    if (menuHolder) {
        menuHolder->Goto("MainMenu");
    }
    EventManager::TriggerEvent(UIEvent::ShowDisplayHeader(true, true));
}

void TitleScreenController::StartCareerMode(bool isContinue, std::function<void()> onStart,
                                            std::function<void()>) {
    GameController* controller = GameController::Instance();
    const std::vector<std::string> cities = *controller->shortestPath;
    EventManager::TriggerEvent(UIEvent::ShowLoading("Checking stamina", LoadingMode::Plain, true, nullptr));
    engine::Log::Info(std::string("TriggerEvent  ") + (isContinue ? "True" : "False"));
    if (isContinue) {
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
        StartGamev2(false);
    } else {
        std::vector<JsonDatabase::PassengerDestination> destinations;
        // Each pair of neighbours makes a leg: A, B, C gives A to B and B to C. Writing i + 1 <
        // size() instead of i < size() - 1 matters for an empty path, where the unsigned
        // subtraction would wrap.
        for (std::size_t i = 0; i + 1 < cities.size(); ++i) {
            JsonDatabase::PassengerDestination leg;
            leg.source = cities[i];
            leg.destination = cities[i + 1];
            leg.amount = controller->database->GetPassengerRoute(cities[i], cities[i + 1]);
            destinations.push_back(std::move(leg));
        }
        // Has to be in place before StartGamev2 enters the mode and starts the load.
        GameMode::CAREER_MODE->LastPassengerData().passengerDestination = std::move(destinations);
        StartGamev2(false);
        EventManager::TriggerEvent(UIEvent::ShowLoading(false));
    }
    // Called even when StartGamev2 turned the start down, and without a test, so callers must pass
    // a callable function: an empty std::function throws.
    onStart();
}

void TitleScreenController::StartGamev2(bool) {
    // One gameplay load at a time: a second start (Ready tapped twice in a frame) would queue a
    // second held load behind the first, and the first activation takes this controller with it.
    if (gameplayLoad_ && !gameplayLoad_->isDone()) {
        engine::Log::Warning("The gameplay scene is already loading");
        return;
    }
    GameController* controller = GameController::Instance();
    if (controller->gameMode != nullptr) {
        controller->gameMode->Enter();
    }
    StartRoutine(LoadGameplayScene());
    if (menu && menu->loadingListener && menu->loadingListener->StreamerLoading) {
        menu->loadingListener->StreamerLoading->SetActive(true);
    }
}

void TitleScreenController::PlayGame(bool isContinue) { StartGamev2(isContinue); }

void TitleScreenController::ExitGame() { engine::Application::Quit(); }

void TitleScreenController::FullScreenLoadingFinished(const UIEvent::FullScreenLoadingFinished&) {}

engine::Routine TitleScreenController::LoadGameplayScene() {
    // Hooked before the load is requested so that the event cannot be missed; a load that fails to
    // start unhooks it, or the next attempt would add the handler again.
    engine::SceneManager::sceneLoaded.Add(GameController::Instance(), &GameController::PrepareGamev2);
    // The sequence holds its own load: the member only tells a second start that one is under way.
    std::shared_ptr<engine::AsyncOperation> load =
        engine::SceneManager::LoadSceneAsync("Gameplay", engine::LoadSceneMode::Single);
    gameplayLoad_ = load;
    if (!load) {
        engine::SceneManager::sceneLoaded.Remove(GameController::Instance(), &GameController::PrepareGamev2);
        co_return;
    }
    load->SetAllowSceneActivation(false);
    while (load->progress() < 0.9f) {
        co_await engine::NextFrame();
    }
    // Activation in Single mode replaces the scene this object belongs to, so nothing that needs
    // the controller may follow.
    load->SetAllowSceneActivation(true);
}
