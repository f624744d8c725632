// A frame of a busy station: every spawner full of waiting passengers and 20 passengers walking;
// restoring the riders of a saved career.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/scenes/TrackScenes.hpp"
#include "content/templates/PassengerTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/PassengerSpawner.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {

constexpr const char* kCatalogue = R"({
  "cities": [
    {"id": "A", "name": "Alpha", "neighbors": [ {"id": "B", "distance": 10, "enterFrom": "G-01"} ]},
    {"id": "B", "name": "Beta", "neighbors": [ {"id": "A", "distance": 10, "enterFrom": "G-02"} ]}
  ],
  "fares": [ {"cityID": "A", "neighbors": [ {"cityID": "B", "fare": 5000, "passengerPerRoute": 40} ]} ]
})";

PassengerSpawner* MakeSpawner(const char* name, engine::Vector3 at, PassengerSpawner::Type type) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(at);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize({6.0f, 1.0f, 6.0f});
    box->SetIsTrigger(true);
    auto* spawner = object->AddComponent<PassengerSpawner>();
    spawner->spawnLocation = type;
    for (const std::string& model : PassengerTemplates::ModelNames()) {
        spawner->passengerTemplates.push_back(engine::Resources::LoadTemplate("Passenger/" + model));
    }
    return spawner;
}

/// The game's side of a route from A to B with the player's bus: enough for passengers to wait,
/// walk to the doors and count the bus's seats.
struct PassengerWorld {
    engine::Engine eng;
    PassengerController* pc = nullptr;

    static engine::Engine::Options Options() {
        engine::Engine::Options options;
        options.inMemoryStore = true;
        return options;
    }

    PassengerWorld() : eng(Options()) {
        PassengerTemplates::Register();
        engine::GameObject* holder = engine::GameObject::Create("GameController");
        auto* database = holder->AddComponent<Database>();
        database->LoadCatalogue(kCatalogue);
        auto* player = holder->AddComponent<Player>();
        auto* gc = holder->AddComponent<GameController>();
        gc->database = database;
        gc->player = player;
        gc->gameMode = GameMode::CAREER_MODE;
        GameMode::CAREER_MODE->LastPassengerData().passengerDestination = {{"A", "B", 40}};
        for (const char* city : {"A", "B"}) {
            gc->playerTracks->push_back(
                std::make_shared<MapMenu::MapTrack>(city, city, AreaType::CITY, false, "S-01", "", 0.0f, 0.0f, ""));
        }
        auto* route = engine::GameObject::Create("SceneStreamer")->AddComponent<RouteSceneController>();
        gc->sceneController = route;

        engine::GameObject* bus = engine::GameObject::Create("Bus");
        bus->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        bus->AddComponent<engine::VehicleController>()->SetEnabled(false);
        auto* effects = bus->AddComponent<ZORVEKVehicleVisualEffects>();
        PassengerTemplates::AddBusPoints(*bus, *effects);
        gc->playerBus = bus;
        eng.Frame(1.0f / 60.0f);
        pc = engine::GameObject::Create("PassengerController")->AddComponent<PassengerController>();
        pc->Init(bus);
    }

    /// 20 passengers walking away from the bus, far from their walk-away points.
    PassengerSpawner* Crowd(engine::Vector3 at) {
        PassengerSpawner* crowd = MakeSpawner("Crowd", at, PassengerSpawner::Type::Station);
        crowd->Spawn(20, pc);
        for (const auto& p : crowd->passengerList) {
            p->passengerPhase = PassengerAI::Phase::DroppedOff;
            p->passengerState = PassengerAI::State::Walking;
            p->moveTarget = p->transform().position() + engine::Vector3{0.0f, 0.0f, 1.0e5f};
        }
        return crowd;
    }
};

int Walking(const PassengerSpawner& crowd) {
    int walking = 0;
    for (const auto& p : crowd.passengerList) {
        walking += p && p->passengerState == PassengerAI::State::Walking ? 1 : 0;
    }
    return walking;
}

