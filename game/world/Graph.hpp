// The world map: a weighted directed graph of city ids with a Dijkstra search between two cities.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

/// A weighted, directed graph whose vertices are city ids.
///
/// Each vertex owns its outgoing edges (neighbour name to a non-negative distance). The search
/// follows the edges as listed by the vertices it settles, so a search from B to A uses B's edges.
/// Vertices are visited in the order in which they were first added.
class Graph {
public:
    /// Outgoing edges of one vertex: neighbour name to distance.
    using EdgeMap = std::map<std::string, int>;
    /// A search's distance table: vertex name to distance from the start.
    using DistanceTable = std::map<std::string, int>;

    /// The distance of a vertex that the search has not reached.
    static constexpr int Unreached = 2147483647;

    Graph();

    /// Stores `edges` as the outgoing edges of `name`; a later call with the same name replaces
    /// the earlier edges but keeps the vertex's place in the visiting order.
    void add_vertex(const std::string& name, EdgeMap edges);

    /// The vertex names of a shortest path, finish first and start last. When finish is start,
    /// is not reachable, or either end is not a vertex, the list holds start alone.
    /// Replaces `Distance()` and `DistanceResult()`; the table handed out by the previous search
    /// is emptied in place. Edges whose end is not a vertex are ignored; a negative distance counts as 0.
    std::vector<std::string> shortest_path(const std::string& start, const std::string& finish);

    /// Distance of the finish found by the last search; 0 without a path or when start was finish.
    int Distance() const { return _shortestDistance; }

    /// Vertex name to its outgoing edges.
    const std::map<std::string, EdgeMap>& Vertices() const { return vertices; }

    /// Vertex names in the order in which they were first added (the search's visiting order).
    const std::vector<std::string>& VertexNames() const { return vertexOrder; }

    /// Distance table of the last search: final distances for the vertices settled before it
    /// ended, tentative ones (or `Unreached`) for the rest. The next search empties this very
    /// table and hands out a new one, so a holder of an old table sees it empty.
    std::shared_ptr<DistanceTable> DistanceResult() const { return _distanceResult; }

private:
    std::map<std::string, EdgeMap> vertices;
    std::vector<std::string> vertexOrder;
    int _shortestDistance = 0;
    std::shared_ptr<DistanceTable> _distanceResult;
};
