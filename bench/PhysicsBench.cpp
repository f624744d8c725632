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

// Times physics steps and teardown through the engine's world and through bare Bullet worlds laid
// out alike. The size constants and placement helpers are shared by both sides, so a difference in
// time comes from the engine's own work and not from a different scene. The stepping benchmarks
// build their scene once and then time single steps; the destroying ones rebuild it in every
// iteration with the clock stopped. The registrations at the end tie engine runs to their Bullet
// baselines by name.
constexpr float kStep = 0.02f;
// Sizes are full edge lengths. The ground is placed at y = -0.5 with a height of 1, which puts its
// top face at y = 0.
const engine::Vector3 kGroundSize(400, 1, 400);
const engine::Vector3 kRoadSize(8, 0.2f, 40);
const engine::Vector3 kBusSize(2.5f, 3, 12);
constexpr float kBusMass = 12000.0f;

// Centres are 45 apart and a piece is 40 long, which leaves gaps of 5: piece 0 spans z -220 to
// -180, piece 1 starts at -175. A centre at y = 0.1 with a height of 0.2 rests the piece on the
// ground with its top at 0.2. From i = 9 (centre z = 205) pieces lie mostly past the ground's edge
// at z = 200, so larger counts mainly add distant static bodies.
engine::Vector3 RoadAt(long i) { return {0.0f, 0.1f, -200.0f + 45.0f * static_cast<float>(i)}; }

void AddBox(const char* name, engine::Vector3 at, engine::Vector3 size) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetPosition(at);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
}

// The engine's step: syncing components and Transforms, Bullet's step, writing Transforms back, events.
// A bare Bullet world with the engine's gravity, the baseline the engine's world is measured against.
struct RawBulletWorld {
    // The order of these members matters: the world is built from pointers to the four above it,
    // so they must be constructed before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    RawBulletWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
};

void BM_PhysicsWorldStep(benchmark::State& state) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    engine::Engine eng(options);
    AddBox("Ground", engine::Vector3(0, -0.5f, 0), kGroundSize);
    for (long i = 0; i < state.range(0); ++i) AddBox("Road", RoadAt(i), kRoadSize);
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    // Half the height of 3 above the road's top at 0.2 gives y = 1.7, so the body starts in
    // contact with road piece 0 and does not fall first.
    bus->transform().SetPosition(engine::Vector3(0, 1.7f, -190));
    bus->AddComponent<engine::BoxCollider>()->SetSize(kBusSize);
    auto* body = bus->AddComponent<engine::Rigidbody>();
    body->SetMass(kBusMass);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    for (auto _ : state) {
        // A body at rest would in time be put to sleep, and the loop would then measure an idle
        // world. Waking it before the step keeps its contacts being solved in every iteration.
        body->WakeUp();
        world.Step(kStep);
    }
    state.SetItemsProcessed(state.iterations());
}

// Baseline: the same bodies in a bare Bullet world, stepped the same way.
void BM_RawBulletStep(benchmark::State& state) {
    RawBulletWorld raw;
    btDiscreteDynamicsWorld& world = raw.world;
    // The Bullet world stores plain pointers, so these vectors own the shapes and objects and must
    // outlive their use in it. Shapes are declared first and are therefore freed after the objects
    // that point to them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    auto addStatic = [&](engine::Vector3 at, engine::Vector3 size) {
        // btBoxShape takes half extents, hence the factor 0.5: the ground's 400 x 1 x 400 becomes
        // 200 x 0.5 x 200.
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
    // Bullet does not derive inertia from the mass by itself; left at zero, it would keep the body
    // from rotating and make the solver's work differ.
    busShape.calculateLocalInertia(kBusMass, inertia);
    btRigidBody bus(btRigidBody::btRigidBodyConstructionInfo(kBusMass, nullptr, &busShape, inertia));
    bus.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.7f, -190)));
    world.addRigidBody(&bus);
    for (auto _ : state) {
        bus.activate(true);
        // With a maximum of 0 substeps Bullet advances once by exactly the time passed in, without
        // accumulating or interpolating, so one iteration is one step of 0.02 s.
        world.stepSimulation(kStep, 0, kStep);
    }
    state.SetItemsProcessed(state.iterations());
    // The body and its shape are destroyed before the world, as they were declared later, so they
    // have to be taken out of it while they still exist.
    world.removeRigidBody(&bus);
    for (auto& o : statics) world.removeCollisionObject(o.get());
}

