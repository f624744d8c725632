// Cost per object of destroying many objects in one frame: roots, children of one parent, a whole scene.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class Payload final : public engine::Behaviour {
public:
    void Update() override { ++frames; }
    int frames = 0;
};

engine::Engine::Options Headless() {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    return options;
}

// Seconds per destroyed object: flat across the sizes when the work is linear.
void ReportPerObject(benchmark::State& state) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// N root objects, each with a behaviour, destroyed in the frame that asked for it.
void BM_DestroyRoots(benchmark::State& state) {
    engine::Engine eng(Headless());
    std::vector<engine::GameObject*> objects;
    for (auto _ : state) {
        state.PauseTiming();
        objects.clear();
        for (long i = 0; i < state.range(0); ++i) {
            objects.push_back(engine::GameObject::Create("Object"));
            objects.back()->AddComponent<Payload>();
        }
        eng.Frame(kStep);
        state.ResumeTiming();
        for (engine::GameObject* o : objects) engine::Destroy(o);
        eng.Frame(kStep);
    }
    ReportPerObject(state);
}

// N children of one parent destroyed one by one, first to last, in one frame.
void BM_DestroyChildren(benchmark::State& state) {
    engine::Engine eng(Headless());
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    std::vector<engine::GameObject*> children;
    for (auto _ : state) {
        state.PauseTiming();
        children.clear();
        for (long i = 0; i < state.range(0); ++i) {
            children.push_back(engine::GameObject::Create("Child", &parent->transform()));
            children.back()->AddComponent<Payload>();
        }
        eng.Frame(kStep);
        state.ResumeTiming();
        for (engine::GameObject* o : children) engine::Destroy(o);
        eng.Frame(kStep);
    }
    ReportPerObject(state);
}

// A scene of N objects (each with a behaviour) unloaded by a single load of an empty scene.
void BM_UnloadScene(benchmark::State& state) {
    engine::Engine eng(Headless());
    const long count = state.range(0);
    engine::SceneManager::RegisterScene("BenchFull", [count](engine::Scene&) {
        for (long i = 0; i < count; ++i) engine::GameObject::Create("Object")->AddComponent<Payload>();
    });
    engine::SceneManager::RegisterScene("BenchEmpty", [](engine::Scene&) {});
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneManager::LoadScene("BenchFull");
        eng.Frame(kStep);
        engine::SceneManager::LoadScene("BenchEmpty");
        state.ResumeTiming();
        eng.Frame(kStep);
    }
    ReportPerObject(state);
}

}  // namespace

BENCHMARK(BM_DestroyRoots)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_DestroyChildren)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_UnloadScene)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);
