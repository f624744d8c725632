// Cost of one physics step of a drive scene (ground, road pieces, a bus-like body), against raw Bullet.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "bench/BenchMain.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace {

constexpr float kStep = 0.02f;
const engine::Vector3 kGroundSize(400, 1, 400);
const engine::Vector3 kRoadSize(8, 0.2f, 40);
const engine::Vector3 kBusSize(2.5f, 3, 12);
constexpr float kBusMass = 12000.0f;

engine::Vector3 RoadAt(long i) { return {0.0f, 0.1f, -200.0f + 45.0f * static_cast<float>(i)}; }

void AddBox(const char* name, engine::Vector3 at, engine::Vector3 size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(at);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
}

// The engine's step: syncing components and Transforms, Bullet's step, writing Transforms back, events.
void BM_PhysicsWorldStep(benchmark::State& state) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    engine::Engine eng(options);
    AddBox("Ground", engine::Vector3(0, -0.5f, 0), kGroundSize);
    for (long i = 0; i < state.range(0); ++i) AddBox("Road", RoadAt(i), kRoadSize);
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    bus->transform().SetPosition(engine::Vector3(0, 1.7f, -190));
    bus->AddComponent<engine::BoxCollider>()->SetSize(kBusSize);
    auto* body = bus->AddComponent<engine::Rigidbody>();
    body->SetMass(kBusMass);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    for (auto _ : state) {
        body->WakeUp();
        world.Step(kStep);
    }
    state.SetItemsProcessed(state.iterations());
}

// Baseline: the same bodies in a bare Bullet world, stepped the same way.
void BM_RawBulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    auto addStatic = [&](engine::Vector3 at, engine::Vector3 size) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(size.x, size.y, size.z) * 0.5f));
        statics.push_back(std::make_unique<btCollisionObject>());
        statics.back()->setCollisionShape(shapes.back().get());
        statics.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        world.addCollisionObject(statics.back().get());
    };
    addStatic(engine::Vector3(0, -0.5f, 0), kGroundSize);
    for (long i = 0; i < state.range(0); ++i) addStatic(RoadAt(i), kRoadSize);
    btBoxShape busShape(btVector3(kBusSize.x, kBusSize.y, kBusSize.z) * 0.5f);
    btVector3 inertia;
    busShape.calculateLocalInertia(kBusMass, inertia);
    btRigidBody bus(btRigidBody::btRigidBodyConstructionInfo(kBusMass, nullptr, &busShape, inertia));
    bus.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.7f, -190)));
    world.addRigidBody(&bus);
    for (auto _ : state) {
        bus.activate(true);
        world.stepSimulation(kStep, 0, kStep);
    }
    state.SetItemsProcessed(state.iterations());
    world.removeRigidBody(&bus);
    for (auto& o : statics) world.removeCollisionObject(o.get());
}

}  // namespace

BENCHMARK(BM_RawBulletStep)->Arg(4)->Arg(16);
BENCHMARK(BM_PhysicsWorldStep)->Arg(4)->Arg(16);
static const bool kCompared = bench::CompareWithBaseline("BM_PhysicsWorldStep", "BM_RawBulletStep");
