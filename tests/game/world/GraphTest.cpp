/*
 * Checks the shortest-path search of Graph on small hand-built graphs. A search returns the path
 * with the finish first and the start last, and leaves its length and a distance table in the
 * graph, so Distance() and DistanceResult() are read after the search they belong to. A search
 * that cannot reach its finish answers with the start alone and distance 0. The table-driven cases
 * vary one edge of a shared graph; the later tests cover replaced vertices, missing neighbours,
 * table lifetime and negative edges.
 */
#include "game/world/Graph.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Path = std::vector<std::string>;

// A (B 5, C acToC), B (A 5, C 7), C (A 20, B 7), and D with no edges at all.
Graph Triangle(int acToC)
{
    Graph g;
    // The way through B costs 5 + 7 = 12, so acToC decides the winner: 20 loses to it, 3 beats it
    // and 12 ties. Back from C, 7 + 5 = 12 beats the direct 20 whatever acToC is.
    g.add_vertex("A", {{"B", 5}, {"C", acToC}});
    g.add_vertex("B", {{"A", 5}, {"C", 7}});
    g.add_vertex("C", {{"A", 20}, {"B", 7}});
    g.add_vertex("D", {});
    return g;
}

struct SearchCase {
    const char* label;
    int acToC;
    std::string start;
    std::string finish;
    Path expected;
    int distance;
};

class GraphSearch : public testing::TestWithParam<SearchCase> {};

TEST_P(GraphSearch, ReturnsFinishFirstAndStartLast)
{
    const SearchCase& c = GetParam();
    Graph g = Triangle(c.acToC);
    EXPECT_EQ(g.shortest_path(c.start, c.finish), c.expected);
    EXPECT_EQ(g.Distance(), c.distance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GraphSearch,
    testing::Values(
        SearchCase{"ThroughB", 20, "A", "C", {"C", "B", "A"}, 12},
        SearchCase{"Reverse", 20, "C", "A", {"A", "B", "C"}, 12},
        SearchCase{"DirectEdge", 3, "A", "C", {"C", "A"}, 3},
        // The route through B is as long as the direct edge: an equal candidate changes nothing.
        SearchCase{"TieKeepsFirstFound", 12, "A", "C", {"C", "A"}, 12},
        SearchCase{"StartIsFinish", 20, "A", "A", {"A"}, 0},
        SearchCase{"Unreachable", 20, "A", "D", {"A"}, 0},
        SearchCase{"FromIsolated", 20, "D", "A", {"D"}, 0},
        SearchCase{"StartNotAVertex", 20, "X", "A", {"X"}, 0},
        SearchCase{"FinishNotAVertex", 20, "A", "X", {"A"}, 0}),
    [](const testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.label); });

TEST(Graph, EdgesAreDirected)
{
    Graph g;
    g.add_vertex("A", {{"B", 4}});
    g.add_vertex("B", {});
    EXPECT_EQ(g.shortest_path("A", "B"), (Path{"B", "A"}));
    // B has no edge of its own, so the edge from A to B must not be walked backwards. The distance
    // of 4 from the search before must not survive either.
    EXPECT_EQ(g.shortest_path("B", "A"), (Path{"B"}));
    EXPECT_EQ(g.Distance(), 0);
}

TEST(Graph, DistanceTableMarksWhatWasNotReached)
{
    Graph g = Triangle(20);
    g.shortest_path("A", "D");
    auto table = g.DistanceResult();
    EXPECT_EQ(table->at("A"), 0);
    EXPECT_EQ(table->at("B"), 5);
    // The whole table is filled although the finish D has no way in: C holds 5 + 7 = 12, not the
    // direct 20.
    EXPECT_EQ(table->at("C"), 12);
    EXPECT_EQ(table->at("D"), Graph::Unreached);

    g.shortest_path("X", "A");
    // An unknown start adds no row of its own: the four vertices stay listed, none of them
    // reached.
    ASSERT_EQ(g.DistanceResult()->size(), 4u);
    for (const auto& [name, distance] : *g.DistanceResult()) {
        EXPECT_EQ(distance, Graph::Unreached) << name;
    }
}

TEST(Graph, NextSearchEmptiesTheTableHandedOutBefore)
{
    Graph g = Triangle(20);
    g.shortest_path("A", "C");
    auto first = g.DistanceResult();
    ASSERT_FALSE(first->empty());

    g.shortest_path("C", "A");
    // The handle from the first search still points to the old table, which the second search
    // empties and replaces. A caller that needs the distances longer has to copy them.
    EXPECT_TRUE(first->empty());
    EXPECT_NE(first, g.DistanceResult());
    EXPECT_EQ(g.DistanceResult()->at("C"), 0);
}

TEST(Graph, AddingAVertexAgainReplacesItsEdgesAndKeepsItsPlace)
{
    Graph g = Triangle(20);
    g.add_vertex("A", {{"C", 1}});
    EXPECT_EQ(g.Vertices().at("A"), (Graph::EdgeMap{{"C", 1}}));
    EXPECT_EQ(g.VertexNames(), (Path{"A", "B", "C", "D"}));
    // The old edge from A to B is gone with the replacement, so B is reached through C: 1 + 7 = 8.
    EXPECT_EQ(g.shortest_path("A", "B"), (Path{"B", "C", "A"}));
    EXPECT_EQ(g.Distance(), 8);
}

TEST(Graph, EdgeToAMissingVertexIsIgnored)
{
    Graph g;
    g.add_vertex("A", {{"Ghost", 1}, {"B", 2}});
    g.add_vertex("B", {});
    EXPECT_EQ(g.shortest_path("A", "B"), (Path{"B", "A"}));
    EXPECT_EQ(g.DistanceResult()->count("Ghost"), 0u);
}

TEST(Graph, LongerChainKeepsAllIntermediateCities)
{
    Graph g;
    // The direct edge of 100 is a candidate for E from the start and must give way to the four
    // edges of 1, which add up to 4.
    g.add_vertex("A", {{"B", 1}, {"E", 100}});
    g.add_vertex("B", {{"C", 1}});
    g.add_vertex("C", {{"D", 1}});
    g.add_vertex("D", {{"E", 1}});
    g.add_vertex("E", {});
    EXPECT_EQ(g.shortest_path("A", "E"), (Path{"E", "D", "C", "B", "A"}));
    EXPECT_EQ(g.Distance(), 4);
}

}  // namespace

// A damaged catalogue may give negative distances round a cycle: they count as none, so the path
// holds every city once and the distance is that of the sound edges.
TEST(Graph, NegativeDistancesRoundACycleCountAsNoneAndGiveEachCityOnce)
{
    Graph graph;
    graph.add_vertex("A", {{"B", -5}});
    graph.add_vertex("B", {{"A", -5}, {"C", 1}});
    graph.add_vertex("C", {});
    // With both -5 edges counted as 0 the length is 0 + 1 = 1. Taken as they stand, each round
    // between A and B would shorten the path by 10 without end.
    EXPECT_EQ(graph.shortest_path("A", "C"), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(graph.Distance(), 1);
}
