// Cars on the lane network: stopping before held points, following connectors, lane changes.
#include "engine/packages/traffic/TSNavigation.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/packages/traffic/TSReservation.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "tests/engine/packages/traffic/TrafficFixture.hpp"

namespace busgame::test {
namespace {

// Shared helpers for driving cars over a built lane graph. A car claims road by writing its id
// into the reservationID of points, with 0 meaning free, so the tests steer cars by writing ids
// into points and check them by reading the ids back.
class TSNavigationTest : public TrafficFixture {
protected:
    static float Z(engine::GameObject* car) { return car->transform().position().z; }
    static engine::TSNavigation* Nav(engine::GameObject* car) { return car->GetComponent<engine::TSNavigation>(); }

    /// Every point of the lane holds nobody but `id` (or nobody).
    static int CountHeldBy(engine::TSMainManager& m, int id) {
        int n = 0;
        // Connector points are counted along with lane points, so a reservation left behind inside
        // a junction is noticed too.
        for (const auto& lane : m.Lanes()) {
            for (const auto& p : lane.points) n += p.reservationID == id ? 1 : 0;
            for (const auto& c : lane.connectors)
                for (const auto& p : c.points) n += p.reservationID == id ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TSNavigationTest, ACarStopsBeforeAPointHeldByAnotherIdAndGoesOnWhenItIsFreed) {
    engine::TSLaneBuilder b;
    b.AddLane(Straight(0, 0, 200));
    engine::TSMainManager* m = MakeManager(b.Build());
    // Point 15 sits at z = 60: held by someone who is not a car (the player's reserver, say).
    m->Point({0, -1, 15})->reservationID = 555;
    engine::GameObject* car = PlaceCar(*m, 0, 2);
    Run(20.0f);
    // The car's position is its middle; 2.25 m is the distance from there to its front.
    const float front = Z(car) + 2.25f;
    EXPECT_LT(front, 60.0f);
    EXPECT_GT(front, 50.0f) << "the car drove up to the held point";
    EXPECT_NEAR(car->GetComponent<engine::TSSimpleCar>()->speed, 0.0f, 1e-3f);
    EXPECT_TRUE(car->GetComponent<engine::TSSimpleCar>()->brakeLamp);
    EXPECT_EQ(Nav(car)->block, engine::TSNavigation::Block::HeldByOther);
    EXPECT_EQ(Nav(car)->blockedBy, 555) << "who the car waits for";
    EXPECT_EQ(m->Point({0, -1, 15})->reservationID, 555);

    m->Point({0, -1, 15})->reservationID = 0;
    // Zeroing the reservation is enough to set the car going again; z = 100 is well past the freed
    // point at 60, so the car must have driven over it.
    EXPECT_TRUE(RunUntil(20.0f, [&] { return Z(car) > 100.0f; }));
    EXPECT_EQ(Nav(car)->blockedBy, 0);
    EXPECT_EQ(m->Point({0, -1, 15})->reservationID, 0) << "a point behind the car is freed again";
}

TEST_F(TSNavigationTest, ACarFollowsItsLaneThroughAConnectorOntoTheNextLaneAndFreesWhatItLeft) {
    engine::TSLaneBuilder b;
    const int first = b.AddLane(Straight(0, 0, 60));
    const int second = b.AddLane({engine::Vector3(20, 0, 80), engine::Vector3(120, 0, 80)});
    b.Connect(first, second, engine::TSConnectorDirection::Right);
    engine::TSMainManager* m = MakeManager(b.Build());
    engine::GameObject* car = PlaceCar(*m, first, 1);
    std::vector<engine::TSConnectorDirection> turns;
    Nav(car)->onTurnAnnounced = [&](engine::TSConnectorDirection d) { turns.push_back(d); };
    bool sawConnector = false;
    // The flag gathers over repeated checks because the car is on the connector only for part of
    // the run. The second lane starts at x = 20, so waiting for x > 60 leaves the car time to
    // settle on its line and clear the junction behind it.
    ASSERT_TRUE(RunUntil(40.0f, [&] {
        sawConnector = sawConnector || Nav(car)->onConnector();
        return Nav(car)->currentLane == second && car->transform().position().x > 60.0f;
    }));
    EXPECT_TRUE(sawConnector);
    EXPECT_NEAR(car->transform().position().z, 80.0f, 0.6f) << "the car drives on the second lane's line";
    // One announcement is for the right turn and one for going straight again afterwards; a
    // repeated announcement of the same turn would make this count fail.
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0], engine::TSConnectorDirection::Right);
    EXPECT_EQ(turns[1], engine::TSConnectorDirection::Straight);
    for (const auto& p : m->Lanes()[static_cast<std::size_t>(first)].points) EXPECT_EQ(p.reservationID, 0);
    for (const auto& p : m->Lanes()[static_cast<std::size_t>(first)].connectors[0].points) EXPECT_EQ(p.reservationID, 0);

