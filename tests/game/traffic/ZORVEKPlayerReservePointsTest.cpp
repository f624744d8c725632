// The bus on the lane network: its nearest point, the points it holds ahead and behind, and their release.
#include <gtest/gtest.h>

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
        bus->transform().SetPosition({0.5f, 0, 40.0f});
        bus->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        finder = bus->AddComponent<ZORVEKPlayerFinder>();
        reserver = bus->AddComponent<ZORVEKPlayerReservePoints>();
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

TEST_F(ZORVEKPlayerReservePointsTest, NothingIsHeldUntilTheBusMovesToABetterPoint) {
    EXPECT_EQ(finder->pointFound, 10);
    EXPECT_EQ(HeldByBus(), 0);
    bus->transform().SetPosition({0.5f, 0, 44.5f});
    Run(0.06f);
    EXPECT_EQ(finder->pointFound, 11);
    EXPECT_TRUE(reserver->Initialized);
}

TEST_F(ZORVEKPlayerReservePointsTest, HoldsTenMetresAheadAndItsBodyBehindButStopsAtAnotherHolder) {
    bus->transform().SetPosition({0.5f, 0, 44.5f});
    Run(0.06f);
    const int here = finder->pointFound;
    // Ahead: 10 m is 3 gaps of 4 m past the bus's point; behind: 7 m, two points.
    for (int i = here - 2; i <= here + 3; ++i) {
        EXPECT_EQ(Points()[static_cast<std::size_t>(i)].reservationID, reserver->ID) << "point " << i;
    }
    EXPECT_EQ(Points()[static_cast<std::size_t>(here + 4)].reservationID, 0);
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

TEST_F(ZORVEKPlayerReservePointsTest, PointsLeftBehindOrFarToTheSideAreFreedOneAtATime) {
    bus->transform().SetPosition({0.5f, 0, 44.5f});
    Run(0.06f);
    const int first = finder->pointFound - 2;
    // The bus is carried 40 m on: the old points lie far behind.
    bus->transform().SetPosition({0.5f, 0, 84.5f});
    finder->GetNearestPointBruteSearch();
    auto heldOld = [&] {
        int n = 0;
        for (int i = first; i < first + 6; ++i) n += Points()[static_cast<std::size_t>(i)].reservationID == reserver->ID;
        return n;
    };
    ASSERT_EQ(heldOld(), 6);
    Run(0.5f);
    EXPECT_EQ(heldOld(), 5) << "one per check";
    Run(4.0f);
    for (int i = first; i < first + 6; ++i) EXPECT_EQ(Points()[static_cast<std::size_t>(i)].reservationID, 0) << i;
    // 11 m to the side: freed although ahead.
    bus->transform().SetPosition({11.0f, 0, 84.5f});
    const std::size_t before = reserver->reservedPlayerPoints.size();
    Run(0.52f);
    EXPECT_LT(reserver->reservedPlayerPoints.size(), before);
}

TEST_F(ZORVEKPlayerReservePointsTest, ACarComingUpBehindAStandingBusStopsClearOfIt) {
    bus->transform().SetPosition({0.5f, 0, 44.5f});
    Run(0.06f);
    engine::GameObject* car = PlaceCar(*manager, lane, 1);
    car->GetComponent<engine::TSSimpleCar>()->maxSpeed = 12.0f;
    Run(15.0f);
    const float gap = bus->transform().position().z - car->transform().position().z;
    // The bus's body reaches 6 m back from its middle, the car's 2.2 m forward from its own.
    EXPECT_GT(gap, 6.0f + 2.2f) << "the car stopped inside the bus";
    EXPECT_LT(gap, 25.0f) << "the car came up behind the bus";
}

TEST_F(ZORVEKPlayerReservePointsTest, FinderStepsOneNeighbourAFrameAndReportsEachImprovement) {
    int calls = 0;
    finder->onPointChanged = [&calls](int, int, int) { ++calls; };
    bus->transform().SetPosition({0.5f, 0, 60.5f});
    Run(0.02f);
    EXPECT_EQ(finder->pointFound, 11);
    EXPECT_EQ(calls, 1);
    Run(0.1f);
    EXPECT_EQ(finder->pointFound, 15);
    EXPECT_EQ(calls, 5);
}

}  // namespace
