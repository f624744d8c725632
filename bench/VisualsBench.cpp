// Cost of one drive frame with the bus's visual effects busy (hazard blinking, wipers sweeping, strobes,
// doors moving, mirrors pacing), nothing drawn; against the same frame with the effects switched off.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/DriveEngine.hpp"
#include "BenchMain.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "content/templates/BusModel.hpp"
#include "content/templates/BusTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/render/Graphics.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"

namespace {

// Times a drive frame with the bus's visual effects running or switched off. Both benchmarks go
// through Run, which builds the road and the bus, starts the engine, taps the effect keys and sets
// the driving axes. The two paths part only when the effects component is disabled, after which
// both warm up for the same 120 frames. Differences in the result therefore come from that
// component and from the door movements triggered in the loop.
constexpr float kFrame = 1.0f / 60.0f;

void Run(benchmark::State& state, bool effectsOn) {
    // Declared before the engine, which is given this source in its options, so that it is
    // destroyed after it.
    engine::ScriptedInputSource keys;
    engine::Engine eng(bench::DriveEngineOptions(keys));
    BusModel::RegisterStrobeData();
    // The strobe data and the template are both registered before the bus is instantiated from
    // them.
    engine::Resources::RegisterTemplate("Bus/BenchVisuals", [](engine::GameObject& root) { BusTemplates::Build(root, "JB-002"); });
    DriveRoad::Build();
    engine::GameObject* bus = engine::Instantiate(engine::Resources::LoadTemplate("Bus/BenchVisuals"), nullptr);
    auto* machine = bus->GetComponent<MachineController>();
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) eng.Frame(kFrame);
    };
    frames(30);
    keys.Tap(machine->turnEngineKey);
    // Nearly seven seconds pass between the ignition tap and the first effect key.
    frames(400);
    // The wiper key is listed twice on purpose: it gets two separate taps, and the two frames
    // after each tap keep them from falling into the same frame.
    for (engine::KeyCode key : {machine->hazardSignalKey, machine->strobeKey, machine->wiperKey, machine->wiperKey}) {
        keys.Tap(key);
        frames(2);
    }
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(VehicleCameraMode::DriverView));
    keys.SetAxis("Fire2", 0.6f);
    keys.SetAxis("Horizontal", 0.4f);
    auto* effects = bus->GetComponent<ZORVEKVehicleVisualEffects>();
    // Disabled only now, so the baseline bus has received the same keys and camera event as the
    // other.
    if (!effectsOn) effects->SetEnabled(false);
    frames(120);
    // Taken after the warm-up, so the counter covers the timed frames alone; it reads zero when
    // nothing was drawn.
    const long drawnBefore = engine::Graphics::framesDrawn();
    int frame = 0;
    for (auto _ : state) {
        // The doors go to and fro every 1.5 s, each movement a second long.
        if (effectsOn && ++frame % 90 == 0) effects->ToggleDoors(machine->isDoorsOpened());
        eng.Frame(kFrame);
    }
    state.counters["drawn"] = static_cast<double>(engine::Graphics::framesDrawn() - drawnBefore);
}

void BM_VisualsFrame(benchmark::State& state) { Run(state, true); }
void BM_VisualsFrameBaseline(benchmark::State& state) { Run(state, false); }

}  // namespace

BENCHMARK(BM_VisualsFrameBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisualsFrame)->Unit(benchmark::kMicrosecond);
static const bool kCompared = bench::CompareWithBaseline("BM_VisualsFrame", "BM_VisualsFrameBaseline");
