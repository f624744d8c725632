#include "content/scenes/GameplayScene.hpp"

#include "content/Content.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "content/scenes/UiBuilder.hpp"
#include "content/templates/InterfaceTemplates.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/TagManager.hpp"
#include "game/core/TimeAds.hpp"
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
    camera->AddComponent<engine::AudioListener>();

    engine::GameObject::Create("TimedAds")->AddComponent<TimeAds>();
    DriveRoad::Build();
    BuildInterface();
}

void GameplayScene::BuildInterface() {
    engine::GameObject* canvas = UiBuilder::Canvas("Interface");
    InterfaceTemplates::BuildLoadingListener(*canvas);
    InterfaceTemplates::BuildPopup(*canvas, nullptr);
    InterfaceTemplates::BuildNotificationArea(*canvas);
}
