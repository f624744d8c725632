// Cost of a drive frame with the sky, the day/night lighting and a heavy rain with lightning running (nothing
// drawn), against the same frame without them; and a drawn 1280x720 frame of the drive in that rain.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchMain.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "content/templates/BusTemplates.hpp"
#include "content/templates/RouteTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/packages/sky/SkyDome.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"
#include "game/world/DayNightController.hpp"
#include "game/world/RainGenerator.hpp"
#include "game/world/RainScript.hpp"
#include "engine/render/ParticleSystem.hpp"

namespace {

// Measures a frame of a driving bus with and without night sky and heavy rain, and a drawn frame
// of the rainy drive. StartDrive builds the whole game setup, runs it until the bus moves and
// reports whether the wanted state was reached; the benchmarks stop with an error if it was not.
// SkyFrame then times frames alone, while the drawn benchmark adds a camera and a pixel readback.
// The simulation goes on during the timed loop, so the bus must keep driving without further
// input.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kBusTemplate = "Bus/BenchSky";

// The engine gets a pointer to keys, so keys is declared first and therefore destroyed last, and a
// Drive must stay where it is once started. The raw pointers refer to objects of that engine; tod
// stays null without the sky.
struct Drive {
    engine::ScriptedInputSource keys;
    std::unique_ptr<engine::Engine> eng;
    DayNightController* tod = nullptr;
    engine::GameObject* bus = nullptr;
};

// The bus circles on the road at full throttle; with `withSky` the day/night template runs at night with
// the clock on and a heavy rain (lightning included) under way.
bool StartDrive(Drive& d, bool withSky) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    options.storageFolder = std::filesystem::temp_directory_path() / "busgame-bench";
    options.contentRoot = BUSGAME_CONTENT_DIR;
    // A physics step is longer than a frame: five steps of 0.02 s cover the same time as six
    // frames of 1/60 s.
    options.fixedDeltaTime = 0.02f;
    options.input = &d.keys;
    d.eng = std::make_unique<engine::Engine>(options);
    engine::Resources::RegisterTemplate(kBusTemplate, [](engine::GameObject& root) { BusTemplates::Build(root, "JB-002"); });
    engine::GameObject* holder = engine::GameObject::Create("GameController");
    auto* database = holder->AddComponent<Database>();
    auto* player = holder->AddComponent<Player>();
    auto* controller = holder->AddComponent<GameController>();
    // The references between the components are set by hand here, before the first frame runs.
    controller->database = database;
    controller->player = player;
    controller->gameMode = GameMode::CAREER_MODE;
    player->settings->rain = true;
    player->settings->timeCycle = true;
    DriveRoad::Build();
    d.bus = engine::Instantiate(engine::Resources::LoadTemplate(kBusTemplate), nullptr);
    controller->playerBus = d.bus;
    if (withSky) {
        // Static, so repeated runs share one template that outlives each run's engine.
        static const auto tmpl = std::make_shared<engine::ObjectTemplate>("Bench/DayNight", &RouteTemplates::BuildDayNight);
        // The route and the last state are filled in before the template is instantiated, so the
        // new controller can already find them. They are reached through the shared CAREER_MODE
        // object, not through this Drive.
        GameMode::CAREER_MODE->LastRoute().trackIndex = 0;
        GameMode::CAREER_MODE->LastState().worldPosition = {1, 0, 1};
        GameMode::CAREER_MODE->LastState().hourTime = 22.0f;
        d.tod = engine::Instantiate(*tmpl)->GetComponent<DayNightController>();
        controller->todController = engine::Ref<DayNightController>(d.tod);
    }
    // Half a second of frames lets the new objects start up before the rain generator is used.
    for (int i = 0; i < 30; ++i) d.eng->Frame(kFrame);
    if (withSky) {
        RainGenerator* rain = d.tod->rainGenerator.get();
        // The duration is set before the change to heavy rain, so it is in place when that change
        // is made.
        rain->rainDuration = 20.0f;
        rain->ChangeInstant(static_cast<int>(RainLevel::RainHeavy));
    }
    controller->SetGameState(GameState::ON_GOING);
    MachineController* machine = d.bus->GetComponent<MachineController>();
    // Order matters from here: the game is under way and the tank filled, with a frame run on that
    // state, before the ignition key is tapped.
    machine->SetFuel(67.0f);
    d.eng->Frame(kFrame);
    d.keys.Tap(machine->turnEngineKey);
    for (int i = 0; i < 30; ++i) d.eng->Frame(kFrame);
    // Axis values stay set, unlike a tap, so throttle and steering hold through the warm-up and
    // the timed frames. The 120 frames that follow are two seconds of driving.
    d.keys.SetAxis("Fire2", 1.0f);
    d.keys.SetAxis("Horizontal", 1.0f);
    for (int i = 0; i < 120; ++i) d.eng->Frame(kFrame);
    // The null check on vController comes before its speed is read, and tod is touched only when
    // withSky is true.
    return machine->isEngineOn() && machine->vController && machine->vController->speed() >= 1.0f &&
           (!withSky || d.tod->rainGenerator->state == RainLevel::RainHeavy);
}