    // Leaving the road (deactivation) frees every point the car held.
    const int id = Nav(car)->ID();
    // The car must hold something before it is deactivated, or the zero count afterwards would
    // prove nothing.
    EXPECT_GT(CountHeldBy(*m, id), 0);
    car->SetActive(false);
    EXPECT_EQ(CountHeldBy(*m, id), 0);
}

TEST_F(TSNavigationTest, ACarWaitsAtAConnectorHeldByALightAndDrivesOnWhenItIsReleased) {
    engine::TSLaneBuilder b;
    const int first = b.AddLane(Straight(0, 0, 60));
    const int second = b.AddLane(Straight(0, 70, 200));
    b.Connect(first, second);
    engine::TSMainManager* m = MakeManager(b.Build());
    // The hold is on the first point of the connector, taken before the car is placed, so the car
    // meets a red light from the start.
    engine::TSReservation::HoldByLight(*m, {first, 0, 0}, 4242);
    engine::GameObject* car = PlaceCar(*m, first, 1);
    Run(20.0f);
    // The lane ends at z = 60. The front may stop up to half a metre past that, but no more than
    // five metres short of it.
    EXPECT_LT(Z(car) + 2.25f, 60.5f);
    EXPECT_GT(Z(car) + 2.25f, 55.0f);
    EXPECT_EQ(Nav(car)->block, engine::TSNavigation::Block::TrafficLight);
    // Red stays red while the light holds: other points of the connector are not taken either.
    for (const auto& p : m->Connector(first, 0)->points) EXPECT_NE(p.reservationID, Nav(car)->ID());

    engine::TSReservation::ReleaseByLight(*m, {first, 0, 0});
    EXPECT_TRUE(RunUntil(20.0f, [&] { return Nav(car)->currentLane == second && Z(car) > 90.0f; }));
}

TEST_F(TSNavigationTest, APointALightTakesFromACarStopsItUntilTheLightFreesItAgain) {
    engine::TSLaneBuilder b;
    const int first = b.AddLane(Straight(0, 0, 60));
    const int second = b.AddLane(Straight(0, 70, 200));
    b.Connect(first, second);
    engine::TSMainManager* m = MakeManager(b.Build());
    engine::GameObject* car = PlaceCar(*m, first, 1);
    // The light must take the point only once the car has it; otherwise this would just repeat the
    // case of a connector that was red beforehand.
    ASSERT_TRUE(RunUntil(20.0f, [&] { return m->Point({first, 0, 0})->reservationID == Nav(car)->ID(); }));
    EXPECT_LT(Z(car), 45.0f) << "the car holds the connector well before it gets there";
    // Red: the light overwrites the car's point; green: it zeroes it.
    engine::TSReservation::HoldByLight(*m, {first, 0, 0}, 4242);
    // The car's reservation has been overwritten, so it has to notice the loss of a point it
    // already counted as its own and brake in time.
    Run(15.0f);
    EXPECT_LT(Z(car) + 2.25f, 60.5f);
    EXPECT_EQ(Nav(car)->currentLane, first);
    EXPECT_NEAR(car->GetComponent<engine::TSSimpleCar>()->speed, 0.0f, 1e-3f);
    engine::TSReservation::ReleaseByLight(*m, {first, 0, 0});
    EXPECT_TRUE(RunUntil(20.0f, [&] { return Nav(car)->currentLane == second && Z(car) > 90.0f; }));
}

TEST_F(TSNavigationTest, AForcedStopConnectorIsEnteredOnlyFromAStandstill) {
    // Both variants run on the same road, so the difference in the lowest speed comes from the
    // forced stop flag alone.
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced ? "forced stop" : "no forced stop");
        engine::TSLaneBuilder b;
        const int first = b.AddLane(Straight(0, 0, 60));
        const int second = b.AddLane(Straight(0, 70, 300));
        const int c = b.Connect(first, second);
        b.SetForcedStop(first, c, forced);
        engine::TSMainManager* m = MakeManager(b.Build());
        engine::GameObject* car = PlaceCar(*m, first, 1);
        // Starts above any speed the car reaches, so that the first sample replaces it.
        float slowest = 1000.0f;
        ASSERT_TRUE(RunUntil(40.0f, [&] {
            // Samples only the last stretch before the connector, with the front past z = 55 on a
            // lane ending at 60. The slow start from rest further back would otherwise count as a
            // stop.
            if (!Nav(car)->onConnector() && Nav(car)->currentLane == first && Z(car) + 2.25f > 55.0f) {
                slowest = std::min(slowest, car->GetComponent<engine::TSSimpleCar>()->speed);
            }
            return Nav(car)->currentLane == second;
        }));
        if (forced) {
            EXPECT_LT(slowest, 0.3f);
        } else {
            EXPECT_GT(slowest, 5.0f);
        }
        // Frees the points this car holds before the next round builds its own manager and car.
        car->SetActive(false);
    }
}