// Fills rows of 40 along x with a spacing of 3: i = 0 gives (-60, 0.5, -60) and i = 41 gives (-57,
// 0.5, -57). A unit cube at y = 0.5 stands exactly on ground whose top is at 0, and neighbours are
// 2 apart, so they do not touch.
engine::Vector3 BoxAt(long i) {
    return {-60.0f + 3.0f * static_cast<float>(i % 40), 0.5f, -60.0f + 3.0f * static_cast<float>(i / 40)};
}

// Boxes resting on the ground, asleep after the warm-up: what is left is the cost of standing still.
void BM_PhysicsWorldRestingBoxes(benchmark::State& state) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    engine::Engine eng(options);
    AddBox("Ground", engine::Vector3(0, -0.5f, 0), kGroundSize);
    for (long i = 0; i < state.range(0); ++i) {
        engine::GameObject* box = engine::GameObject::Create("Box");
        box->transform().SetPosition(BoxAt(i));
        box->AddComponent<engine::BoxCollider>();
        box->AddComponent<engine::Rigidbody>()->SetMass(10.0f);
    }
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    // 300 steps of 0.02 s are 6 s of simulated time, longer than Bullet's default 2 s of stillness
    // before sleep. Unlike the bus benchmark, nothing wakes the bodies afterwards.
    for (int i = 0; i < 300; ++i) world.Step(kStep);
    for (auto _ : state) world.Step(kStep);
    state.SetItemsProcessed(state.iterations());
}

void BM_RawBulletRestingBoxes(benchmark::State& state) {
    RawBulletWorld raw;
    btDiscreteDynamicsWorld& world = raw.world;
    // As the engine's world does: bounds are updated for moving objects only, the ground never moves.
    world.setForceUpdateAllAabbs(false);
    btBoxShape groundShape(btVector3(kGroundSize.x, kGroundSize.y, kGroundSize.z) * 0.5f);
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // A plain collision object starts out active. Marked as sleeping, it is skipped when bounds
    // are updated, and its pairs with sleeping boxes need no contact test.
    ground.setActivationState(ISLAND_SLEEPING);
    // Adding computes the bounds from the current shape and pose, so both must be set before this
    // call; with forced updates off, a later move of the sleeping ground would leave its bounds
    // stale.
    world.addCollisionObject(&ground);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    // All the boxes share one shape and one mass, so a single inertia serves them all.
    boxShape.calculateLocalInertia(10.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    for (long i = 0; i < state.range(0); ++i) {
        boxes.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(10.0f, nullptr, &boxShape, inertia)));
        const engine::Vector3 at = BoxAt(i);
        boxes.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        world.addRigidBody(boxes.back().get());
    }
    for (int i = 0; i < 300; ++i) world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
    state.SetItemsProcessed(state.iterations());
    // The boxes and the ground are declared after the world and die before it, so they leave it
    // here first.
    for (auto& b : boxes) world.removeRigidBody(b.get());
    world.removeCollisionObject(&ground);
}

// Destroying N static colliders that have taken part in a step, oldest first; per collider it should
// cost the same at every N.
void BM_DestroyColliders(benchmark::State& state) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    engine::Engine eng(options);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    std::vector<engine::BoxCollider*> colliders;
    std::vector<engine::GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        // The pointers left from the previous iteration refer to destroyed components and objects;
        // both lists are emptied before they are filled again.
        colliders.clear();
        objects.clear();
        for (long i = 0; i < state.range(0); ++i) {
            engine::GameObject* object = engine::GameObject::Create("Box");
            object->transform().SetPosition(BoxAt(i));
            objects.push_back(object);
            colliders.push_back(object->AddComponent<engine::BoxCollider>());
        }
        world.Step(kStep);
        state.ResumeTiming();
        // This destroys the component alone. Its object stays alive, which keeps the pointers in
        // the other list valid for the untimed cleanup.
        for (engine::BoxCollider* collider : colliders) engine::DestroyImmediate(collider);
        state.PauseTiming();
        // The emptied objects go outside the timing.
        for (engine::GameObject* object : objects) engine::DestroyImmediate(object);
        state.ResumeTiming();
    }
    // Counting N items per iteration makes the reported rate one per collider and comparable
    // between sizes: 50 iterations at N = 100 count as 5000.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Destroying the Rigidbodies of N boxes that have taken part in a step, oldest first: each body lets go
