// Cost of a frame that saves to the stored settings file, against the same frame without changes.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/BenchMain.hpp"
#include "engine/core/Engine.hpp"
#include "engine/storage/StoredSettings.hpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// A fresh storage folder under the temporary directory, removed with the engine.
class StoredEngine {
public:
    StoredEngine() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busgame-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        engine::Engine::Options options;
        options.storageFolder = folder_;
        engine_ = std::make_unique<engine::Engine>(options);
    }
    ~StoredEngine() {
        engine_.reset();
        std::filesystem::remove_all(folder_);
    }
    engine::Engine& get() { return *engine_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
};

// What a save of the player writes: a handful of values changed in one frame.
void SavePlayer(int round) {
    engine::StoredSettings::SetInt("cash", 1000 + round);
    engine::StoredSettings::SetString("busId", "bus-" + std::to_string(round % 7));
    engine::StoredSettings::SetFloat("cFuelSecure", static_cast<float>(round) * 0.5f);
    engine::StoredSettings::SetString("trackState", std::string(200, static_cast<char>('a' + round % 26)));
}

void BM_SaveFrame(benchmark::State& state) {
    StoredEngine eng;
    int round = 0;
    for (auto _ : state) {
        SavePlayer(++round);
        eng.get().Frame(kStep);
    }
}

// Baseline: the same engine and file, a frame with nothing to save.
void BM_PlainFrame(benchmark::State& state) {
    StoredEngine eng;
    SavePlayer(0);
    eng.get().Frame(kStep);
    for (auto _ : state) {
        eng.get().Frame(kStep);
    }
}

}  // namespace

BENCHMARK(BM_PlainFrame);
BENCHMARK(BM_SaveFrame);

static const bool saveBaseline = bench::CompareWithBaseline("BM_SaveFrame", "BM_PlainFrame");
