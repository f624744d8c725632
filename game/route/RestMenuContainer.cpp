/*
 * Ties the pause state of the game to the enabled state of the menu object. OnEnable sets the
 * paused state and attaches the click handlers; OnDisable detaches them and sets the game going
 * again. The close and back handlers therefore only need to deactivate the object. Every handler
 * added through Listen leaves a remover behind, and the list of removers is run and emptied at
 * each closing.
 */
#include "game/route/RestMenuContainer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameState.hpp"
#include "game/route/UIController.hpp"

namespace {
void HideBigBanner() {
    if (AdManager::instance != nullptr) {
        AdManager::instance->HideBigBanner();
    }
}
}  // namespace

void RestMenuContainer::Awake() { _gc = GameController::Instance(); }

void RestMenuContainer::Start() { ShowFloatUnit(false); }

void RestMenuContainer::ShowFloatUnit(bool on) {
    if (panel) {
        // Only the height changes, to 210 with the button and 170 without it; the width is read
        // back and kept.
        panel->SetSizeDelta(engine::Vector2(panel->sizeDelta().x, on ? kHeightWithFloatUnit : kHeightWithoutFloatUnit));
    }
    if (floatUnitButton) {
        floatUnitButton->gameObject().SetActive(on);
    }
    isFloatUnitOn = on;
}

// Adds the handler and stores a closure that removes exactly this one by its id. The closure tests
// the button again when it runs, because the button may be gone by the time the menu is disabled.
void RestMenuContainer::Listen(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (!button) {
        return;
    }
    const auto id = button->onClick.AddListener(std::move(action));
    listenerRemovers_.push_back([button, id] {
        if (button) button->onClick.RemoveListener(id);
    });
}

void RestMenuContainer::HideMenu() {
    // Deactivating the object leads to OnDisable, which detaches the handlers and ends the pause.
    gameObject().SetActive(false);
    HideBigBanner();
}

void RestMenuContainer::OnEnable() {
    GameController* gc = GameController::Instance();
    if (gc != nullptr) {
        gc->SetGameState(GameState::ON_PAUSED);
        _uiManager = gc->uiController.get();
    }
    // The handlers capture this reference and test it at each click instead of relying on a bare
    // this pointer.
    engine::Ref<RestMenuContainer> self(this);
    Listen(closeButton, [self] {
        if (self) self->HideMenu();
    });
    Listen(backButton, [self] {
        if (self) self->HideMenu();
    });
    Listen(settingButton, [self] {
        GameController* controller = GameController::Instance();
        UIController* ui = controller != nullptr ? controller->uiController.get() : nullptr;
        if (!self || ui == nullptr) return;
        ui->GotoMenu(&self->gameObject(), ui->settingMenu.get());
        HideBigBanner();
    });
    Listen(exitMultiplayerButton, [self] {
        engine::Log::Info("Exit multiplayer game");
        if (self) self->DisplayAd();
    });
    Listen(exitButton, [self] {
        if (self) self->DisplayAd();
    });
    if (exitButton) exitButton->gameObject().SetActive(true);
    if (exitMultiplayerButton) exitMultiplayerButton->gameObject().SetActive(false);
    if (reportLiveryButton) reportLiveryButton->gameObject().SetActive(false);
    if (uiPositioner) {
        uiPositioner->SetPosition("local");
    }
}

void RestMenuContainer::OnDisable() {
    for (auto& remove : listenerRemovers_) {
        remove();
    }
    // Left in the list, the old removers would run again at the next closing and pile up with each
    // opening.
    listenerRemovers_.clear();
    // The history is rebuilt before the going state is set; in the other order the clearing would
    // take the new state with it.
    GameState::NOT_STARTED->Clear();
    GameState::NOT_STARTED->PushMe();
    if (GameController* gc = GameController::Instance()) {
        gc->SetGameState(GameState::ON_GOING);
    }
}

void RestMenuContainer::DisplayAd() {
    if (exitGameQueued) {
        return;
    }
    exitGameQueued = true;
    ContinueExitGameAfterAd();
}

void RestMenuContainer::ContinueExitGameAfterAd() {
    exitGameQueued = false;
    GameController* gc = GameController::Instance();
    if (UIController* ui = gc != nullptr ? gc->uiController.get() : nullptr) {
        ui->ExitGame();
    }
    HideBigBanner();
}

void RestMenuContainer::ReportLiveryButton_OnClick() { EventManager::TriggerEvent(UIEvent::ShowLiveryReporter{}); }
