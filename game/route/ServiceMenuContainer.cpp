/*
 * Sets the paused state when the panel is enabled and lets the close button set the running state
 * and hide the panel.
 */
#include "game/route/ServiceMenuContainer.hpp"

#include "engine/core/GameObject.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameState.hpp"

void ServiceMenuContainer::OnEnable() {
    GameController* gc = GameController::Instance();
    if (gc != nullptr) {
        gc->SetGameState(GameState::ON_PAUSED);
        _uiManager = gc->uiController.get();
    }
    if (closeButton) {
        engine::Ref<ServiceMenuContainer> self(this);
        const auto id = closeButton->onClick.AddListener([self] {
            if (!self) return;
            if (GameController* controller = GameController::Instance()) {
                controller->SetGameState(GameState::ON_GOING);
            }
            self->gameObject().SetActive(false);
        });
        // Keeps the button together with its listener id so that OnDisable removes exactly what
        // this opening added; otherwise each reopening would leave one more listener on the click.
        removeClose_ = [button = closeButton, id] {
            if (button) button->onClick.RemoveListener(id);
        };
    }
}

void ServiceMenuContainer::OnDisable() {
    if (removeClose_) {
        removeClose_();
        removeClose_ = {};
    }
}