void SkyFrame(benchmark::State& state, bool withSky) {
    Drive d;
    if (!StartDrive(d, withSky)) {
        state.SkipWithError("the bus is not driving in the rain");
        return;
    }
    for (auto _ : state) d.eng->Frame(kFrame);
    // One item is one frame, so the reported items per second read as frames per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_DriveFrameWithSkyAndRain(benchmark::State& state) { SkyFrame(state, true); }
void BM_DriveFrameWithoutSky(benchmark::State& state) { SkyFrame(state, false); }

// A drawn frame of the drive in heavy rain at night, seen from behind the bus.
void BM_DrawnRainFrame(benchmark::State& state) {
    Drive d;
    if (!StartDrive(d, true)) {
        state.SkipWithError("the bus is not driving in the rain");
        return;
    }
    // As a child of the bus the camera moves and turns with it; the local position puts it 4 up
    // and 12 behind.
    engine::GameObject* cameraObject = engine::GameObject::Create("Bench Camera", &d.bus->transform());
    cameraObject->transform().SetLocalPosition({0, 4, -12});
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The rain follows this camera, as it follows the bus's camera in a route.
    RainScript* rain = d.tod->rainGenerator->_rain.get();
    rain->Camera = camera;
    const int w = 1280, h = 720;
    auto target = std::make_shared<engine::RenderTexture>(w, h);
    camera->targetTexture = target;
    // The camera draws into the target, while ReadPixels reads from the active one, so the same
    // texture is set in both places.
    engine::RenderTexture::SetActive(target);
    engine::Texture2D shot(w, h, engine::TextureFormat::RGB24, false);
    const engine::Rect all(0, 0, static_cast<float>(w), static_cast<float>(h));
    // One frame is drawn and read back before timing, which keeps the cost of first use out of the
    // result.
    d.eng->Frame(kFrame);
    shot.ReadPixels(all, 0, 0, false);
    for (auto _ : state) {
        d.eng->Frame(kFrame);
        // The readback is part of the measured time: 1280 x 720 pixels of three bytes are about
        // 2.8 MB per frame.
        shot.ReadPixels(all, 0, 0, false);
    }
    // The active target is global state, so it is cleared before this function lets go of the
    // texture.
    engine::RenderTexture::SetActive(nullptr);
    state.counters["rainParticles"] = static_cast<double>(rain->RainFallParticleSystem->particleCount());
    state.counters["mistParticles"] = static_cast<double>(rain->RainMistParticleSystem->particleCount());
    // Checked after the loop, so a run whose rain died away is reported as an error instead of as
    // a fast frame.
    if (rain->RainFallParticleSystem->particleCount() < 1000) state.SkipWithError("the rain is not falling");
    state.SetItemsProcessed(state.iterations());
}

const bool compared = bench::CompareWithBaseline("BM_DriveFrameWithSkyAndRain", "BM_DriveFrameWithoutSky");

}  // namespace

BENCHMARK(BM_DriveFrameWithoutSky)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriveFrameWithSkyAndRain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawnRainFrame)->Unit(benchmark::kMillisecond);
