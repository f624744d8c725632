#include "game/route/HUDController.hpp"

#include "game/route/ScreenShooter.hpp"

void HUDController::Start() { screenShooter = std::make_shared<ScreenShooter>(*this); }

void HUDController::Update() {
    if (screenShooter) screenShooter->HandleInput();
}
