// Cost of liveries: a 2048 x 2048 picked livery read into the cache and put on the preview bus, a
// cache hit, and the preview loader's full reload of the selected bus (livery, accessories, horns),
// against decoding the same image alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/BenchMain.hpp"
#include "content/Content.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/Texture2D.hpp"
#include "game/core/Database.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/garage/BusTexture.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/garage/PlayerTextureCache.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSide = 2048;

/// An engine over the sample content with the game controller, the catalogue, a player whose bus
/// JB-001 has a 2048 x 2048 custom livery under the storage folder, and the menu's preview loader.
struct LiveryScene {
    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
    GameController* controller = nullptr;
    LoadBusModel* loader = nullptr;
    std::string liveryPath;
    std::vector<std::uint8_t> pngBytes;

    LiveryScene() {
        folder = std::filesystem::temp_directory_path() / ("busgame-livery-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "livery");
        engine::Engine::Options options;
        options.inMemoryStore = true;
        options.storageFolder = folder;
        options.contentRoot = content::ResourceRoot();
        engine = std::make_unique<engine::Engine>(options);
        content::RegisterAll();
        engine::GameObject* object = engine::GameObject::Create("GameController");
        auto* database = object->AddComponent<Database>();
        database->LoadCatalogue(*engine::Resources::LoadText("data/catalogue"));
        auto* player = object->AddComponent<Player>();
        controller = object->AddComponent<GameController>();
        controller->database = database;
        controller->player = player;
        player->selectedBusID = "JB-001";

        // A picture with detail in it, so the PNG is not trivially compressible.
        engine::Texture2D picture(kSide, kSide, engine::TextureFormat::RGBA32, false);
        std::vector<engine::Color32> pixels(static_cast<std::size_t>(kSide) * kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                pixels[static_cast<std::size_t>(y) * kSide + x] = {static_cast<std::uint8_t>(x * 7 + y),
                                                                   static_cast<std::uint8_t>(y * 3),
                                                                   static_cast<std::uint8_t>((x ^ y) & 255), 255};
            }
        }
        picture.SetPixels32(pixels);
        pngBytes = picture.EncodeToPNG();
        liveryPath = (folder / "livery" / "JB-001.png").string();
        std::ofstream(liveryPath, std::ios::binary).write(reinterpret_cast<const char*>(pngBytes.data()),
                                                           static_cast<std::streamsize>(pngBytes.size()));
        player->settings->customLivery.AddLivery({"JB-001", "JB-001.png", "/sdcard/Pictures/livery.png"});

        engine::GameObject* preview = engine::GameObject::Create("BusPreview");
        loader = preview->AddComponent<LoadBusModel>();
        loader->busPosition = engine::GameObject::Create("BusPosition", &preview->transform());
        engine->Frame(kDt);
        loader->ShowBus("JB-001", nullptr, false);
        engine->Frame(kDt);
    }

    ~LiveryScene() {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

LiveryScene& Scene() {
    static LiveryScene scene;
    return scene;
}

// Baseline: decoding the livery's PNG bytes into a texture, nothing else.
void BM_LiveryDecodeOnly(benchmark::State& state) {
    LiveryScene& scene = Scene();
    for (auto _ : state) {
        auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
        benchmark::DoNotOptimize(texture->LoadImage(scene.pngBytes));
    }
}

// A picked file that the cache does not hold: read, checked, decoded, cached and shown on the bus.
void BM_LiveryLoadIntoCacheAndBus(benchmark::State& state) {
    LiveryScene& scene = Scene();
    PlayerTextureCache& cache = scene.controller->TextureCache();
    BusTexture* bus = scene.loader->CurrentActiveBus()->GetComponentInChildren<BusTexture>(true);
    int n = 0;
    for (auto _ : state) {
        std::shared_ptr<engine::Texture2D> texture;
        const std::string key = "picked-" + std::to_string(n++);
        cache.LoadTexture(scene.liveryPath, key, texture, PlayerTextureCache::TexSourceType::DISK);
        cache.SetCache(key, texture);
        bus->SetLiveryTexture(texture);
        bus->SetDefaultTexture(texture);
    }
}

// The same request again: the cached texture is handed out without reading the file.
void BM_LiveryCacheHit(benchmark::State& state) {
    LiveryScene& scene = Scene();
    PlayerTextureCache& cache = scene.controller->TextureCache();
    std::shared_ptr<engine::Texture2D> texture;
    cache.LoadTexture(scene.liveryPath, "hit", texture, PlayerTextureCache::TexSourceType::DISK);
    cache.SetCache("hit", texture);
    for (auto _ : state) {
        cache.LoadTexture(scene.liveryPath, "hit", texture, PlayerTextureCache::TexSourceType::DISK);
        benchmark::DoNotOptimize(texture.get());
    }
}

// The preview loader's full reload of the selected bus: a new preview, its custom livery (a cache
// hit once the key is cached), its accessories and its horn slots, then the frame that ends it.
void BM_PreviewFullReload(benchmark::State& state) {
    LiveryScene& scene = Scene();
    for (auto _ : state) {
        LoadBusModel::ReloadCurrentSelectedBus();
        scene.loader->ShowBus("JB-001", nullptr, false);
        scene.engine->Frame(kDt);
    }
}

// The same reload when the cache holds another key, so the 2048 x 2048 file is decoded each time.
void BM_PreviewFullReloadColdCache(benchmark::State& state) {
    LiveryScene& scene = Scene();
    for (auto _ : state) {
        scene.controller->TextureCache().SetCache("another", nullptr);
        scene.loader->ShowBus("JB-001", nullptr, false);
        scene.engine->Frame(kDt);
    }
}

}  // namespace

BENCHMARK(BM_LiveryDecodeOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveryLoadIntoCacheAndBus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveryCacheHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewFullReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewFullReloadColdCache)->Unit(benchmark::kMillisecond);
static const bool liveryBaseline = bench::CompareWithBaseline("BM_LiveryLoadIntoCacheAndBus", "BM_LiveryDecodeOnly");
static const bool reloadBaseline =
    bench::CompareWithBaseline("BM_PreviewFullReloadColdCache", "BM_LiveryDecodeOnly");
