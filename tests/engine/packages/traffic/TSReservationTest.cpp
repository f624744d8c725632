// The reservation contract: who may take a point, and how lights hold and release.
#include "engine/packages/traffic/TSReservation.hpp"

#include "tests/engine/packages/traffic/TrafficFixture.hpp"

namespace busgame::test {
namespace {

using engine::TSReservation;
using Result = TSReservation::Result;

// The shared network is two lanes in a row along z, 0 to 20 and 30 to 50, bridged by one
// connector. Tests name a point as {lane, connector, point}; a connector of -1 means the point is
// one of the lane's own, so {0, -1, 2} is on lane 0 and {0, 0, 1} is on its connector.
class TSReservationTest : public TrafficFixture {
protected:
    TSReservationTest() {
        engine::TSLaneBuilder b;
        const int a = b.AddLane(Straight(0, 0, 20));
        const int c = b.AddLane(Straight(0, 30, 50));
        b.Connect(a, c);
        manager = MakeManager(b.Build());
    }
    engine::TSMainManager* manager;
};

TEST_F(TSReservationTest, TakesOnlyFreeOrOwnPointsAndNeverALightHeldConnector) {
    struct Case {
        const char* what;
        engine::TSPointRef ref;
        int holder;
        bool lightOnConnector;
        Result expected;
        // The id expected on the point after Take; the missing point's -1 is a filler that no
        // check reads.
        int holderAfter;
    };
    const int me = 41;
    const Case cases[] = {
        {"free lane point", {0, -1, 2}, 0, false, Result::Taken, me},
        {"own lane point", {0, -1, 2}, me, false, Result::Own, me},
        {"lane point of another id", {0, -1, 2}, 77, false, Result::HeldByOther, 77},
        {"free connector point", {0, 0, 1}, 0, false, Result::Taken, me},
        {"free point of a light-held connector", {0, 0, 1}, 0, true, Result::LightHeldConnector, 0},
        {"own point of a light-held connector", {0, 0, 1}, me, true, Result::Own, me},
        {"connector point of another id", {0, 0, 1}, 77, false, Result::HeldByOther, 77},
        {"no such point", {0, -1, 99}, 0, false, Result::Missing, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager->ClearReservations();
        if (engine::TSPoints* p = manager->Point(c.ref)) {
            p->reservationID = c.holder;
        }
        // Written in both directions on each row, so that the true of the light rows does not
        // reach the rows after them.
        manager->Connector(0, 0)->connectorReservedByTrafficLight = c.lightOnConnector;
        // Check runs first and must only look: had it taken a free point, the Take below would
        // answer Own instead of Taken.
        EXPECT_EQ(TSReservation::Check(*manager, c.ref, me), c.expected);
        EXPECT_EQ(TSReservation::Take(*manager, c.ref, me, nullptr), c.expected);
        // Point gives null for {0, -1, 99}, so both the setup above and this comparison are passed
        // over in that row.
        if (engine::TSPoints* p = manager->Point(c.ref)) {
            EXPECT_EQ(p->reservationID, c.holderAfter);
        }
    }
}

TEST_F(TSReservationTest, ReleaseFreesOnlyTheHoldersOwnPoint) {
    engine::TSPoints* p = manager->Point({0, -1, 1});
    p->reservationID = 5;
    EXPECT_FALSE(TSReservation::Release(*manager, {0, -1, 1}, 6));
    EXPECT_EQ(p->reservationID, 5);
    EXPECT_TRUE(TSReservation::Release(*manager, {0, -1, 1}, 5));
    EXPECT_EQ(p->reservationID, 0);
    // The point now stores 0, which equals the id passed in, yet 0 means free and not a holder, so
    // there is nothing to release.
    EXPECT_FALSE(TSReservation::Release(*manager, {0, -1, 1}, 0));
}

TEST_F(TSReservationTest, ALightsHoldOverwritesAndItsReleaseZeroes) {
    engine::TSPoints* onConnector = manager->Point({0, 0, 0});
    onConnector->reservationID = 5;
    TSReservation::HoldByLight(*manager, {0, 0, 0}, 900);
    EXPECT_EQ(onConnector->reservationID, 900);
    EXPECT_TRUE(manager->Connector(0, 0)->connectorReservedByTrafficLight);
    // Point 1 has no id of its own here; the refusal comes from the flag that the hold on point 0
    // set for the whole connector.
    EXPECT_EQ(TSReservation::Take(*manager, {0, 0, 1}, 5, nullptr), Result::LightHeldConnector);
    // The car that had the point cannot free the light's hold.
    EXPECT_FALSE(TSReservation::Release(*manager, {0, 0, 0}, 5));
    TSReservation::ReleaseByLight(*manager, {0, 0, 0});
    // The id goes to 0 and not back to 5: the car that was overwritten has to take the point anew.
    EXPECT_EQ(onConnector->reservationID, 0);
    EXPECT_FALSE(manager->Connector(0, 0)->connectorReservedByTrafficLight);

    // A lane point only changes its id; connector flags stay as they are.
    TSReservation::HoldByLight(*manager, {1, -1, 0}, 900);
    EXPECT_EQ(manager->Point({1, -1, 0})->reservationID, 900);
    EXPECT_FALSE(manager->Connector(0, 0)->connectorReservedByTrafficLight);
    EXPECT_EQ(TSReservation::Take(*manager, {1, -1, 0}, 5, nullptr), Result::HeldByOther);
}

TEST_F(TSReservationTest, CrossingPointsAreTakenWithTheConnectorPointOrNotAtAll) {
    // Two lanes merging into one: the connectors' last points lie close together.
    engine::TSLaneBuilder b;
    const int left = b.AddLane(Straight(-3, 0, 20));
    const int right = b.AddLane(Straight(3, 0, 20));
    const int out = b.AddLane(Straight(0, 32, 60));
    const int cl = b.Connect(left, out);
    const int cr = b.Connect(right, out);
    engine::TSMainManager* m = MakeManager(b.Build());
    const auto& lastLeft = m->Connector(left, cl)->points;
    const engine::TSPointRef leftEnd{left, cl, static_cast<int>(lastLeft.size()) - 1};
    // Without a crossing the test would have nothing to show, and front() on an empty list is
    // undefined.
    ASSERT_FALSE(m->Point(leftEnd)->otherConnectorsPoints.empty());
    const engine::TSPointRef crossing = m->Point(leftEnd)->otherConnectorsPoints.front();
    EXPECT_EQ(crossing.lane, right);
    EXPECT_EQ(crossing.connector, cr);

    m->Point(crossing)->reservationID = 8;
    EXPECT_EQ(TSReservation::Take(*m, leftEnd, 3, nullptr), Result::HeldByOther);
    // The refused Take must leave the car's own point free too; a half-made reservation would
    // block others for a car that does not hold the way through.
    EXPECT_EQ(m->Point(leftEnd)->reservationID, 0);

    m->Point(crossing)->reservationID = 0;
    std::vector<engine::TSPointRef> extras;
    // extras receives the points taken besides the one asked for, so the caller can know what else
    // it now holds.
    EXPECT_EQ(TSReservation::Take(*m, leftEnd, 3, nullptr, &extras), Result::Taken);
    EXPECT_EQ(m->Point(crossing)->reservationID, 3);
    EXPECT_NE(std::find(extras.begin(), extras.end(), crossing), extras.end());
}

}  // namespace
}  // namespace busgame::test
