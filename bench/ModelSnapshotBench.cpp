// Cost of model snapshots: capturing the sample mod coach (objects, meshes, materials, its livery) and
// rebuilding it as new objects, against building the same model from its template.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>
#include <memory>

#include "bench/BenchMain.hpp"
#include "content/Content.hpp"
#include "content/templates/ModCoachModel.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Shader.hpp"
#include "game/garage/MFModel.hpp"
#include "game/garage/MFModelCreator.hpp"

namespace {

// Compares capturing a model into an MFModel, and capturing plus rebuilding it through
// MFModelCreator, with instantiating the same model from its template. The benchmarks share one
// SnapshotScene, built on the first call of Scene(), which holds the engine, the source model and
// the shader map used for rebuilding. Copies are destroyed within the iteration that made them, so
// the scene does not grow as iterations add up and that destruction is part of the measured time.
constexpr const char* kModel = ModCoachModel::kTemplate;

struct SnapshotScene {
    // Declared first so that it is destroyed last, after the shader map that points to shaders.
    std::unique_ptr<engine::Engine> engine;
    engine::GameObject* model = nullptr;
    MFModelCreator::ShaderMap shaders = MFModelCreator::CreateShaderOverrideSettings();

    SnapshotScene() {
        engine::Engine::Options options;
        options.inMemoryStore = true;
        options.storageFolder = std::filesystem::temp_directory_path();
        options.contentRoot = content::ResourceRoot();
        engine = std::make_unique<engine::Engine>(options);
        content::RegisterAll();
        model = engine::Instantiate(engine::Resources::LoadTemplate(kModel), nullptr);
        // Runs after the content is registered. A shader whose name is already in the map replaces
        // the entry that CreateShaderOverrideSettings put there.
        for (const engine::Shader& s : engine::Shader::all()) shaders[s.name()] = &s;
    }
};

SnapshotScene& Scene() {
    static SnapshotScene scene;
    return scene;
}

// Baseline: the model built from its template and destroyed again.
void BM_ModelFromTemplate(benchmark::State& state) {
    // Called for its effect: the engine and the registered templates must exist before
    // LoadTemplate, and building them here keeps that out of the timing.
    Scene();
    for (auto _ : state) {
        engine::GameObject* copy = engine::Instantiate(engine::Resources::LoadTemplate(kModel), nullptr);
        engine::DestroyImmediate(copy);
    }
}

void BM_ModelSnapshotCapture(benchmark::State& state) {
    SnapshotScene& scene = Scene();
    MFModel counted;
    for (auto _ : state) {
        MFModel snapshot;
        benchmark::DoNotOptimize(snapshot.AddSceneObject(*scene.model));
        // Keeps the latest snapshot for the counters below, so they are read once after timing.
        // The move avoids copying the captured data.
        counted = std::move(snapshot);
    }
    state.counters["meshes"] = static_cast<double>(counted.meshes.size());
    state.counters["materials"] = static_cast<double>(counted.materials.size());
    state.counters["textures"] = static_cast<double>(counted.textures.size());
}

// A capture, its rebuild into new objects, and the rebuilt objects destroyed again.
void BM_ModelSnapshotCaptureAndRebuild(benchmark::State& state) {
    SnapshotScene& scene = Scene();
    for (auto _ : state) {
        MFModel snapshot;
        snapshot.AddSceneObject(*scene.model);
        MFModelCreator copy = MFModelCreator::Create(snapshot, scene.shaders);
        // Destroyed immediately, as no frame is run here that could complete a deferred destroy.
        for (auto& [id, root] : copy.sceneObjects) engine::DestroyImmediate(root.get());
    }
}

}  // namespace

double Fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

BENCHMARK(BM_ModelFromTemplate)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ModelSnapshotCapture)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
BENCHMARK(BM_ModelSnapshotCaptureAndRebuild)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Fastest);
// Evaluated left to right at start-up, so the second pair is passed on only if the first call
// returns true.
static const bool kCompared =
    bench::CompareWithBaseline("BM_ModelSnapshotCapture", "BM_ModelFromTemplate") &&
    bench::CompareWithBaseline("BM_ModelSnapshotCaptureAndRebuild", "BM_ModelFromTemplate");