/// Two parallel lanes; a parked holder blocks the right one at z = 80.
class LaneChangeTest : public TSNavigationTest {
protected:
    LaneChangeTest() {
        engine::TSLaneBuilder b;
        right = b.AddLane(Straight(0, 0, 300));
        left = b.AddLane(Straight(-3.5f, 0, 300));
        // A link works in one direction only, so the pair is linked twice: true sets the left
        // neighbour, false the right one.
        b.Link(right, true, left);
        b.Link(left, false, right);
        m = MakeManager(b.Build());
        blocker = PlaceCar(*m, right, 20, "Parked");
        // A top speed of zero keeps the car at point 20, which is z = 80 at 4 m per point, while
        // it still reserves road like other cars.
        blocker->GetComponent<engine::TSSimpleCar>()->maxSpeed = 0.0f;
    }
    int right = 0;
    int left = 0;
    engine::TSMainManager* m = nullptr;
    engine::GameObject* blocker = nullptr;
};

TEST_F(LaneChangeTest, ACarBlockedByACarChangesToTheFreeParallelLaneAndPassesIt) {
    engine::GameObject* car = PlaceCar(*m, right, 2);
    auto* ai = car->GetComponent<engine::TSTrafficAI>();
    // The car has to be blocked for this long before its AI asks for a lane change.
    ai->changeLaneAfterBlocked = 1.0f;
    ASSERT_TRUE(RunUntil(40.0f, [&] { return Nav(car)->currentLane == left; }));
    EXPECT_TRUE(ai->lastLaneChangeAccepted);
    EXPECT_TRUE(Nav(car)->overtaking);
    EXPECT_TRUE(Nav(car)->laneChangePoints.empty()) << "the checked points became the reserved road";
    const engine::Vector3 changedAt = car->transform().position();
    ASSERT_TRUE(RunUntil(30.0f, [&] { return !Nav(car)->overtaking; }));
    // Overtaking ends by distance, not by a check on the other car: the flag drops once the car
    // has gone overtakeLength from where it changed lanes.
    EXPECT_NEAR(engine::Vector3::Distance(car->transform().position(), changedAt), Nav(car)->overtakeLength, 1.0f);
    EXPECT_GT(Z(car), Z(blocker) + 5.0f) << "it passed the parked car";
    EXPECT_NEAR(car->transform().position().x, -3.5f, 0.5f);
}

TEST_F(LaneChangeTest, ALaneChangeWithoutRoomOnTheTargetLaneIsRefusedAndFreesWhatItChecked) {
    engine::GameObject* car = PlaceCar(*m, right, 5);
    // A short run lets the car take up its reservations before the test reads its current point.
    Run(0.1f);
    // The left lane is held beside the car.
    const int currentPoint = Nav(car)->currentPoint;
    // Points are matched through the parallel index, which gives the left lane's point beside the
    // car. The hold goes one point further on, into the room the change needs.
    const int par = m->Lanes()[static_cast<std::size_t>(right)].points[static_cast<std::size_t>(currentPoint)].leftParalelLaneIndex;
    m->Point({left, -1, par + 1})->reservationID = 999;
    EXPECT_FALSE(Nav(car)->ChangeLane(true, false));
    EXPECT_EQ(Nav(car)->currentLane, right);
    // The points held on the whole graph must equal the car's own list; a higher count would mean
    // that the refused change left reservations nobody would free.
    EXPECT_EQ(CountHeldBy(*m, Nav(car)->ID()),
              static_cast<int>(Nav(car)->reservedPoints.size()));
    for (const auto& p : m->Lanes()[static_cast<std::size_t>(left)].points) EXPECT_NE(p.reservationID, Nav(car)->ID());
    EXPECT_FALSE(Nav(car)->ChangeLane(false, false)) << "no lane on the right";
}

