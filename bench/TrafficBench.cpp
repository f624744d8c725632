// Cost of one frame of traffic on a lane network with N cars, against N bodies moved without traffic logic.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchMain.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/packages/traffic/TSLaneBuilder.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSSimpleCar.hpp"
#include "engine/packages/traffic/TSTrafficAI.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "content/scenes/TrackLanes.hpp"
#include "content/scenes/TrackServices.hpp"
#include "content/templates/TrafficTemplates.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/TagManager.hpp"
#include "game/traffic/PlayerSignsController.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"
#include "game/traffic/ZORVEKPlayerReservePoints.hpp"

namespace {

// Measures traffic at three levels: cars with lane logic on plain loops, bare bodies moved by a
// fixed amount, and templated cars on a game track with a bus, optionally with a toll gate. Each
// benchmark builds its engine, network and cars, runs 100 untimed frames (two seconds) so the cars
// get going, then times single frames. Only the first two are compared with each other; the track
// runs stand alone. All report cars times frames as items, which gives a cost per car and frame.
constexpr float kStep = 0.02f;
// Half of these go on each of a loop's two lanes, so 25 cars stand kPointsApart points apart and
// the last begins at point 24 * 6 + 1 = 145. Raising either number needs lanes with enough points.
constexpr int kCarsPerLoop = 50;
constexpr int kPointsApart = 6;

engine::Engine::Options Options() {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    // The fixed step equals the time passed to Frame, so a frame covers exactly one step's worth
    // of simulated time.
    options.fixedDeltaTime = kStep;
    return options;
}

// The collider and the traffic layer sit on a child, while the caller adds the rigidbody and the
// logic to the returned parent.
engine::GameObject* CarBody(const char* name) {
    engine::GameObject* car = engine::GameObject::Create(name);
    engine::GameObject* body = engine::GameObject::Create("Body", &car->transform());
    body->SetLayer(engine::LayerMask::NameToLayer("Traffic AI"));
    body->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(1.8f, 1.4f, 4.4f));
    return car;
}

/// Loops of two 600 m straights joined by half circles, 100 m apart, enough for every car.
engine::TSMainManager* Network(long cars) {
    engine::TSLaneBuilder b;
    // Rounds up, so a part-filled loop still gets its lanes: 10 cars need one loop, 100 need two
    // and 300 need six.
    const long loops = (cars + kCarsPerLoop - 1) / kCarsPerLoop;
    for (long i = 0; i < loops; ++i) {
        const float x = 100.0f * static_cast<float>(i);
        const int up = b.AddLane({engine::Vector3(x, 0, 0), engine::Vector3(x, 0, 600)});
        // The return lane runs 40 m to the side in the opposite direction, which leaves 60 m to
        // the next loop. BM_TrafficFrame works out lane numbers from this order, up before down in
        // each loop.
        const int down = b.AddLane({engine::Vector3(x + 40, 0, 600), engine::Vector3(x + 40, 0, 0)});
        b.Connect(up, down, engine::TSConnectorDirection::Right);
        // The second connection closes the loop, so cars can go round for as long as the benchmark
        // runs.
        b.Connect(down, up, engine::TSConnectorDirection::Right);
    }
    auto* manager = engine::GameObject::Create("Lanes")->AddComponent<engine::TSMainManager>();
    manager->data = std::make_shared<engine::TSLaneData>(b.Build());
    return manager;
}

