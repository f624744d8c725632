/*
 * Lets a test scene load other scenes by button and follow the result on screen. Each button takes
 * its scene from its object's name, while the controller outlives the load and listens for its
 * completion to update the label. The listener added in Start is removed in OnDestroy through the
 * stored handle.
 */
#include "game/extras/TestSceneLoadingController.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/bus/CameraFade.hpp"

void TestSceneLoadingBtn::Start() {
    // Captured by value below, so the click needs nothing from this component.
    const std::string scene = gameObject().name();
    if (auto* label = GetComponentInChildren<engine::Text>()) label->SetText(scene);
    if (auto* button = GetComponentInChildren<engine::Button>()) {
        button->onClick.AddListener([scene] { engine::SceneManager::LoadScene(scene); });
    }
}

void TestSceneLoadingController::Start() {
    // Without this the controller would go with its scene before it could report the next one.
    engine::DontDestroyOnLoad(&gameObject());
    const engine::Ref<TestSceneLoadingController> self(this);
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Add([self](engine::Scene& scene, engine::LoadSceneMode) {
        if (self && self->SceneName) self->SceneName->SetText(scene.name());
    });
}

void TestSceneLoadingController::OnDestroy() { engine::SceneManager::sceneLoaded.Remove(sceneLoaded_); }

void TestSceneLoadingController::UnloadUnusedAssets() { engine::Resources::UnloadUnusedAssets(); }

void TestSceneLoadingController::DoCameraFadeOut() {
    CameraFade::Instance();
    CameraFade::CameraFadeAdd();
    // The fade-in runs the same sequence and differs only in the first argument, 0 instead of 1.
    CameraFade::CameraFadeTo(1.0f, 1.0f);
}

void TestSceneLoadingController::DoCameraFadeIn() {
    CameraFade::Instance();
    CameraFade::CameraFadeAdd();
    CameraFade::CameraFadeTo(0.0f, 1.0f);
}