TEST_F(LaneChangeTest, ACarJuttingOverTheLaneBesideHoldsItsPointsThereUntilItIsClear) {
    // The parked car stands 1.8 m over toward the left lane (moved aside, or half way across): its body
    // reaches to within 0.8 m of that lane's middle.
    auto* body = blocker->GetComponent<engine::Rigidbody>();
    const engine::Vector3 parked{-1.8f, 0.0f, Z(blocker)};
    // Both the rigidbody and the transform are moved, so physics and the navigation start from the
    // same place.
    body->SetPosition(parked);
    blocker->transform().SetPosition(parked);
    engine::GameObject* car = PlaceCar(*m, left, 2);
    car->GetComponent<engine::TSTrafficAI>()->allowLaneChanges = false;  // it waits behind, as it must
    Run(20.0f);
    const float depth = Nav(car)->carDepth;
    // Compares the rear car's front with the parked car's back, each half a car depth from its
    // middle, so any overlap fails.
    EXPECT_LT(Z(car) + depth * 0.5f, Z(blocker) - Nav(blocker)->carDepth * 0.5f) << "the car behind drove into it";
    EXPECT_NEAR(car->GetComponent<engine::TSSimpleCar>()->speed, 0.0f, 1e-3f);
    // Back in the middle of its own lane, it gives the left lane back.
    const engine::Vector3 inLane{0.0f, 0.0f, Z(blocker)};
    body->SetPosition(inLane);
    blocker->transform().SetPosition(inLane);
    // Passing the parked car by 10 m is possible only if its points on the left lane were released
    // once it stood in its own lane again.
    EXPECT_TRUE(RunUntil(20.0f, [&] { return Z(car) > Z(blocker) + 10.0f; }));
}

TEST_F(LaneChangeTest, ACarTakenBackIntoThePoolGivesBackThePointsItHeldOnTheLaneBeside) {
    // The parked car juts over the left lane, so it holds points there; the car behind waits for it.
    auto* body = blocker->GetComponent<engine::Rigidbody>();
    const engine::Vector3 parked{-1.8f, 0.0f, Z(blocker)};
    body->SetPosition(parked);
    blocker->transform().SetPosition(parked);
    engine::GameObject* car = PlaceCar(*m, left, 2);
    car->GetComponent<engine::TSTrafficAI>()->allowLaneChanges = false;
    Run(10.0f);
    const int parkedId = Nav(blocker)->ID();
    // Without points held on the graph at this moment, the zero count after deactivation would be
    // met trivially.
    ASSERT_GT(CountHeldBy(*m, parkedId), 0) << "the jutting car holds the lanes it stands on";
    ASSERT_LT(Z(car), Z(blocker));
    // The spawner takes it back: nothing of the road stays held for it, and the car behind drives on.
    blocker->SetActive(false);
    EXPECT_EQ(CountHeldBy(*m, parkedId), 0);
    // Measured from the stored parking position, since the parked car is no longer active. The car
    // behind must set off without help, as lane changes are switched off for it.
    EXPECT_TRUE(RunUntil(20.0f, [&] { return Z(car) > parked.z + 10.0f; })) << "the car stands before points nobody holds";
}

/// An AI that refuses every lane change and counts the requests.
class RefusingAI : public engine::TSTrafficAI {
public:
    int requests = 0;
    // The override doesn't call the base class, so a request is counted and goes no further; the
    // car's lane can't change through it.
    void ChangeLane(bool) override { ++requests; }
};

TEST_F(LaneChangeTest, AnAIThatOverridesTheLaneChangeKeepsTheCarInItsLane) {
    engine::GameObject* car = MakeCar<RefusingAI>();
    ASSERT_TRUE(Nav(car)->Place(*m, right, 2));
    auto* ai = car->GetComponent<RefusingAI>();
    ai->changeLaneAfterBlocked = 1.0f;
    // With no cooldown, a blocked car may ask again and again, which the check for more than one
    // request relies on.
    ai->laneChangeCooldown = 0.0f;
    Run(20.0f);
    EXPECT_GT(ai->requests, 1);
    EXPECT_EQ(Nav(car)->currentLane, right);
    // With the parked car at z = 80, the front must stay below 77.8, just short of that car's
    // back: the refused car waits instead of pushing through.
    EXPECT_LT(Z(car) + 2.25f, Z(blocker) - 2.2f);
}

}  // namespace
}  // namespace busgame::test
