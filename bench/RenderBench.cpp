// Cost of a drawn frame of a small scene (boxes and a light) at two sizes, and of a frame nobody reads.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchMain.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kBoxes = 300;

/// A grid of lit boxes in front of a camera, with a directional light; or the same objects bare.
engine::Camera* BuildScene(bool withRenderers) {
    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->transform().SetPositionAndRotation({0, 8, -20}, engine::Quaternion::Euler(20, 0, 0));
    auto* light = engine::GameObject::Create("Sun");
    light->transform().SetPositionAndRotation({0, 0, 0}, engine::Quaternion::Euler(50, 30, 0));
    auto mesh = engine::Mesh::Box();
    auto material = engine::Material::FromShaderName("Standard");
    for (int i = 0; i < kBoxes; ++i) {
        auto* box = engine::GameObject::Create("Box");
        box->transform().SetPositionAndRotation({static_cast<float>(i % 20 - 10) * 1.5f, 0, static_cast<float>(i / 20) * 1.5f},
                                                engine::Quaternion::Euler(0, static_cast<float>(i * 7), 0));
        if (!withRenderers) continue;
        box->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
        box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    }
    if (!withRenderers) return nullptr;
    light->AddComponent<engine::Light>();
    return cameraObject->AddComponent<engine::Camera>();
}

engine::Engine::Options Options() {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    return options;
}

void BM_DrawnFrame(benchmark::State& state) {
    engine::Engine eng(Options());
    engine::Camera* camera = BuildScene(true);
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto target = std::make_shared<engine::RenderTexture>(w, h);
    camera->targetTexture = target;
    engine::RenderTexture::SetActive(target);
    engine::Texture2D shot(w, h, engine::TextureFormat::RGB24, false);
    const engine::Rect all(0, 0, static_cast<float>(w), static_cast<float>(h));
    eng.Frame(kStep);
    shot.ReadPixels(all, 0, 0, false);  // first frame compiles the programs and uploads the mesh
    for (auto _ : state) {
        eng.Frame(kStep);
        shot.ReadPixels(all, 0, 0, false);
    }
    engine::RenderTexture::SetActive(nullptr);
    state.SetItemsProcessed(state.iterations());
}

/// An engine frame of the drawable scene that nothing reads: no frame reaches the backend.
void BM_UnreadFrame(benchmark::State& state) {
    engine::Engine eng(Options());
    BuildScene(true);
    eng.Frame(kStep);
    const long before = engine::Graphics::framesDrawn();
    for (auto _ : state) eng.Frame(kStep);
    state.counters["framesDrawn"] = static_cast<double>(engine::Graphics::framesDrawn() - before);
}

/// Baseline: the same objects without camera, light or renderers.
void BM_FrameWithoutRenderers(benchmark::State& state) {
    engine::Engine eng(Options());
    BuildScene(false);
    eng.Frame(kStep);
    for (auto _ : state) eng.Frame(kStep);
}

}  // namespace

BENCHMARK(BM_DrawnFrame)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutRenderers);
BENCHMARK(BM_UnreadFrame);

static const bool unreadBaseline = bench::CompareWithBaseline("BM_UnreadFrame", "BM_FrameWithoutRenderers");
