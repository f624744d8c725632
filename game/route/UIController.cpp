#include "game/route/UIController.hpp"

#include "game/core/GameController.hpp"

void UIController::ExitGame() {
    if (GameController* controller = GameController::Instance()) {
        controller->EndGame(menuSceneName);
    }
}
