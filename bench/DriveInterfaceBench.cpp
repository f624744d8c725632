// Cost of one drive frame with the full driving interface (HUD, dashboard panel, pause and crane panels,
// settings page) against the same frame without it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/DriveEngine.hpp"
#include "bench/BenchMain.hpp"
#include "content/scenes/DriveRoad.hpp"
#include "content/templates/BusTemplates.hpp"
#include "content/templates/DriveInterface.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/InputSource.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameState.hpp"
#include "game/route/UIController.hpp"

namespace {

// Times one engine frame of a driving bus with and without the driving interface, so the gap
// between the two results is the interface's cost. Both benchmarks go through DriveFrame, which
// builds the same world and differs only in whether the interface is instantiated and handed to
// the controller. The set-up order matters: components are wired, the game state is set, the bus
// is fuelled and started, and only then are throttle and steering held. Two checks then reject a
// run that would time the wrong thing.
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kBusTemplate = "Bus/BenchUi";
constexpr const char* kInterfaceTemplate = "Interface/Bench";

// A driving frame of the whole engine: the bus circles on the road with full throttle; with
// `withInterface` the driving interface fills its panel and reads its keys every frame.
void DriveFrame(benchmark::State& state, bool withInterface) {
    // Declared before the engine, which is given its address, so it is destroyed after the engine.
    engine::ScriptedInputSource keys;
    engine::Engine eng(bench::DriveEngineOptions(keys));
    engine::Resources::RegisterTemplate(kBusTemplate, [](engine::GameObject& root) { BusTemplates::Build(root, "JB-002"); });
    engine::Resources::RegisterTemplate(kInterfaceTemplate, &DriveInterface::Build);
    engine::GameObject* holder = engine::GameObject::Create("GameController");
    auto* database = holder->AddComponent<Database>();
    auto* player = holder->AddComponent<Player>();
    auto* controller = holder->AddComponent<GameController>();
    controller->database = database;
    controller->player = player;
    player->cash = 1500000;
    DriveRoad::Build();
    engine::GameObject* bus = engine::Instantiate(engine::Resources::LoadTemplate(kBusTemplate), nullptr);
    controller->playerBus = bus;
    if (withInterface) {
        engine::GameObject* ui = engine::Instantiate(engine::Resources::LoadTemplate(kInterfaceTemplate), nullptr);
        controller->uiController = ui->GetComponent<UIController>();
    }
    // Half a second of simulated time: 30 frames of 1/60 s, or about 25 physics steps of 0.02 s.
    for (int i = 0; i < 30; ++i) eng.Frame(kFrame);
    controller->SetGameState(GameState::ON_GOING);
    MachineController* machine = bus->GetComponent<MachineController>();
    machine->SetFuel(67.0f);
    eng.Frame(kFrame);
    keys.Tap(machine->turnEngineKey);
    for (int i = 0; i < 30; ++i) eng.Frame(kFrame);
    keys.SetAxis("Fire2", 1.0f);
    keys.SetAxis("Horizontal", 1.0f);
    for (int i = 0; i < 120; ++i) eng.Frame(kFrame);
    // The null test on vController comes before the speed test, which dereferences it. Returning
    // here skips the timed loop, so a stationary bus yields an error instead of a misleadingly
    // cheap frame.
    if (!machine->isEngineOn() || !machine->vController || machine->vController->speed() < 1.0f) {
        state.SkipWithError("the bus is not driving");
        return;
    }
    // The bus is known to be moving by now, so a text of "0" means the panel is not following it.
    // uiController is assigned only with the interface, hence the flag is tested first.
    if (withInterface && controller->uiController->minimapPlacement()->speedText->text() == "0") {
        state.SkipWithError("the driving interface does not show the drive");
        return;
    }
    for (auto _ : state) eng.Frame(kFrame);
    state.SetItemsProcessed(state.iterations());
}

void BM_DriveFrameWithInterface(benchmark::State& state) { DriveFrame(state, true); }
void BM_DriveFrameWithoutInterface(benchmark::State& state) { DriveFrame(state, false); }

// Initialising this constant makes the call run at start-up, before main. Both strings must match
// the function names registered below.
const bool compared = bench::CompareWithBaseline("BM_DriveFrameWithInterface", "BM_DriveFrameWithoutInterface");

}  // namespace

BENCHMARK(BM_DriveFrameWithoutInterface)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriveFrameWithInterface)->Unit(benchmark::kMicrosecond);
