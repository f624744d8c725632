// Cost of the world map's route search: the sample world's graph and a generated one of 1,000 cities.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/Content.hpp"
#include "engine/serialization/Json.hpp"
#include "game/core/Database.hpp"
#include "game/world/Graph.hpp"

namespace {

Graph SampleWorld() {
    std::ifstream file(content::ResourceRoot() / "data" / "catalogue.json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    CatalogueData data;
    engine::JsonUtility::FromJsonOverwrite(text.str(), data);
    Graph graph;
    for (const auto& city : data.cities) {
        Graph::EdgeMap edges;
        for (const City::Neighbor& way : city->neighbors) edges.emplace(way.id, way.distance);
        graph.add_vertex(city->id, std::move(edges));
    }
    return graph;
}

// Cities on a ring, each also joined to the city 37 places on and back, with distances that vary.
Graph GeneratedWorld(int cities) {
    Graph graph;
    const auto name = [cities](int i) { return "City" + std::to_string(((i % cities) + cities) % cities); };
    for (int i = 0; i < cities; ++i) {
        Graph::EdgeMap edges;
        for (int step : {1, -1, 37, -37}) {
            edges.emplace(name(i + step), 10 + (i * 7919 + step * 104729) % 90 * (step > 1 || step < -1 ? 3 : 1));
        }
        graph.add_vertex(name(i), std::move(edges));
    }
    return graph;
}

// The longest search of the sample world: from one end of the map to the other.
void BM_RouteSearchSampleWorld(benchmark::State& state) {
    Graph graph = SampleWorld();
    for (auto _ : state) {
        auto path = graph.shortest_path("Batugading", "Ngarasari");
        benchmark::DoNotOptimize(path);
    }
    state.counters["cities"] = static_cast<double>(graph.Vertices().size());
}
BENCHMARK(BM_RouteSearchSampleWorld);

// A search across a generated world of 1,000 cities to the city half way round.
void BM_RouteSearchGeneratedWorld(benchmark::State& state) {
    Graph graph = GeneratedWorld(static_cast<int>(state.range(0)));
    const std::string finish = "City" + std::to_string(state.range(0) / 2);
    for (auto _ : state) {
        auto path = graph.shortest_path("City0", finish);
        benchmark::DoNotOptimize(path);
    }
    state.counters["cities"] = static_cast<double>(graph.Vertices().size());
}
BENCHMARK(BM_RouteSearchGeneratedWorld)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
