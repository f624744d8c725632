// The world map: a weighted directed graph of city ids with a Dijkstra search between two cities.
#include "game/world/Graph.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr std::ptrdiff_t kNone = -1;

// Takes the vertex of least distance out of the unsettled list. The whole list is sorted again on
// every step (the graph is small); the stable sort lets vertices of equal distance leave in the
// order in which they were added. Vertices are numbered in that order so that the sort compares
// plain numbers.
std::size_t TakeNearest(std::vector<std::size_t>& unsettled, const std::vector<int>& distance)
{
    std::stable_sort(unsettled.begin(), unsettled.end(),
                     [&](std::size_t a, std::size_t b) { return distance[a] < distance[b]; });
    const std::size_t nearest = unsettled.front();
    unsettled.erase(unsettled.begin());
    return nearest;
}

}  // namespace

Graph::Graph() : _distanceResult(std::make_shared<DistanceTable>()) {}

void Graph::add_vertex(const std::string& name, EdgeMap edges)
{
    if (vertices.insert_or_assign(name, std::move(edges)).second) {
        vertexOrder.push_back(name);
    }
}

std::vector<std::string> Graph::shortest_path(const std::string& start, const std::string& finish)
{
    _shortestDistance = 0;
    _distanceResult->clear();

    const std::size_t count = vertexOrder.size();
    std::map<std::string, std::size_t> number;
    std::vector<int> distance(count, Unreached);
    std::vector<std::ptrdiff_t> previous(count, kNone);
    std::vector<std::size_t> unsettled;
    std::vector<std::string> path;
    for (std::size_t i = 0; i < count; ++i) {
        number.emplace(vertexOrder[i], i);
        if (vertexOrder[i] == start) {
            distance[i] = 0;
        }
        unsettled.push_back(i);
    }

    while (!unsettled.empty()) {
        const std::size_t current = TakeNearest(unsettled, distance);
        if (vertexOrder[current] == finish) {
            // Appends the finish and its predecessors up to, not including, the start; the bound
            // keeps the walk finite whatever the predecessors hold.
            for (std::size_t at = current; previous[at] != kNone && path.size() < count;
                 at = static_cast<std::size_t>(previous[at])) {
                if (path.empty()) {
                    _shortestDistance = distance[at];
                }
                path.push_back(vertexOrder[at]);
            }
            break;
        }
        if (distance[current] == Unreached) {
            break;
        }
        for (const auto& [neighbour, weight] : vertices.at(vertexOrder[current])) {
            const auto it = number.find(neighbour);
            if (it == number.end()) {
                continue;  // an edge to a name that is not a vertex leads nowhere
            }
            // A negative distance (a damaged catalogue) counts as none: it would lower the distance
            // of a city already settled and lead the walk back round in a circle.
            const std::int64_t candidate = static_cast<std::int64_t>(distance[current]) + std::max(weight, 0);
            if (candidate < distance[it->second]) {
                distance[it->second] = static_cast<int>(candidate);
                previous[it->second] = static_cast<std::ptrdiff_t>(current);
            }
        }
    }

    path.push_back(start);
    auto table = std::make_shared<DistanceTable>();
    for (std::size_t i = 0; i < count; ++i) {
        table->emplace(vertexOrder[i], distance[i]);
    }
    _distanceResult = std::move(table);
    return path;
}
