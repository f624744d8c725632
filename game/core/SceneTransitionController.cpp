#include "game/core/SceneTransitionController.hpp"

#include "engine/core/SceneManager.hpp"

void SceneTransitionController::Start() { StartRoutine(LoadSceneRoutine()); }

void SceneTransitionController::LoadMain() { StartRoutine(LoadSceneRoutine()); }

engine::Routine SceneTransitionController::LoadSceneRoutine() {
    co_await engine::WaitForSeconds(delay);
    if (!nextScene.empty()) {
        engine::SceneManager::LoadScene(nextScene, engine::LoadSceneMode::Single);
    }
}
