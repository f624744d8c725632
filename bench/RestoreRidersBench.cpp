// Continuing a career: the passenger service restoring a saved record of N riders, on a bus with
// seats and on one without a seat limit. The time per rider stays flat as N grows.
#include <benchmark/benchmark.h>

#include <string>

#include "content/templates/PassengerTemplates.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneController.hpp"

namespace {

constexpr const char* kCatalogue = R"({
  "cities": [
    {"id": "A", "name": "Alpha", "neighbors": [ {"id": "B", "distance": 10, "enterFrom": "G-01"} ]},
    {"id": "B", "name": "Beta", "neighbors": [ {"id": "A", "distance": 10, "enterFrom": "G-02"} ]}
  ],
  "fares": [ {"cityID": "A", "neighbors": [ {"cityID": "B", "fare": 5000, "passengerPerRoute": 40} ]} ]
})";

/// The game's side of a route from A to B with the player's bus, and a saved record of `riders`
/// riders from A to B.
struct RestoreWorld {
    engine::Engine eng;

    static engine::Engine::Options Options() {
        engine::Engine::Options options;
        options.inMemoryStore = true;
        return options;
    }

    RestoreWorld(int riders, int seats) : eng(Options()) {
        PassengerTemplates::Register();
        engine::GameObject* holder = engine::GameObject::Create("GameController");
        auto* database = holder->AddComponent<Database>();
        database->LoadCatalogue(kCatalogue);
        database->SetWorldMap();
        auto* player = holder->AddComponent<Player>();
        auto* gc = holder->AddComponent<GameController>();
        gc->database = database;
        gc->player = player;
        gc->gameMode = GameMode::CAREER_MODE;
        for (const char* city : {"A", "B"}) {
            gc->playerTracks->push_back(
                std::make_shared<MapMenu::MapTrack>(city, city, AreaType::CITY, false, "S-01", "", 0.0f, 0.0f, ""));
        }
        gc->sceneController = engine::GameObject::Create("SceneStreamer")->AddComponent<RouteSceneController>();
        engine::GameObject* bus = engine::GameObject::Create("Bus");
        bus->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        bus->AddComponent<engine::VehicleController>()->SetEnabled(false);
        bus->AddComponent<ZORVEKVehicleVisualEffects>()->passengerCountLimit = seats;
        gc->playerBus = bus;
        eng.Frame(1.0f / 60.0f);

        JsonDatabase::PassengerData& saved = GameMode::CAREER_MODE->LastPassengerData();
        saved = JsonDatabase::PassengerData{};
        saved.passengerDestination = {{"A", "B", 40}};
        const auto& models = PassengerTemplates::ModelNames();
        for (int i = 0; i < riders; ++i) {
            JsonDatabase::PassengerState rider;
            rider.passengerName = models[static_cast<std::size_t>(i) % models.size()];
            rider.sourceCity = "A";
            rider.destinationCity = "B";
            saved.passengerStates.push_back(std::move(rider));
        }
    }
};

/// One restore per iteration: the controller is made (which restores the record) and, untimed,
/// destroyed with its riders; the record is put back for the next one.
void RunRestore(benchmark::State& state, int seats) {
    const int riders = static_cast<int>(state.range(0));
    RestoreWorld world(riders, seats);
    const JsonDatabase::PassengerData record = GameMode::CAREER_MODE->LastPassengerData();
    std::size_t seated = 0;
    for (auto _ : state) {
        engine::GameObject* object = engine::GameObject::Create("PassengerController");
        auto* controller = object->AddComponent<PassengerController>();
        state.PauseTiming();
        seated = controller->passengerOnBus.size();
        engine::DestroyImmediate(object);
        GameMode::CAREER_MODE->LastPassengerData() = record;
        state.ResumeTiming();
    }
    state.counters["seated"] = static_cast<double>(seated);
    state.counters["s_per_rider"] = benchmark::Counter(static_cast<double>(riders) * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    GameMode::CAREER_MODE->ResetState();
}

/// The sample buses' 40 seats: at most 40 riders are seated, the rest of the record is read and left out.
void BM_RestoreRidersOnASeatedBus(benchmark::State& state) { RunRestore(state, 40); }
/// A bus without a seat limit: every rider of the record is seated.
void BM_RestoreRidersWithoutASeatLimit(benchmark::State& state) { RunRestore(state, 0); }

}  // namespace

BENCHMARK(BM_RestoreRidersOnASeatedBus)
    ->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
// Every rider becomes an object here, and taking 64k of them down again between runs takes minutes.
BENCHMARK(BM_RestoreRidersWithoutASeatLimit)
    ->RangeMultiplier(4)->Range(1 << 10, 1 << 14)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);
