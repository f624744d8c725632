// Cost of the pictures: a drawn frame of a dressed track with the bus behind the chase camera at two
// sizes, and an undrawn drive frame with the vehicle camera running against the same frame without it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchMain.hpp"
#include "bench/DriveEngine.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "content/scenes/SceneDressing.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "content/templates/BusTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/RenderBackend.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/bus/CinematicController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/EventManager.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kBusTemplate = "Bus/CameraBench";

engine::GameObject* SpawnBus(engine::Vector3 at) {
    engine::Resources::RegisterTemplate(kBusTemplate, [](engine::GameObject& root) { BusTemplates::Build(root, "JB-001"); });
    engine::GameObject* bus = engine::Instantiate(engine::Resources::LoadTemplate(kBusTemplate), nullptr);
    bus->transform().SetPosition(at);
    return bus;
}

/// The gameplay scene's main camera following `bus` in the chase mode.
engine::Camera* AddMainCamera(engine::GameObject& bus) {
    engine::GameObject* object = engine::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->farClipPlane = 1500.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    object->AddComponent<CinematicController>();
    object->AddComponent<ZORVEKVehicleCameraController>()->target = engine::Ref<engine::GameObject>(&bus);
    EventManager::TriggerEvent(GameplayEvent::PlayerLoaded{});
    return camera;
}

void BM_DrawnTrackFrame(benchmark::State& state) {
    engine::ScriptedInputSource keys;
    engine::Engine eng(bench::DriveEngineOptions(keys));
    TrackScenes::Build(TrackScenes::Tracks().front());
    engine::GameObject* bus = SpawnBus({TrackScenes::kRoadX + 3.5f, 0.0f, 30.0f});
    engine::Camera* camera = AddMainCamera(*bus);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto target = std::make_shared<engine::RenderTexture>(w, h);
    camera->targetTexture = target;
    engine::RenderTexture::SetActive(target);
    engine::Texture2D shot(w, h, engine::TextureFormat::RGB24, false);
    const engine::Rect all(0, 0, static_cast<float>(w), static_cast<float>(h));
    for (int i = 0; i < 60; ++i) eng.Frame(kFrame);
    shot.ReadPixels(all, 0, 0, false);  // the first drawn frame compiles the programs and uploads the meshes
    for (auto _ : state) {
        eng.Frame(kFrame);
        shot.ReadPixels(all, 0, 0, false);
    }
    engine::RenderTexture::SetActive(nullptr);
    state.SetItemsProcessed(state.iterations());
    // The GL server goes now, while Mesa is whole: torn down among the exit handlers it can crash.
    engine::Graphics::SetBackend(nullptr);
}

/// A frame of the dressed drive road with the bus driven in circles; with the vehicle camera on the main
/// camera (state only: nothing reads pixels) or without any camera.
void DriveFrame(benchmark::State& state, bool withCamera) {
    engine::ScriptedInputSource keys;
    engine::Engine eng(bench::DriveEngineOptions(keys));
    DriveRoad::Build();
    SceneDressing::Dress(*engine::GameObject::Find(DriveRoad::kRootName));
    engine::GameObject* bus = SpawnBus(engine::Vector3::zero());
    if (withCamera) AddMainCamera(*bus);
    for (int i = 0; i < 30; ++i) eng.Frame(kFrame);
    keys.Tap(bus->GetComponent<MachineController>()->turnEngineKey);
    for (int i = 0; i < 30; ++i) eng.Frame(kFrame);
    keys.SetAxis("Fire2", 1.0f);
    keys.SetAxis("Horizontal", 1.0f);
    for (int i = 0; i < 120; ++i) eng.Frame(kFrame);
    for (auto _ : state) eng.Frame(kFrame);
    state.SetItemsProcessed(state.iterations());
}

void BM_DriveFrameWithVehicleCamera(benchmark::State& state) { DriveFrame(state, true); }
void BM_DriveFrameWithoutCamera(benchmark::State& state) { DriveFrame(state, false); }

}  // namespace

BENCHMARK(BM_DrawnTrackFrame)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriveFrameWithoutCamera)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriveFrameWithVehicleCamera)->Unit(benchmark::kMicrosecond);

static const bool cameraBaseline =
    bench::CompareWithBaseline("BM_DriveFrameWithVehicleCamera", "BM_DriveFrameWithoutCamera");
