#include "content/scenes/GameplayScene.hpp"

#include "content/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/TagManager.hpp"
#include "game/route/RouteSceneController.hpp"

void GameplayScene::Register() {
    engine::SceneManager::RegisterScene(content::kGameplayScene, &GameplayScene::Build);
}

void GameplayScene::Build(engine::Scene&) {
    engine::GameObject* streamer = engine::GameObject::Create("SceneStreamer");
    streamer->SetTag(TagManager::SceneStreamer);
    streamer->AddComponent<RouteSceneController>();

    engine::GameObject* spawner = engine::GameObject::Create("Spawner");
    spawner->SetTag(TagManager::Spawner);

    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<ZORVEKVehicleCameraController>();
}
