// Cost of a frame with the driving interface's sprite minimap following a moving, turning bus over a
// shipped track tile (its signs and three other followed objects included), against the same frame with
// the minimap idle.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchMain.hpp"
#include "content/templates/SpriteMinimapPanel.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "game/minimap/MinimapData.hpp"
#include "game/minimap/MinimapUI.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Both benchmarks run this same body and differ only in whether the minimap is initialised, so the
// ratio of their times isolates what the shown map adds to a frame.
void MinimapFrame(benchmark::State& state, bool showing) {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    options.storageFolder = std::filesystem::temp_directory_path() / "busgame-bench";
    options.contentRoot = BUSGAME_CONTENT_DIR;
    engine::Engine eng(options);
    engine::GameObject* root = engine::GameObject::Create("Interface");
    MinimapUI& ui = SpriteMinimapPanel::Build(*root);
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    bus->transform().SetPosition({-120.0f, 0.0f, 20.0f});
    eng.Frame(kFrame);
    if (showing) {
        ui.Init(MinimapData::Load(), "Cendana", &bus->transform());
        // The followed objects stand at z 40, 70 and 100, two units to the side of the bus's line,
        // so the bus passes each of them on every lap.
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* other = engine::GameObject::Create("Other");
            other->transform().SetPosition({-118.0f, 0.0f, 40.0f + 30.0f * static_cast<float>(i)});
            ui.AddOtherPlayer(&other->transform());
        }
        // After SkipWithError the timed loop runs no iterations, so a missing tile is reported as
        // an error and not as a fast time.
        if (!ui.IsShowingMap()) state.SkipWithError("the shipped tile of Cendana did not load");
    }
    float z = 20.0f, yaw = 0.0f;
    for (auto _ : state) {
        // The bus advances 0.2 units a frame and returns to 20 once it has passed 180. The heading
        // turns one degree a frame through 0 to 359, so position and heading keep changing.
        z = z > 180.0f ? 20.0f : z + 0.2f;
        yaw = yaw >= 359.0f ? 0.0f : yaw + 1.0f;
        bus->transform().SetPositionAndRotation({-120.0f, 0.0f, z}, engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        eng.Frame(kFrame);
    }
}

void BM_SpriteMinimapFrame(benchmark::State& state) { MinimapFrame(state, true); }
void BM_IdleSpriteMinimapFrame(benchmark::State& state) { MinimapFrame(state, false); }

// The constant exists so that the call runs at static initialisation, before main(). Both names
// must match the functions registered below.
const bool compared = bench::CompareWithBaseline("BM_SpriteMinimapFrame", "BM_IdleSpriteMinimapFrame");

}  // namespace

BENCHMARK(BM_IdleSpriteMinimapFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpriteMinimapFrame)->Unit(benchmark::kMicrosecond);