void BM_BusyStationFrame(benchmark::State& state) {
    PassengerWorld world;
    PassengerController* pc = world.pc;
    // Every spawner full: the station's 5 and four streets of 4, waiting idle.
    MakeSpawner("Station", {8.0f, 0.0f, 4.0f}, PassengerSpawner::Type::Station)->Spawn(5, pc);
    for (int i = 0; i < 4; ++i) {
        MakeSpawner("Street", {-10.0f, 0.0f, -30.0f + 15.0f * static_cast<float>(i)}, PassengerSpawner::Type::Street)
            ->Spawn(4, pc);
    }
    PassengerSpawner* crowd = world.Crowd({20.0f, 0.0f, 0.0f});
    for (auto _ : state) {
        world.eng.Frame(1.0f / 60.0f);
    }
    state.counters["walking"] = Walking(*crowd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusyStationFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(false);

/// The shipped city with the most gates, and so the most stations: every station spawner full
/// (5 waiting), the bus at one of its pickup points and 20 passengers walking off.
void BM_BusiestSampleTrackFrame(benchmark::State& state) {
    PassengerWorld world;
    const auto& tracks = TrackScenes::Tracks();
    const auto busiest = std::max_element(tracks.begin(), tracks.end(), [](const auto& a, const auto& b) {
        return a.roadGates.size() + (a.isCity ? 1 : 0) < b.roadGates.size() + (b.isCity ? 1 : 0);
    });
    TrackScenes::Build(*busiest);
    int waiting = 0;
    for (PassengerSpawner* spawner : engine::FindObjectsOfType<PassengerSpawner>()) {
        const int n = spawner->spawnLocation == PassengerSpawner::Type::Station ? 5 : 4;
        spawner->Spawn(std::vector<std::string>(n, "B"), world.pc);
        waiting += n;
    }
    if (engine::GameObject* pickup = engine::GameObject::FindWithTag("PickupPoint")) {
        world.pc->targetBus->transform().SetPosition(pickup->transform().position());
    }
    PassengerSpawner* crowd = world.Crowd({TrackScenes::kRoadX + 20.0f, 0.0f, 100.0f});
    for (auto _ : state) {
        world.eng.Frame(1.0f / 60.0f);
    }
    state.counters["waiting"] = waiting;
    state.counters["walking"] = Walking(*crowd);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusiestSampleTrackFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(false);

/// Continuing a career: the passenger service restoring a saved record of N riders from A to B, one
/// restore an iteration (the controller is made, which restores the record, then untimed taken down
/// with its riders). The time per rider stays flat as N grows.
void RunRestore(benchmark::State& state, int seats) {
    const int riders = static_cast<int>(state.range(0));
    PassengerWorld world;
    world.pc->targetBus->GetComponent<ZORVEKVehicleVisualEffects>()->passengerCountLimit = seats;
    // The route's cities come from the world map: without them no saved rider has a place to go.
    GameController::Instance()->database->SetWorldMap();
    JsonDatabase::PassengerData record;
    record.passengerDestination = {{"A", "B", 40}};
    const auto& models = PassengerTemplates::ModelNames();
    for (int i = 0; i < riders; ++i) {
        JsonDatabase::PassengerState rider;
        rider.passengerName = models[static_cast<std::size_t>(i) % models.size()];
        rider.sourceCity = "A";
        rider.destinationCity = "B";
        record.passengerStates.push_back(std::move(rider));
    }
    std::size_t seated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameMode::CAREER_MODE->LastPassengerData() = record;
        state.ResumeTiming();
        engine::GameObject* object = engine::GameObject::Create("PassengerController");
        auto* controller = object->AddComponent<PassengerController>();
        state.PauseTiming();
        seated = controller->passengerOnBus.size();
        engine::DestroyImmediate(object);
        state.ResumeTiming();
    }
    state.counters["seated"] = static_cast<double>(seated);
    state.counters["s_per_rider"] = benchmark::Counter(static_cast<double>(riders) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GameMode::CAREER_MODE->ResetState();
}

/// The sample buses' 40 seats: at most 40 riders are seated, the rest of the record is read and left out.
void BM_RestoreRidersOnASeatedBus(benchmark::State& state) { RunRestore(state, 40); }
BENCHMARK(BM_RestoreRidersOnASeatedBus)
    ->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

/// A bus without a seat limit: every rider of the record is seated. (It stops at 16k riders: taking
/// 64k of them down again between runs takes minutes.)
void BM_RestoreRidersWithoutASeatLimit(benchmark::State& state) { RunRestore(state, 0); }
BENCHMARK(BM_RestoreRidersWithoutASeatLimit)
    ->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace
