// The bus on the lane network: its nearest point, the points it holds ahead and behind, and their release.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSReservation.hpp"
#include "engine/packages/traffic/TrafficFixture.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"
#include "game/traffic/ZORVEKPlayerReservePoints.hpp"

namespace {

using busgame::test::TrafficFixture;

class ZORVEKPlayerReservePointsTest : public TrafficFixture {
protected:
    void SetUp() override {
        engine::TSLaneBuilder b(4.0f);
        lane = b.AddLane(Straight(0, 0, 200));
        manager = MakeManager(b.Build());
        bus = engine::GameObject::Create("Bus");
        bus->transform().SetPosition({0.5f, 0, 44.5f});
        bus->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        finder = bus->AddComponent<ZORVEKPlayerFinder>();
        reserver = bus->AddComponent<ZORVEKPlayerReservePoints>();
        reserver->bodyHalfLength = 0.0f;  // the walk alone; the body area has its own test
        finder->SetTSManager(manager);
        finder->GetNearestPointBruteSearch();
        Run(0.04f);
    }

    std::vector<engine::TSPoints>& Points() { return manager->Lanes()[static_cast<std::size_t>(lane)].points; }
    int HeldByBus() const {
        int n = 0;
        for (const auto& p : manager->Lanes()[0].points) n += p.reservationID == reserver->ID ? 1 : 0;
        return n;
    }

    int lane = 0;
    engine::TSMainManager* manager = nullptr;
    engine::GameObject* bus = nullptr;
    ZORVEKPlayerFinder* finder = nullptr;
    ZORVEKPlayerReservePoints* reserver = nullptr;
};

TEST_F(ZORVEKPlayerReservePointsTest, AfterAFullSearchTheBusHoldsTheRoadWhereItIsAndNotWhereItWas) {
    EXPECT_EQ(finder->pointFound, 11);
    EXPECT_TRUE(reserver->Initialized) << "the full search reports nothing, the reserver takes its point";
    EXPECT_EQ(Points()[11].reservationID, reserver->ID);
    // A crane move: the finder searches again and the old road is given up.
    bus->transform().SetPosition({0.5f, 0, 160.0f});
    finder->GetNearestPointBruteSearch();
    Run(6.0f);
    EXPECT_EQ(Points()[11].reservationID, 0);
    EXPECT_EQ(Points()[40].reservationID, reserver->ID);
}

TEST_F(ZORVEKPlayerReservePointsTest, HoldsTenMetresAheadAndItsBodyBehindButStopsAtAnotherHolder) {
    const int here = finder->pointFound;
    // Ahead: the walk goes on while it has covered at most 10 m, so the points at 0, 4 and 8 m; behind: 7 m,
    // two points.
    for (int i = here - 2; i <= here + 2; ++i) {
        EXPECT_EQ(Points()[static_cast<std::size_t>(i)].reservationID, reserver->ID) << "point " << i;
    }
    EXPECT_EQ(Points()[static_cast<std::size_t>(here + 3)].reservationID, 0);
    EXPECT_EQ(Points()[static_cast<std::size_t>(here - 3)].reservationID, 0);

    // A point held by a car ahead ends the walk there.
    for (auto& p : Points()) {
        if (p.reservationID == reserver->ID) p.reservationID = 0;
    }
    reserver->reservedPlayerPoints.clear();
    Points()[static_cast<std::size_t>(here + 2)].reservationID = 4242;
    Run(0.04f);
    EXPECT_EQ(Points()[static_cast<std::size_t>(here + 1)].reservationID, reserver->ID);
    EXPECT_EQ(Points()[static_cast<std::size_t>(here + 2)].reservationID, 4242);
    EXPECT_EQ(Points()[static_cast<std::size_t>(here + 3)].reservationID, 0);
}

TEST_F(ZORVEKPlayerReservePointsTest, PointsLeftBehindAreFreedOneAtATime) {
    const int first = finder->pointFound - 2;
    // The bus is carried 40 m on: the old points lie far behind.
    bus->transform().SetPosition({0.5f, 0, 84.5f});
    finder->GetNearestPointBruteSearch();
    auto heldOld = [&] {
        int n = 0;
        for (int i = first; i < first + 6; ++i) n += Points()[static_cast<std::size_t>(i)].reservationID == reserver->ID;
        return n;
    };
    ASSERT_EQ(heldOld(), 5);
    Run(0.5f);
    EXPECT_EQ(heldOld(), 4) << "one per check";
    Run(4.0f);
    for (int i = first; i < first + 6; ++i) EXPECT_EQ(Points()[static_cast<std::size_t>(i)].reservationID, 0) << i;
}

TEST_F(ZORVEKPlayerReservePointsTest, ACarComingUpBehindAStandingBusStopsClearOfIt) {
    engine::GameObject* car = PlaceCar(*manager, lane, 1);
    car->GetComponent<engine::TSSimpleCar>()->maxSpeed = 12.0f;
    Run(15.0f);
    const float gap = bus->transform().position().z - car->transform().position().z;
    // The bus's body reaches 6 m back from its middle, the car's 2.2 m forward from its own.
    EXPECT_GT(gap, 6.0f + 2.2f) << "the car stopped inside the bus";
    EXPECT_LT(gap, 25.0f) << "the car came up behind the bus";
}

TEST_F(ZORVEKPlayerReservePointsTest, ABusBesideTheLaneHoldsNoneOfItsRoadAndACarDrivesPast) {
    // The bus moves 8 m off the lane (its nearest point is still on it): the road it held is given up at
    // once, and nothing of the lane is taken while it stands there.
    bus->transform().SetPosition({8.0f, 0, 44.5f});
    finder->GetNearestPointBruteSearch();
    Run(0.04f);
    EXPECT_EQ(finder->laneFound, lane);
    EXPECT_EQ(HeldByBus(), 0);
    EXPECT_TRUE(reserver->reservedPlayerPoints.empty());
    engine::GameObject* car = PlaceCar(*manager, lane, 1);
    car->GetComponent<engine::TSSimpleCar>()->maxSpeed = 12.0f;
    Run(12.0f);
    EXPECT_GT(car->transform().position().z, 70.0f) << "a bus beside the lane held the car up";
    // Back on the lane, the bus holds its road ahead again.
    bus->transform().SetPosition({0.5f, 0, 150.5f});
    finder->GetNearestPointBruteSearch();
    Run(0.04f);
    EXPECT_GE(HeldByBus(), 3);
}

TEST_F(ZORVEKPlayerReservePointsTest, TheRoadUnderTheBodyIsHeldOnEveryLaneAndFreedWhenTheBusMovesOn) {
    engine::TSLaneBuilder b(4.0f);
    b.AddLane(Straight(0, 0, 200));
    b.AddLane(Straight(2.0f, 200, 0));  // a lane the bus straddles, running the other way
    manager = MakeManager(b.Build());
    finder->SetTSManager(manager);
    finder->GetNearestPointBruteSearch();
    reserver->bodyHalfLength = 6.0f;
    Run(0.06f);
    auto held = [&](int lane, float z) {
        for (const auto& p : manager->Lanes()[static_cast<std::size_t>(lane)].points) {
            if (std::abs(p.point.z - z) < 0.1f) return p.reservationID == reserver->ID;
        }
        return false;
    };
    EXPECT_TRUE(held(1, 40.0f)) << "under the bus's rear on the other lane";
    EXPECT_TRUE(held(1, 56.0f)) << "ahead of its front";
    EXPECT_FALSE(held(1, 32.0f));
    bus->transform().SetPosition({0.5f, 0, 120.0f});
    Run(0.06f);
    EXPECT_FALSE(held(1, 40.0f)) << "freed at once once the body has gone";
    EXPECT_TRUE(held(1, 120.0f));
}

TEST_F(ZORVEKPlayerReservePointsTest, ATurningBusHoldsTheRoadItIsTurningOnto) {
    engine::TSLaneBuilder b(2.0f);
    b.AddLane(Straight(0, 0, 200));
    b.AddLane(Straight(-6.0f, 0, 200));  // a lane beside the road, the way a left turn sweeps over
    manager = MakeManager(b.Build());
    finder->SetTSManager(manager);
    finder->GetNearestPointBruteSearch();
    reserver->bodyHalfLength = 6.0f;
    auto held = [&](float z) {
        for (const auto& p : manager->Lanes()[1].points) {
            if (std::abs(p.point.z - z) < 0.1f) return p.reservationID == reserver->ID;
        }
        return false;
    };
    Run(0.06f);
    EXPECT_FALSE(held(54.0f)) << "driving straight on, the lane beside is left to traffic";
    reserver->turnCurvature = -0.1f;  // full lock to the left: a 10 m turn
    Run(0.06f);
    EXPECT_TRUE(held(54.0f)) << "where the front swings over in the turn";
    EXPECT_FALSE(held(40.0f)) << "behind the turn";
    reserver->turnCurvature = 0.1f;
    Run(0.06f);
    EXPECT_FALSE(held(54.0f)) << "turning away from the lane frees it";
}

TEST_F(ZORVEKPlayerReservePointsTest, FinderStepsOneNeighbourAFrameAndReportsEachImprovement) {
    int calls = 0;
    finder->onPointChanged = [&calls](int, int, int) { ++calls; };
    bus->transform().SetPosition({0.5f, 0, 60.5f});
    Run(0.02f);
    EXPECT_EQ(finder->pointFound, 12);
    EXPECT_EQ(calls, 1);
    Run(0.1f);
    EXPECT_EQ(finder->pointFound, 15);
    EXPECT_EQ(calls, 4);
}

}  // namespace
