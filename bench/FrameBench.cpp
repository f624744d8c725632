// Cost of one engine frame with N behaviours, against calling the same Update bodies in a plain loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchMain.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The per-frame work every benchmarked behaviour does: a little arithmetic on its own state.
struct Spinner {
    float angle = 0.0f;
    void Tick(float dt) { angle += 90.0f * dt; }
};

class SpinnerBehaviour final : public engine::Behaviour {
public:
    void Update() override { spinner.Tick(kStep); }
    Spinner spinner;
};

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    engine::Engine eng(options);
    engine::SceneManager::RegisterScene("BenchFrame", [count = state.range(0)](engine::Scene&) {
        for (long i = 0; i < count; ++i) {
            engine::GameObject::Create("Spinner")->AddComponent<SpinnerBehaviour>();
        }
    });
    engine::SceneManager::LoadScene("BenchFrame");
    eng.Frame(kStep);
    eng.Frame(kStep);
    for (auto _ : state) {
        eng.Frame(kStep);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Baseline: the same Tick bodies, called directly through a virtual-free loop.
void BM_PlainUpdateLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Spinner>> spinners;
    for (long i = 0; i < state.range(0); ++i) spinners.push_back(std::make_unique<Spinner>());
    for (auto _ : state) {
        for (auto& s : spinners) s->Tick(kStep);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_PlainUpdateLoop)->Arg(100)->Arg(1000);
BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000);

static const bool frameBaseline = bench::CompareWithBaseline("BM_EngineFrame", "BM_PlainUpdateLoop");
