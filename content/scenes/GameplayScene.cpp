/*
 * Registers and fills the gameplay scene. Build creates the route controller with its traffic and
 * minimap, the camera, the sample road and finally the interface canvas, mostly by calling the
 * other builders and linking what they return.
 */
#include "content/scenes/GameplayScene.hpp"

#include "content/Content.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "content/scenes/MinimapObjects.hpp"
#include "content/scenes/TrafficSetup.hpp"
#include "content/scenes/UiBuilder.hpp"
#include "content/templates/InterfaceTemplates.hpp"
#include "content/templates/TestingToolOverlay.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "content/scenes/SceneDressing.hpp"
#include "content/templates/BusViewPoints.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "game/bus/CinematicController.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/TagManager.hpp"
#include "game/core/TimeAds.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/minimap/MinimapController.hpp"

void GameplayScene::Register() {
    // Passes on Build's address under the scene's name; the objects are made when Build is called.
    engine::SceneManager::RegisterScene(content::kGameplayScene, &GameplayScene::Build);
}

void GameplayScene::Build(engine::Scene&) {
    engine::GameObject* streamer = engine::GameObject::Create("SceneStreamer");
    streamer->SetTag(TagManager::SceneStreamer);
    TrafficSetup::Build(streamer->transform());
    streamer->AddComponent<RouteSceneController>()->minimapController =
        engine::Ref<MinimapController>(&MinimapObjects::Build());

    // Carries nothing but its name and tag here.
    engine::GameObject* spawner = engine::GameObject::Create("Spawner");
    spawner->SetTag(TagManager::Spawner);

    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    auto* lens = camera->AddComponent<engine::Camera>();
    // The road's ground slab is 800 m square, about 1131 m from corner to corner, so a camera low
    // above it has the whole slab within range.
    lens->farClipPlane = 1500.0f;
    lens->cullingMask = MinimapObjects::kOtherLayers;
    lens->clearFlags = engine::CameraClearFlags::SolidColor;
    lens->backgroundColor = {0.55f, 0.72f, 0.90f, 1.0f};
    camera->AddComponent<CinematicController>();
    camera->AddComponent<ZORVEKVehicleCameraController>();
    camera->AddComponent<engine::AudioListener>();
    engine::GameObject::Create("CinematicHelper")->AddComponent<CinematicHelper>()->placeholder =
        engine::Resources::LoadTemplate(BusViewPoints::kCinematicTemplate);

    engine::GameObject::Create("TimedAds")->AddComponent<TimeAds>();
    // The road must exist before it is dressed: Find looks up the root that this call creates, and
    // its result is dereferenced straight away.
    DriveRoad::Build();
    SceneDressing::Dress(*engine::GameObject::Find(DriveRoad::kRootName));
    BuildInterface();
}

// The loading listener, popup and notification area share this canvas; the testing overlay is
// built without being given it.
void GameplayScene::BuildInterface() {
    engine::GameObject* canvas = UiBuilder::Canvas("Interface");
    InterfaceTemplates::BuildLoadingListener(*canvas);
    InterfaceTemplates::BuildPopup(*canvas, nullptr);
    InterfaceTemplates::BuildNotificationArea(*canvas);
    TestingToolOverlay::Build();
}
