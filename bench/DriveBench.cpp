// Cost of one drive frame on the sample road: a bus driven in circles, with N more buses parked beside it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/DriveEngine.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "content/templates/BusTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSource.hpp"
#include "game/bus/MachineController.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kBusTemplate = "Bus/Bench";

engine::GameObject* SpawnBus(engine::Vector3 at) {
    engine::GameObject* bus = engine::Instantiate(engine::Resources::LoadTemplate(kBusTemplate), nullptr);
    bus->transform().SetPosition(at);
    return bus;
}

// Parked buses stand in rows off the road, on the ground slab; their engines stay off.
engine::Vector3 ParkingPlace(long i) {
    return {-20.0f - 6.0f * static_cast<float>(i % 10), 0.0f, 16.0f * static_cast<float>(i / 10)};
}

// One frame of the whole engine (input, behaviours, physics step with the vehicles' wheels, events).
// The driven bus circles on the ground with full throttle and steering, so it never leaves the slab.
void BM_DriveFrame(benchmark::State& state) {
    engine::ScriptedInputSource keys;
    engine::Engine eng(bench::DriveEngineOptions(keys));
    engine::Resources::RegisterTemplate(kBusTemplate, [](engine::GameObject& root) { BusTemplates::Build(root, "JB-002"); });
    DriveRoad::Build();
    engine::GameObject* driven = SpawnBus(engine::Vector3::zero());
    for (int i = 0; i < 30; ++i) eng.Frame(kFrame);
    keys.Tap(driven->GetComponent<MachineController>()->turnEngineKey);
    for (int i = 0; i < 30; ++i) eng.Frame(kFrame);
    keys.SetAxis("Fire2", 1.0f);
    keys.SetAxis("Horizontal", 1.0f);
    for (long i = 0; i < state.range(0); ++i) SpawnBus(ParkingPlace(i));
    // Everything has started and settled on its wheels before timing.
    for (int i = 0; i < 120; ++i) eng.Frame(kFrame);
    for (auto _ : state) eng.Frame(kFrame);
    state.SetItemsProcessed(state.iterations());
    state.counters["parked"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(BM_DriveFrame)->Arg(0)->Arg(1)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMicrosecond);