// of its own colliders (which stay as static ones); per body it should cost the same at every N.
void BM_DestroyBodies(benchmark::State& state) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    engine::Engine eng(options);
    engine::PhysicsWorld& world = engine::PhysicsWorld::Current();
    std::vector<engine::Rigidbody*> bodies;
    std::vector<engine::GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        bodies.clear();
        objects.clear();
        for (long i = 0; i < state.range(0); ++i) {
            engine::GameObject* object = engine::GameObject::Create("Box");
            object->transform().SetPosition(BoxAt(i));
            object->AddComponent<engine::BoxCollider>();
            objects.push_back(object);
            bodies.push_back(object->AddComponent<engine::Rigidbody>());
        }
        world.Step(kStep);
        state.ResumeTiming();
        // The objects and their box colliders outlive this loop, so the timing includes whatever
        // the world does to keep those colliders without a body.
        for (engine::Rigidbody* body : bodies) engine::DestroyImmediate(body);
        state.PauseTiming();
        for (engine::GameObject* object : objects) engine::DestroyImmediate(object);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: removing as many static objects from a bare Bullet world (and deleting them), oldest first.
void BM_RawBulletRemoveObjects(benchmark::State& state) {
    RawBulletWorld raw;
    btDiscreteDynamicsWorld& world = raw.world;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    for (auto _ : state) {
        state.PauseTiming();
        for (long i = 0; i < state.range(0); ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            objects.push_back(std::make_unique<btCollisionObject>());
            objects.back()->setCollisionShape(shapes.back().get());
            const engine::Vector3 at = BoxAt(i);
            objects.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            world.addCollisionObject(objects.back().get());
        }
        world.stepSimulation(kStep, 0, kStep);
        state.ResumeTiming();
        // Walking by index lets an object and its shape be freed together, inside the timing. The
        // object leaves the world before it is deleted, and its shape goes last because the object
        // points to it.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            world.removeCollisionObject(objects[i].get());
            objects[i].reset();
            shapes[i].reset();
        }
        state.PauseTiming();
        // After the timed loop the vectors still hold N null entries. Without clearing them, the
        // next iteration would append behind these and then pass null to the removal call.
        objects.clear();
        shapes.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// The argument is the number of road pieces; the ground and the bus are added on top of it.
BENCHMARK(BM_RawBulletStep)->Arg(4)->Arg(16)->Arg(64)->Arg(256);
BENCHMARK(BM_PhysicsWorldStep)->Arg(4)->Arg(16)->Arg(64)->Arg(256);
// The constant exists so that the call runs during static initialization. The names are plain
// strings which the compiler cannot check, so renaming a benchmark means changing them here too.
static const bool kCompared = bench::CompareWithBaseline("BM_PhysicsWorldStep", "BM_RawBulletStep");
BENCHMARK(BM_RawBulletRestingBoxes)->Arg(100);
BENCHMARK(BM_PhysicsWorldRestingBoxes)->Arg(100);
static const bool kRestingCompared = bench::CompareWithBaseline("BM_PhysicsWorldRestingBoxes", "BM_RawBulletRestingBoxes");
BENCHMARK(BM_RawBulletRemoveObjects)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyColliders)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyBodies)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
// The collider benchmark is the one paired with raw removal; the body benchmark above is
// registered without a baseline.
static const bool kRemovalCompared = bench::CompareWithBaseline("BM_DestroyColliders", "BM_RawBulletRemoveObjects");
