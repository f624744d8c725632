// The lane builder: point spacing, connectors, neighbour lists, parallel indices and bend limits.
#include "engine/packages/traffic/TSLaneBuilder.hpp"

#include <algorithm>

#include "tests/engine/packages/traffic/TrafficFixture.hpp"

namespace busgame::test {
namespace {

class TSLaneBuilderTest : public TrafficFixture {};

bool Lists(const std::vector<engine::TSConnectorOtherPoints>& list, engine::TSPointRef ref) {
    return std::find(list.begin(), list.end(), ref) != list.end();
}

TEST_F(TSLaneBuilderTest, SpacesPointsAndLinksLanesConnectorsAndParallelLanes) {
    engine::TSLaneBuilder b(4.0f, 2.3f);
    const int a = b.AddLane(Straight(0, 0, 40), 12.0f, engine::VehicleTypeBit(engine::TSVehicleType::Bus));
    const int side = b.AddLane(Straight(-3.5f, 0, 40));
    const int after = b.AddLane({engine::Vector3(10, 0, 50), engine::Vector3(30, 0, 50)});
    const int c = b.Connect(a, after, engine::TSConnectorDirection::Right);
    b.Link(a, true, side);
    const engine::TSLaneData data = b.Build();
    const engine::TSLane& lane = data.lanes[static_cast<std::size_t>(a)];

    ASSERT_EQ(lane.points.size(), 11u);
    EXPECT_FLOAT_EQ(lane.points[0].distanceToNextPoint, 4.0f);
    EXPECT_FLOAT_EQ(lane.maxSpeed, 12.0f);
    EXPECT_TRUE(lane.Admits(static_cast<int>(engine::TSVehicleType::Bus)));
    EXPECT_FALSE(lane.Admits(static_cast<int>(engine::TSVehicleType::Light)));
    EXPECT_EQ(lane.endPointB, engine::Vector3(0, 0, 40));

    // Connector points lie strictly between the two lane ends.
    const engine::TSLaneConnector& con = lane.connectors[static_cast<std::size_t>(c)];
    ASSERT_GE(con.points.size(), 3u);
    EXPECT_EQ(con.direction, engine::TSConnectorDirection::Right);
    for (const engine::TSPoints& p : con.points) {
        EXPECT_GT(engine::Vector3::Distance(p.point, engine::Vector3(0, 0, 40)), 1.0f);
        EXPECT_GT(engine::Vector3::Distance(p.point, engine::Vector3(10, 0, 50)), 1.0f);
    }
    EXPECT_EQ(con.previousLane, a);
    EXPECT_EQ(con.nextLane, after);

    // Walkers find their way: lane end -> connector -> next lane, and back.
    EXPECT_TRUE(Lists(lane.points.back().nearbyPoints, {a, c, 0}));
    EXPECT_TRUE(Lists(con.points.back().nearbyPoints, {after, -1, 0}));
    EXPECT_TRUE(Lists(data.lanes[static_cast<std::size_t>(after)].points[0].nearbyPoints,
                      {a, c, static_cast<int>(con.points.size()) - 1}));

    // A bend is limited to a speed that keeps the sideways acceleration within 3 m/s²; a straight is not.
    EXPECT_FLOAT_EQ(lane.points[5].maxSpeedLimit, 1000.0f);
    for (const engine::TSPoints& p : con.points) EXPECT_LT(p.maxSpeedLimit, 12.0f);

    // The parallel point is the one beside it; no link, no index.
    EXPECT_EQ(lane.points[5].leftParalelLaneIndex, 5);
    EXPECT_EQ(lane.points[5].rightParalelLaneIndex, -1);
    EXPECT_TRUE(Lists(lane.points[5].nearbyPoints, {side, -1, 5}));
}

TEST_F(TSLaneBuilderTest, ConnectingALaneWithoutPointsDoesNothing) {
    engine::TSLaneBuilder b;
    const int empty = b.AddLane({});
    const int lane = b.AddLane(Straight(0, 0, 20));
    EXPECT_EQ(b.Connect(lane, empty), -1);
    EXPECT_EQ(b.Connect(empty, lane), -1);
    const engine::TSLaneData data = b.Build();
    EXPECT_TRUE(data.lanes[static_cast<std::size_t>(lane)].connectors.empty());
    EXPECT_TRUE(data.lanes[static_cast<std::size_t>(empty)].points.empty());
}

}  // namespace
}  // namespace busgame::test
