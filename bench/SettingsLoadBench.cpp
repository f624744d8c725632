// Cost of opening the settings file at start: every row is read and checked against its kind.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/SettingsStore.hpp"

namespace {

/// A settings file of `rows` keys of the three kinds, written once per benchmark run.
std::filesystem::path WriteStore(int rows) {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("busgame-bench-settings-" + std::to_string(::getpid()) + "-" + std::to_string(rows));
    std::filesystem::remove_all(folder);
    auto store = engine::SettingsStore::OpenInFolder(folder);
    for (int i = 0; i < rows; ++i) {
        const std::string key = "key" + std::to_string(i);
        switch (i % 3) {
            case 0: store->SetInt(key, i * 1000); break;
            case 1: store->SetFloat(key, static_cast<float>(i) * 0.5f); break;
            default: store->SetString(key, R"({"accModels":[{"busID":"JB-001","purchaseIDs":["horn-C1"]}]})"); break;
        }
    }
    store->Save();
    return folder;
}

// Opening a file of state.range(0) rows: a player record with its settings has about 40.
void BM_SettingsStoreOpen(benchmark::State& state) {
    const auto folder = WriteStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto store = engine::SettingsStore::OpenInFolder(folder);
        benchmark::DoNotOptimize(store->GetInt("key0"));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SettingsStoreOpen)->Arg(40)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
