// Cost of the developer scene tools: the density chunks and the shader report over the largest shipped
// track, against a frame of that track; the tree normals of a 10,000-vertex crown, against recomputing
// the mesh's normals.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.hpp"
#include "content/Content.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"
#include "game/extras/NormalsFromConvexCollider.hpp"
#include "game/extras/SceneDensityInfo.hpp"
#include "game/extras/SceneInfo.hpp"

namespace {

// Times developer scene tools against ordinary work on the same data. OverLargestTrack loads the
// track with the most mesh renderers and passes the engine and a density component to a small work
// lambda; OnCrown does the same with one generated mesh and its normals tool. Both finish their
// setup before the timed loop, which calls only the lambda. The comparisons at the end pair each
// tool with its baseline by benchmark name, so renaming a function means changing the string as
// well.
constexpr float kFrame = 1.0f / 60.0f;

engine::Engine::Options Options() {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    options.storageFolder = std::filesystem::temp_directory_path() / "busgame-bench";
    options.contentRoot = BUSGAME_CONTENT_DIR;
    return options;
}

/// The shipped track with the most mesh renderers.
const std::string& LargestTrack() {
    // The scan loads every track, so a function static runs it once, on the first call. Its engine
    // lives inside the lambda and is gone before the name is returned.
    static const std::string largest = [] {
        engine::Engine eng(Options());
        content::RegisterAll();
        std::string name;
        std::size_t most = 0;
        for (const TrackScenes::TrackLayout& track : TrackScenes::Tracks()) {
            engine::SceneManager::LoadScene(track.name);
            // One frame runs between load and count here, just as in OverLargestTrack, so the
            // number in the label is taken under the same conditions as the number that chose the
            // track.
            eng.Frame(kFrame);
            const std::size_t count = engine::FindObjectsOfType<engine::MeshRenderer>().size();
            // The strict comparison keeps the earlier track on a tie, and a track without
            // renderers is never chosen.
            if (count > most) {
                most = count;
                name = track.name;
            }
        }
        return name;
    }();
    return largest;
}

template <class Work>
void OverLargestTrack(benchmark::State& state, Work work) {
    // Asked for before the local engine is made, because the first call creates and destroys an
    // engine of its own.
    const std::string& track = LargestTrack();
    engine::Engine eng(Options());
    content::RegisterAll();
    engine::SceneManager::LoadScene(track);
    eng.Frame(kFrame);
    state.SetLabel(track + ", " + std::to_string(engine::FindObjectsOfType<engine::MeshRenderer>().size()) +
                   " renderers");
    // Added for all three benchmarks, the plain frame included, so each one works on the same set
    // of objects. It comes after the label, which counts only the track's own renderers.
    auto* density = engine::GameObject::Create("Density")->AddComponent<SceneDensityInfo>();
    for (auto _ : state) work(eng, *density);
}

void BM_LargestTrackFrame(benchmark::State& state) {
    OverLargestTrack(state, [](engine::Engine& eng, SceneDensityInfo&) { eng.Frame(kFrame); });
}
void BM_SceneDensityInfo(benchmark::State& state) {
    OverLargestTrack(state, [](engine::Engine&, SceneDensityInfo& density) {
        density.GetInfo();
        benchmark::DoNotOptimize(density.chunks.size());
    });
}
void BM_SceneInfo(benchmark::State& state) {
    OverLargestTrack(state, [](engine::Engine&, SceneDensityInfo&) {
        const SceneInfo::SceneInfoResult report = SceneInfo::GetInfo();
        benchmark::DoNotOptimize(report.usedShaders.size());
    });
}

/// A crown of 100 rings of 100 vertices, slightly uneven, as the tree's submesh 1 over an empty submesh 0.
std::shared_ptr<engine::Mesh> Crown() {
    // 100 rings of 100 give 10,000 vertices. The 99 gaps between rings hold 100 quads of two
    // triangles each, 19,800 triangles in all.
    constexpr int kRings = 100, kSegments = 100;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    for (int r = 0; r < kRings; ++r) {
        // The half step keeps the end rings off the poles: ring 0 lies at 0.9 degrees and ring 99
        // at 179.1, so no ring shrinks to a single point.
        const float polar = 3.14159265f * (static_cast<float>(r) + 0.5f) / kRings;
        for (int s = 0; s < kSegments; ++s) {
            const float around = 2.0f * 3.14159265f * static_cast<float>(s) / kSegments;
            // The radius runs between 1.9 and 2.1. It scales the whole vector, the 2.5 of height
            // included, so the crown's middle lies near height 5 rather than 2.5.
            const float radius = 2.0f + 0.1f * std::sin(static_cast<float>(r * 7 + s * 13));
            vertices.push_back(engine::Vector3{std::sin(polar) * std::cos(around), std::cos(polar) + 2.5f,
                                               std::sin(polar) * std::sin(around)} * radius);
        }
    }
    for (int r = 0; r + 1 < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            // The modulo closes the seam: at s = 99 in ring 0, a is 99 and b is 0, not 100, which
            // would belong to the next ring. Adding kSegments gives the vertex at the same angle
            // one ring on.
            const int a = r * kSegments + s, b = r * kSegments + (s + 1) % kSegments;
            triangles.insert(triangles.end(), {a, b + kSegments, b, a, a + kSegments, b + kSegments});
        }
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({}, 0);
    mesh->SetTriangles(triangles, 1);
    mesh->RecalculateNormals();
    mesh->SetColors(std::vector<engine::Color>(vertices.size(), engine::Color::white()));
    return mesh;
}

template <class Work>
void OnCrown(benchmark::State& state, Work work) {
    engine::Engine eng(Options());
    engine::GameObject* tree = engine::GameObject::Create("Tree");
    const auto mesh = Crown();
    tree->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto* tool = tree->AddComponent<NormalsFromConvexCollider>();
    state.SetLabel(std::to_string(mesh->vertexCount()) + " vertices");
    // One mesh serves the whole run, so each iteration starts from the normals that the previous
    // one left.
    for (auto _ : state) work(*mesh, *tool);
}

void BM_RecalculateNormals(benchmark::State& state) {
    OnCrown(state, [](engine::Mesh& mesh, NormalsFromConvexCollider&) { mesh.RecalculateNormals(); });
}
void BM_NormalsFromConvexCollider(benchmark::State& state) {
    OnCrown(state, [](engine::Mesh&, NormalsFromConvexCollider& tool) { tool.ExecuteTree(); });
}

// The bools exist only so that the calls run during static initialisation.
const bool comparedDensity = bench::CompareWithBaseline("BM_SceneDensityInfo", "BM_LargestTrackFrame");
const bool comparedInfo = bench::CompareWithBaseline("BM_SceneInfo", "BM_LargestTrackFrame");
const bool comparedNormals = bench::CompareWithBaseline("BM_NormalsFromConvexCollider", "BM_RecalculateNormals");

}  // namespace

BENCHMARK(BM_LargestTrackFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneDensityInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneInfo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecalculateNormals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NormalsFromConvexCollider)->Unit(benchmark::kMillisecond);
