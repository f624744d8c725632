// Cost of the audio: mixing a second of the bus's dozen looping sources, and a frame with them playing
// while nothing records (which should cost what a frame without sounds does).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchMain.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSource.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "content/templates/BusTemplates.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKVehicleAudio.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The loops and cues a bus keeps sounding at once.
const char* const kClips[] = {"engine_running", "turbo", "transmission", "skid", "offroad", "wind",
                              "drag_soft", "reverse_beeper", "horn", "signal_tick", "air_brake", "door"};

struct AudioScene {
    std::unique_ptr<engine::Engine> engine;

    explicit AudioScene(int sources) {
        engine::Engine::Options options;
        options.inMemoryStore = true;
        options.storageFolder = std::filesystem::temp_directory_path();
#ifdef BUSGAME_CONTENT_DIR
        options.contentRoot = BUSGAME_CONTENT_DIR;
#endif
        engine = std::make_unique<engine::Engine>(options);
        engine::GameObject::Create("Camera")->AddComponent<engine::AudioListener>();
        engine::GameObject* bus = engine::GameObject::Create("Bus");
        bus->transform().SetPosition({0.0f, 0.0f, 6.0f});
        for (int i = 0; i < sources; ++i) {
            auto* source = engine::GameObject::Create(kClips[i % 12], &bus->transform())
                               ->AddComponent<engine::AudioSource>();
            source->SetClip(engine::AudioClip::Load(std::string("Sounds/") + kClips[i % 12]));
            source->loop = true;
            source->spatialBlend = 1.0f;
            source->pitch = 0.8f + 0.05f * static_cast<float>(i);
            source->volume = 0.3f;
            source->Play();
        }
        engine->Frame(kDt);
    }
};

// One second of frames with 12 sources while the mix is recorded to a WAV file.
void BM_AudioMixOneSecond(benchmark::State& state) {
    AudioScene scene(static_cast<int>(state.range(0)));
    const auto file = std::filesystem::temp_directory_path() / ("busgame-bench-" + std::to_string(::getpid()) + ".wav");
    engine::AudioSystem::Current().StartRecording(file);
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) scene.engine->Frame(kDt);
    }
    engine::AudioSystem::Current().StopRecording();
    std::filesystem::remove(file);
}

// The same second with nothing recording: the sources' state only.
void BM_AudioStateOneSecond(benchmark::State& state) {
    AudioScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) scene.engine->Frame(kDt);
    }
}

// One frame with the sources playing and nothing recording, against the same frame with none.
void BM_AudioFrameNotRecording(benchmark::State& state) {
    AudioScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.engine->Frame(kDt);
}

void BM_FrameWithoutSounds(benchmark::State& state) {
    AudioScene scene(0);
    for (auto _ : state) scene.engine->Frame(kDt);
}

// The player's bus on the sample road, its engine started and driven in circles at full throttle.
struct BusDriveScene {
    engine::ScriptedInputSource keys;
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* bus = nullptr;

    BusDriveScene() {
        engine::Engine::Options options;
        options.inMemoryStore = true;
        options.storageFolder = std::filesystem::temp_directory_path() / "busgame-bench";
#ifdef BUSGAME_CONTENT_DIR
        options.contentRoot = BUSGAME_CONTENT_DIR;
#endif
        options.fixedDeltaTime = 0.02f;
        options.input = &keys;
        engine = std::make_unique<engine::Engine>(options);
        engine::Resources::RegisterTemplate("Bus/Bench",
                                            [](engine::GameObject& root) { BusTemplates::Build(root, "JB-002"); });
        DriveRoad::Build();
        engine::GameObject::Create("Camera")->AddComponent<engine::AudioListener>();
        bus = engine::Instantiate(engine::Resources::LoadTemplate("Bus/Bench"), nullptr);
        Frames(30);
        keys.Tap(bus->GetComponent<MachineController>()->turnEngineKey);
        Frames(30);
        keys.SetAxis("Fire2", 1.0f);
        keys.SetAxis("Horizontal", 1.0f);
        Frames(180);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kDt);
    }
    /// Every source of the bus sounding at once, as loud as a busy moment of the drive.
    void PlayEverySource() {
        for (auto* source : bus->GetComponentsInChildren<engine::AudioSource>(true)) {
            source->gameObject().SetActive(true);
            source->SetEnabled(true);
            if (!source->clip()) source->SetClip(engine::AudioClip::Load("Sounds/signal_tick"));
            source->loop = true;
            source->volume = 0.3f;
            source->Play();
        }
    }
};

// The sound model's own work in one frame of the drive (its frame step and its physics step), the
// engine and turbo simulation, the tyres, drag, wind and the keys, on the driven bus.
void BM_BusSoundModelFrame(benchmark::State& state) {
    BusDriveScene scene;
    auto* audio = scene.bus->GetComponent<ZORVEKVehicleAudio>();
    for (auto _ : state) {
        audio->Update();
        audio->FixedUpdate();
    }
    state.counters["engine_rpm"] = audio->simulatedEngineRpm();
}

// One second of the drive with every bus source playing, recorded, against the same second unrecorded.
void BM_BusMixOneSecond(benchmark::State& state) {
    BusDriveScene scene;
    scene.PlayEverySource();
    const auto file =
        std::filesystem::temp_directory_path() / ("busgame-bench-bus-" + std::to_string(::getpid()) + ".wav");
    engine::AudioSystem::Current().StartRecording(file);
    for (auto _ : state) scene.Frames(60);
    engine::AudioSystem::Current().StopRecording();
    std::filesystem::remove(file);
}

void BM_BusDriveOneSecond(benchmark::State& state) {
    BusDriveScene scene;
    scene.PlayEverySource();
    for (auto _ : state) scene.Frames(60);
}

}  // namespace

BENCHMARK(BM_BusSoundModelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusMixOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusDriveOneSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioMixOneSecond)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioStateOneSecond)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AudioFrameNotRecording)->Arg(12)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutSounds)->Arg(12)->Unit(benchmark::kMicrosecond);
static const bool kPairs = bench::CompareWithBaseline("BM_AudioMixOneSecond", "BM_AudioStateOneSecond") &&
                           bench::CompareWithBaseline("BM_BusMixOneSecond", "BM_BusDriveOneSecond") &&
                           bench::CompareWithBaseline("BM_AudioFrameNotRecording", "BM_FrameWithoutSounds");
