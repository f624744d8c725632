#include "game/route/GamePause.hpp"

#include "game/core/GameController.hpp"
#include "game/route/GameState.hpp"

bool GamePause::IsPaused() {
    const GameController* gc = GameController::Instance();
    return gc != nullptr && gc->GetGameState() == GameState::ON_PAUSED;
}

void GamePause::Take(bool pausedBefore) {
    if (!held_) held_ = !pausedBefore;
    if (GameController* gc = GameController::Instance()) gc->SetGameState(GameState::ON_PAUSED);
}

void GamePause::Release() {
    if (!held_) return;
    held_ = false;
    // A dialog that ended the route or handed the game on (the crane sets it going) has nothing to give back.
    GameController* gc = GameController::Instance();
    if (gc != nullptr && gc->GetGameState() == GameState::ON_PAUSED) gc->SetGameState(gc->GetGameState()->Back());
}
