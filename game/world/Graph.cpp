// The world map: a weighted directed graph of city ids with a Dijkstra search between two cities.
#include "game/world/Graph.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

using Predecessors = std::map<std::string, std::string>;

// Takes the vertex of least distance out of the unsettled list. The whole list is sorted again on
// every step (the graph is small); the stable sort lets vertices of equal distance leave in the
// order in which they were added.
std::string TakeNearest(std::vector<std::string>& unsettled, const Graph::DistanceTable& distance)
{
    std::stable_sort(unsettled.begin(), unsettled.end(), [&](const std::string& a, const std::string& b) {
        return distance.at(a) < distance.at(b);
    });
    std::string nearest = std::move(unsettled.front());
    unsettled.erase(unsettled.begin());
    return nearest;
}

void Relax(const std::string& current, const Graph::EdgeMap& edges, Graph::DistanceTable& distance,
           Predecessors& previous)
{
    const std::int64_t base = distance.at(current);
    for (const auto& [neighbour, weight] : edges) {
        auto it = distance.find(neighbour);
        if (it == distance.end()) {
            continue;  // an edge to a name that is not a vertex leads nowhere
        }
        // A negative distance (a damaged catalogue) counts as none: it would lower the distance of
        // a city already settled and lead the walk back round in a circle.
        const std::int64_t candidate = base + std::max(weight, 0);
        if (candidate < it->second) {
            it->second = static_cast<int>(candidate);
            previous[neighbour] = current;
        }
    }
}

}  // namespace

// Appends the finish and its predecessors up to, not including, the start. The step bound keeps
// the walk finite whatever the predecessor map holds.
void Graph::WalkBack(std::string current, const std::map<std::string, std::string>& previous,
                     const DistanceTable& distance, std::vector<std::string>& path)
{
    for (auto it = previous.find(current); it != previous.end() && path.size() < vertexOrder.size();
         it = previous.find(current)) {
        if (path.empty()) {
            _shortestDistance = distance.at(current);
        }
        path.push_back(current);
        current = it->second;
    }
}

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

    Predecessors previous;
    DistanceTable distance;
    std::vector<std::string> unsettled;
    std::vector<std::string> path;
    for (const std::string& name : vertexOrder) {
        distance[name] = name == start ? 0 : Unreached;
        unsettled.push_back(name);
    }

    while (!unsettled.empty()) {
        std::string current = TakeNearest(unsettled, distance);
        if (current == finish) {
            WalkBack(current, previous, distance, path);
            break;
        }
        if (distance.at(current) == Unreached) {
            break;
        }
        Relax(current, vertices.at(current), distance, previous);
    }

    path.push_back(start);
    _distanceResult = std::make_shared<DistanceTable>(std::move(distance));
    return path;
}
