// Cost of a physics step with the bus frozen (kinematic) while the route places it, against a free bus.
#include <benchmark/benchmark.h>

#include "bench/BenchMain.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace {

constexpr float kStep = 0.02f;

engine::Rigidbody* MakeScene(long roads, bool frozen) {
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform().SetPosition(engine::Vector3(0, -0.5f, 0));
    ground->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(400, 1, 400));
    for (long i = 0; i < roads; ++i) {
        engine::GameObject* road = engine::GameObject::Create("Road");
        road->transform().SetPosition(engine::Vector3(0, 0.1f, -200.0f + 45.0f * static_cast<float>(i)));
        road->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(8, 0.2f, 40));
    }
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    bus->transform().SetPosition(engine::Vector3(0, 1.7f, -190));
    bus->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(2.5f, 3, 12));
    auto* body = bus->AddComponent<engine::Rigidbody>();
    body->SetMass(12000.0f);
    body->SetIsKinematic(frozen);
    return body;
}

// The frozen bus is set down at a new gate every step, as a track switch places it.
void BM_FrozenBusPlacedStep(benchmark::State& state) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    engine::Engine eng(options);
    engine::Rigidbody* body = MakeScene(state.range(0), true);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    float z = -190.0f;
    for (auto _ : state) {
        z = z > 150.0f ? -190.0f : z + 37.0f;
        body->transform().SetPosition(engine::Vector3(0, 1.7f, z));
        world.Step(kStep);
        benchmark::DoNotOptimize(body->velocity());
    }
    state.SetItemsProcessed(state.iterations());
}

// Baseline: the same scene with the bus free, resting on the ground.
void BM_FreeBusStep(benchmark::State& state) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    engine::Engine eng(options);
    engine::Rigidbody* body = MakeScene(state.range(0), false);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    for (auto _ : state) {
        body->WakeUp();
        world.Step(kStep);
        benchmark::DoNotOptimize(body->velocity());
    }
    state.SetItemsProcessed(state.iterations());
}

const bool kCompared = bench::CompareWithBaseline("BM_FrozenBusPlacedStep", "BM_FreeBusStep");

}  // namespace

BENCHMARK(BM_FreeBusStep)->Arg(4)->Arg(16);
BENCHMARK(BM_FrozenBusPlacedStep)->Arg(4)->Arg(16);
