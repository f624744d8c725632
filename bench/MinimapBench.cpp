// Cost of the minimap's search towards an exit: on the sample tracks' lane network and on 10,000 points.
#include <benchmark/benchmark.h>

#include <memory>

#include "content/scenes/TrackLanes.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "game/minimap/MinimapController.hpp"

namespace {

// Times the minimap's route search and the building of its waypoint graph, each inside an engine
// that keeps its store in memory. Lane data comes either from the sample track or from Generated,
// and Search turns it into waypoints once before timing repeated searches to the last waypoint.
// The graph benchmark instead puts that conversion inside the timed loop. Lane data is held by
// shared pointer, so it does not depend on the engine that was running when it was made.
engine::Engine::Options Options() {
    engine::Engine::Options options;
    options.inMemoryStore = true;
    return options;
}

/// `rows` lanes of `perRow` points 4 m apart, each row's end joined to the next row's start and the last
/// row back to the first: one ring through every point.
std::shared_ptr<const engine::TSLaneData> Generated(int rows, int perRow) {
    engine::TSLaneData data;
    data.lanes.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        engine::TSLane& lane = data.lanes[static_cast<std::size_t>(r)];
        // One point fewer than perRow, since the connector supplies the last one: with 100 rows of
        // 100, each row has 99 lane points and 1 connector point, 10,000 in total.
        for (int i = 0; i < perRow - 1; ++i) {
            engine::TSPoints p;
            p.point = {static_cast<float>(r) * 20.0f, 0.0f, static_cast<float>(i) * 4.0f};
            p.distanceToNextPoint = 4.0f;
            lane.points.push_back(p);
        }
        engine::TSLaneConnector connector;
        engine::TSPoints via;
        // Halfway across to the next row: for row 0 of 100 points this is x = 10, z = 400, between
        // the rows at x = 0 and x = 20.
        via.point = {static_cast<float>(r) * 20.0f + 10.0f, 0.0f, static_cast<float>(perRow) * 4.0f};
        via.distanceToNextPoint = 10.0f;
        connector.points.push_back(via);
        // The remainder closes the ring: with 100 rows, row 99 leads to (99 + 1) % 100 = 0.
        connector.nextLane = (r + 1) % rows;
        lane.connectors.push_back(connector);
    }
    return std::make_shared<const engine::TSLaneData>(std::move(data));
}

void Search(benchmark::State& state, const std::shared_ptr<const engine::TSLaneData>& lanes) {
    engine::Engine engine(Options());
    auto* minimap = engine::GameObject::Create("Minimap")->AddComponent<MinimapController>();
    minimap->trafficManager = lanes;
    minimap->GetWaypointData(*lanes);
    // Taken after GetWaypointData, which fills the list; back() and front() need at least one
    // waypoint.
    const WaypointPtr destination = minimap->waypoints.back();
    for (auto _ : state) {
        minimap->Execute(destination, false);
        benchmark::DoNotOptimize(minimap->waypoints.front()->len);
    }
    state.counters["waypoints"] = static_cast<double>(minimap->waypoints.size());
}

void BM_MinimapSearchSampleTrack(benchmark::State& state) {
    std::shared_ptr<const engine::TSLaneData> lanes;
    {
        // The inner block ends this engine before Search creates its own. The lanes are copied out
        // of the manager's data first, because the track objects belong to this engine's scene.
        engine::Engine engine(Options());
        engine::GameObject* root = engine::GameObject::Create("Track");
        TrackLanes::Build(root->transform());
        auto* manager = root->transform().Find("TrafficLanes")->GetComponent<engine::TSMainManager>();
        lanes = std::make_shared<const engine::TSLaneData>(*manager->data);
    }
    Search(state, lanes);
}
BENCHMARK(BM_MinimapSearchSampleTrack)->Unit(benchmark::kMicrosecond);

void BM_MinimapSearch10000Points(benchmark::State& state) { Search(state, Generated(100, 100)); }
BENCHMARK(BM_MinimapSearch10000Points)->Unit(benchmark::kMillisecond);

/// Building the graph of 10,000 points (looked up by linear search, as a track's set-up does).
void BM_MinimapGraph10000Points(benchmark::State& state) {
    engine::Engine engine(Options());
    auto* minimap = engine::GameObject::Create("Minimap")->AddComponent<MinimapController>();
    // Generated once outside the loop, so only the graph building is timed.
    const auto lanes = Generated(100, 100);
    for (auto _ : state) {
        minimap->GetWaypointData(*lanes);
        benchmark::DoNotOptimize(minimap->waypoints.size());
    }
}
BENCHMARK(BM_MinimapGraph10000Points)->Unit(benchmark::kMillisecond);

}  // namespace
