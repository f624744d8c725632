// A gate's portal: a hit switches tracks, the first load pushes the bus out, only the bus counts, and a
// destination portal waits for the bus to stand still in it.
#include "game/route/RouteScenePortal.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "RouteFixture.hpp"

namespace {

class RouteScenePortalTest : public RouteFixture {
protected:
    RouteScenePortalTest() {
        EventManager::AddListener<GameplayEvent::ArrivedAtStation>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::ArrivedAtStation& e) {
                ++arrivals;
                lastIsEnd = e.isEnd;
                complete = e.OnComplete;
            });
    }
    ~RouteScenePortalTest() override {
        EventManager::RemoveListener<GameplayEvent::ArrivedAtStation>(ListenerIdentity::Of(this));
    }

    /// A portal at `position` facing `yaw`; a road portal counts its hits.
    RouteScenePortal* MakePortal(const std::string& tag, engine::Vector3 position, float yaw = 0.0f) {
        auto* portal = MakeTrigger("Portal", tag, position, yaw)->AddComponent<RouteScenePortal>();
        portal->OnHit.Add([this] { ++hits; });
        Step();  // it starts: takes the game controller and the bus's vehicle controller
        return portal;
    }

    int hits = 0;
    int arrivals = 0;
    std::optional<bool> lastIsEnd;
    GameplayEvent::CompleteAction complete;
};

TEST_F(RouteScenePortalTest, OnlyTheBusHitsAPortal) {
    MakePortal("Untagged", {0.0f, 0.0f, 50.0f});
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetTag(TagManager::TrafficCar);
    car->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f, 4.0f});
    car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    car->transform().SetPosition({0.0f, 0.0f, 50.0f});
    Step(3);
    EXPECT_EQ(hits, 0) << "a collider not tagged \"Player\" is ignored";

    PlaceBus({0.0f, 0.0f, 50.0f});
    Step(2);
    EXPECT_EQ(hits, 1);
}

TEST_F(RouteScenePortalTest, DuringTheFirstLoadTheBusIsPushedFifteenMetresOutInsteadOfSwitching) {
    route->LoadActiveScene(true, -1);
    ASSERT_TRUE(route->IsLoading() && route->isFirstLoading());
    // Facing -x: the push goes 15 m along the portal's own forward direction.
    RouteScenePortal* portal = MakePortal("Untagged", {40.0f, 0.0f, 0.0f}, 270.0f);
    PlaceBus({40.0f, 0.0f, 0.0f});
    Step();
    EXPECT_EQ(hits, 0);
    const engine::Vector3 pushed = bus->transform().position();
    EXPECT_NEAR(pushed.x, 25.0f, 0.05f);
    EXPECT_NEAR(pushed.z, 0.0f, 0.05f);
    EXPECT_FALSE(portal->IsWaitingForParking());
}

TEST_F(RouteScenePortalTest, ParkingCountsRoundedSpeedsOfHalfAMetreAsStandingStill) {
    struct Case {
        float speed;
        bool arrives;
    };
    for (const Case c : {Case{0.5f, true}, Case{0.51f, false}, Case{-0.5f, true}, Case{0.0f, true}}) {
        arrivals = 0;
        route->SetTrackIndex(1);
        engine::GameObject* object = &MakePortal(TagManager::DestinationPoint, {0.0f, 0.0f, 80.0f})->gameObject();
        PlaceBus({0.0f, 0.0f, 80.0f}, c.speed);
        Hold(c.speed, 1.5f);
        EXPECT_EQ(arrivals, c.arrives ? 1 : 0) << "speed " << c.speed;
        PlaceBus(kAway);
        engine::Destroy(object);
        Step();
    }
}

TEST_F(RouteScenePortalTest, TheWaitStartsOverWhenTheBusMovesOffAndLeavingStopsIt) {
    route->SetTrackIndex(1);
    RouteScenePortal* portal = MakePortal(TagManager::DestinationPoint, {0.0f, 0.0f, 80.0f});
    PlaceBus({0.0f, 0.0f, 80.0f});
    Hold(0.0f, 0.5f);
    Hold(2.0f, 0.6f);  // moves off within the second: the check after it finds it moving
    EXPECT_EQ(arrivals, 0);
    EXPECT_TRUE(portal->IsWaitingForParking()) << "a new wait runs";

    PlaceBus(kAway);
    EXPECT_FALSE(portal->IsWaitingForParking()) << "leaving stops the new wait";
    Hold(0.0f, 2.0f);
    EXPECT_EQ(arrivals, 0);

    // Back in and parked: the station is reached; a paid drop-off switches the portal off.
    PlaceBus({0.0f, 0.0f, 80.0f});
    Hold(0.0f, 1.2f);
    ASSERT_EQ(arrivals, 1);
    EXPECT_EQ(lastIsEnd, false) << "the middle track is not the destination";
    ASSERT_TRUE(complete);
    complete(TransactionResult::OutOfMoney);
    EXPECT_TRUE(portal->gameObject().activeSelf());
    complete(TransactionResult::Success);
    EXPECT_FALSE(portal->gameObject().activeSelf());
}

TEST_F(RouteScenePortalTest, TheDestinationEndsTheRouteAndTheSourceCityWaitsForNothing) {
    route->SetTrackIndex(0);
    RouteScenePortal* source = MakePortal(TagManager::DestinationPoint, {0.0f, 0.0f, 80.0f});
    PlaceBus({0.0f, 0.0f, 80.0f});
    EXPECT_FALSE(source->IsWaitingForParking());
    Hold(0.0f, 1.5f);
    EXPECT_EQ(arrivals, 0);
    PlaceBus(kAway);

    route->SetTrackIndex(2);
    MakePortal(TagManager::DestinationPoint, {0.0f, 0.0f, 120.0f});
    PlaceBus({0.0f, 0.0f, 120.0f});
    Hold(0.0f, 1.2f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(lastIsEnd, true);
}

}  // namespace
