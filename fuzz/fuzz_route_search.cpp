// The route search over any world map a catalogue can describe: ways to names that are no city,
// ways to a city itself, negative distances, cycles. Every search ends; a path found runs along
// the map's ways from the start to the finish, holds every city once and is as long as its ways.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "FuzzCheck.hpp"
#include "game/world/Graph.hpp"

namespace {

using busgame::fuzz::Check;

std::string Name(unsigned value) { return "C" + std::to_string(value); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const unsigned cities = data[0] % 12 + 1;
    Graph graph;
    // Each three bytes: the way's city, its end (two more names than there are cities: no city),
    // and its distance, -128 to 127.
    std::map<std::string, Graph::EdgeMap> ways;
    for (unsigned i = 0; i < cities; ++i) ways[Name(i)];
    for (std::size_t at = 1; at + 2 < size; at += 3) {
        ways[Name(data[at] % cities)][Name(data[at + 1] % (cities + 2))] = static_cast<std::int8_t>(data[at + 2]);
    }
    for (auto& [name, edges] : ways) graph.add_vertex(name, edges);

    for (unsigned a = 0; a < cities + 1; ++a) {
        for (unsigned b = 0; b < cities + 1; ++b) {
            const std::vector<std::string> path = graph.shortest_path(Name(a), Name(b));
            Check(!path.empty() && path.back() == Name(a), "the start comes last");
            if (path.size() == 1) {
                Check(graph.Distance() == 0, "no path has no distance");
                continue;
            }
            Check(path.front() == Name(b), "a path begins with the finish");
            Check(std::set<std::string>(path.begin(), path.end()).size() == path.size(), "no city comes twice");
            long long length = 0;
            for (std::size_t i = path.size() - 1; i > 0; --i) {
                const auto& edges = graph.Vertices().at(path[i]);
                const auto way = edges.find(path[i - 1]);
                Check(way != edges.end(), "a path runs along the map's ways");
                length += way->second > 0 ? way->second : 0;
            }
            Check(length == graph.Distance(), "the distance is the path's length, a negative way counting none");
        }
    }
    return 0;
}