void BM_TrafficFrame(benchmark::State& state) {
    engine::Engine eng(Options());
    engine::TSMainManager* network = Network(state.range(0));
    for (long i = 0; i < state.range(0); ++i) {
        engine::GameObject* car = CarBody("Car");
        car->AddComponent<engine::Rigidbody>();
        car->AddComponent<engine::TSNavigation>();
        car->AddComponent<engine::TSTrafficAI>();
        // Top speeds cycle through 8 to 12, so faster cars catch up with slower ones and have to
        // react to them.
        car->AddComponent<engine::TSSimpleCar>()->maxSpeed = 8.0f + static_cast<float>(i % 5);
        // Cars alternate between the two lanes of their loop. Car 63 is number 13 of loop 1, so it
        // gets lane 1 * 2 + 1 = 3 and point (13 / 2) * 6 + 1 = 37.
        const int lane = static_cast<int>(i / kCarsPerLoop) * 2 + static_cast<int>(i % 2);
        const int point = static_cast<int>((i % kCarsPerLoop) / 2) * kPointsApart + 1;
        // SkipWithError does not leave the function; it marks the run as failed and the timed loop
        // is then passed over.
        if (!car->GetComponent<engine::TSNavigation>()->Place(*network, lane, point)) state.SkipWithError("no room");
    }
    for (int i = 0; i < 100; ++i) eng.Frame(kStep);
    for (auto _ : state) eng.Frame(kStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// Moves its kinematic body straight ahead every step: the physics a traffic car costs, without its logic.
class Mover final : public engine::Behaviour {
public:
    void FixedUpdate() override {
        auto* body = gameObject().GetComponent<engine::Rigidbody>();
        // 10 m/s over a 0.02 s step is 0.2 m. Every body moves by the same amount, so the gaps
        // between them never change.
        body->MovePosition(body->position() + engine::Vector3(0, 0, 10.0f * kStep));
    }
};

// Baseline: the same number of car bodies, kinematic and moved every step, on the same network.
void BM_MovedBodiesFrame(benchmark::State& state) {
    engine::Engine eng(Options());
    // The returned manager is not needed; the network is built only so that both scenes contain
    // it.
    Network(state.range(0));
    for (long i = 0; i < state.range(0); ++i) {
        engine::GameObject* car = CarBody("Body");
        // Files of 50 stand 100 m apart with 24 m between bodies: body 63 starts at x = 100, z =
        // 13 * 24 = 312.
        car->transform().SetPosition(engine::Vector3(100.0f * static_cast<float>(i / kCarsPerLoop), 0,
                                                     24.0f * static_cast<float>(i % kCarsPerLoop)));
        auto* body = car->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        car->AddComponent<Mover>();
    }
    for (int i = 0; i < 100; ++i) eng.Frame(kStep);
    for (auto _ : state) eng.Frame(kStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// Drives the bus's kinematic body up the track's centre line.
class BusMover final : public engine::Behaviour {
public:
    void FixedUpdate() override {
        auto* body = gameObject().GetComponent<engine::Rigidbody>();
        engine::Vector3 next = body->position() + engine::Vector3(0, 0, 10.0f * kStep);
        // Past z = 190 the bus jumps back to 10, its starting point, so it stays on the same
        // stretch however long the run lasts. A pass takes about 900 steps, or 18 s.
        if (next.z > 190.0f) next.z = 10.0f;
        body->MovePosition(next);
    }
};

// A frame of a track as the game runs it: its lane network with the lit junction, the bus on the lane
// network (finder, reserver, signs) and traffic cars built from the game's templates; with `tollGate`
// the track is a toll road, whose gate holds and serves the cars reaching its barrier.
void TrackTrafficFrame(benchmark::State& state, bool tollGate) {
    engine::Engine eng(Options());
    TrafficTemplates::Register();
    engine::GameObject* root = engine::GameObject::Create("Track");
    TrackLanes::Build(root->transform());
    if (tollGate) TrackServices::Place(root->transform(), "Toll_Bench_01", false);
    auto* manager = root->GetComponentInChildren<engine::TSMainManager>();
    engine::GameObject* lights = engine::GameObject::Find("TrafficLights");
    // Every child of the lights object is switched on, which gives the junction its lit state.
    for (int i = 0; i < lights->transform().childCount(); ++i) lights->transform().GetChild(i)->gameObject().SetActive(true);
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    bus->SetTag(TagManager::Player);
    bus->SetLayer(engine::LayerMask::NameToLayer("Player"));
    bus->transform().SetPosition(engine::Vector3(-120.0f, 0, 10.0f));
    bus->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(2.5f, 3.2f, 12.0f));
    auto* body = bus->AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    bus->AddComponent<BusMover>();
    auto* finder = bus->AddComponent<ZORVEKPlayerFinder>();
    bus->AddComponent<ZORVEKPlayerReservePoints>();
    bus->AddComponent<PlayerSignsController>();
    finder->SetTSManager(manager);
    // The search needs a network to look through, so the manager is handed over first. The bus
    // already stands at its starting position by then.
    finder->GetNearestPointBruteSearch();
    const auto templates = TrafficTemplates::All();
    // The road's five lanes (not the turning loops), a car every five points where there is room.
    std::vector<int> next(5, 1);
    for (long i = 0; i < state.range(0); ++i) {
        // Cars take the templates in turn, starting again at the first when there are more cars
        // than templates.
        engine::GameObject* car = engine::Instantiate(templates[static_cast<std::size_t>(i) % templates.size()]);
        bool placed = false;
        for (int tries = 0; tries < 5 && !placed; ++tries) {
            // A car begins at its own lane and moves on when that one is full: car 7 tries lanes
            // 2, 3, 4, 0 and 1.
            const int lane = static_cast<int>((i + tries) % 5);
            const int points = static_cast<int>(manager->Lanes()[static_cast<std::size_t>(lane)].points.size());
            // The cursor advances after a success as well as after a refusal. A lane of 20 points
            // offers 1, 6, 11 and 16, since the last three points are left out.
            for (; next[lane] < points - 3 && !placed; next[lane] += 5) {
                placed = car->GetComponent<engine::TSNavigation>()->Place(*manager, lane, next[lane]);
            }
        }
        if (!placed) state.SkipWithError("no room");
    }
    for (int i = 0; i < 100; ++i) eng.Frame(kStep);
    for (auto _ : state) eng.Frame(kStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TrackTrafficFrame(benchmark::State& state) { TrackTrafficFrame(state, false); }
void BM_TollTrackTrafficFrame(benchmark::State& state) { TrackTrafficFrame(state, true); }

}  // namespace

BENCHMARK(BM_TrackTrafficFrame)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TollTrackTrafficFrame)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MovedBodiesFrame)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrafficFrame)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

static const bool trafficBaseline = bench::CompareWithBaseline("BM_TrafficFrame", "BM_MovedBodiesFrame");
