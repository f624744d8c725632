// The game's traffic AI: forced brake timing, eased offset, lane changes refused near the bus.
#include <gtest/gtest.h>

#include "engine/packages/traffic/TrafficFixture.hpp"
#include "game/traffic/ZORVEKTrafficAI.hpp"

namespace {

using busgame::test::TrafficFixture;

// Drives one AI car on a pair of linked lanes and checks when it changes lane, brakes or shifts
// sideways. SetUp places the car on the right lane, and each test calls the AI directly, lets
// frames pass with Run and then reads the lane, the brake or the offset. Bus() supplies an
// obstacle behind the car, which counts for a lane change once a test puts it in detectedPlayers.
class ZORVEKTrafficAITest : public TrafficFixture {
protected:
    /// Two parallel lanes going +z; the car on the right one, one point in.
    void SetUp() override {
        engine::TSLaneBuilder b;
        const int left = b.AddLane(Straight(-3.5f, 0, 400));
        // The order of adding gives the left lane index 0 and the right lane index 1; the last
        // test relies on this.
        const int right = b.AddLane(Straight(0, 0, 400));
        // The flag names the side, true for left. Each lane is linked to the other so that the car
        // can change both ways.
        b.Link(right, true, left);
        b.Link(left, false, right);
        manager = MakeManager(b.Build());
        car = MakeCar<ZORVEKTrafficAI>();
        ai = car->GetComponent<ZORVEKTrafficAI>();
        ai->carHeight = 2.0f;
        // Keeps the car from changing lane by itself, so a new currentLane comes from the call
        // under test; direct calls to ChangeLane still work.
        ai->allowLaneChanges = false;
        ASSERT_TRUE(car->GetComponent<engine::TSNavigation>()->Place(*manager, right, 2));
    }

    engine::GameObject* Bus(float distanceBehind) {
        engine::GameObject* bus = engine::GameObject::Create("Bus");
        // The largest side, 6, sets the refusal limit of 2 x 6 = 12.
        bus->AddComponent<engine::BoxCollider>()->SetSize({2.5f, 3.0f, 6.0f});
        bus->transform().SetPosition(car->transform().position() - engine::Vector3(0, 0, distanceBehind));
        return bus;
    }

    engine::TSMainManager* manager = nullptr;
    engine::GameObject* car = nullptr;
    ZORVEKTrafficAI* ai = nullptr;
};

TEST_F(ZORVEKTrafficAITest, LaneChangeIsRefusedWithABrakeWhileTheBusIsWithinTwiceItsLargestSide) {
    Run(1.0f);  // the car holds road ahead, as a pull-out needs
    struct Case {
        float distance;
        bool refused;
        bool left;
    };
    // The allowed case first: a refusal's brake holds for a second.
    for (const Case c : {Case{13.5f, false, true}, Case{12.95f, true, false}}) {
        SCOPED_TRACE(c.distance);
        engine::GameObject* bus = Bus(c.distance);
        ai->detectedPlayers = {engine::Ref<engine::Transform>(&bus->transform())};
        auto* nav = car->GetComponent<engine::TSNavigation>();
        const int laneBefore = nav->currentLane;
        // At 13.5 the distance less half the car's height is 12.5, above 12, so the car goes left.
        // At 12.95 it is 11.95, and the way back to the right is refused although that lane
        // exists.
        ai->ChangeLane(c.left);
        // 13 - 2/2 = 12 <= 2 x 6: refused; at 13.5 the package moves the car.
        EXPECT_EQ(ai->forceBrake, c.refused);
        EXPECT_EQ(ai->GetBrake() == 1.0f, c.refused);
        EXPECT_EQ(nav->currentLane != laneBefore, !c.refused);
        // Removes the bus at once and then empties the list, so the next case meets only its own
        // bus.
        engine::DestroyImmediate(bus);
        ai->detectedPlayers.clear();
        Run(0.5f);
    }
}

TEST_F(ZORVEKTrafficAITest, WithoutADetectedPlayerTheLaneChangeGoesToThePackage) {
    Run(1.0f);
    auto* nav = car->GetComponent<engine::TSNavigation>();
    const int laneBefore = nav->currentLane;
    ai->ChangeLane(true);
    EXPECT_FALSE(ai->forceBrake);
    EXPECT_NE(nav->currentLane, laneBefore);
}

TEST_F(ZORVEKTrafficAITest, ForcedBrakeHoldsUntilOneSecondAfterTheLastCall) {
    ai->ForceBrake();
    Run(0.5f);
    ai->ForceBrake();
    Run(0.9f);
    EXPECT_TRUE(ai->forceBrake) << "1.4 s after the first call, 0.9 s after the second";
    EXPECT_FLOAT_EQ(ai->GetBrake(), 1.0f);
    // Now 1.1 s after the second call, so the brake must have let go.
    Run(0.2f);
    EXPECT_FALSE(ai->forceBrake);
    EXPECT_LT(ai->GetBrake(), 1.0f);
}

TEST_F(ZORVEKTrafficAITest, OffsetEasesOutAndCallsBackAfterItsTime) {
    bool called = false;
    ai->SetOffset(-4.0f, 4.0f, [&called] { called = true; });
    Run(2.0f);
    // 0.7071 is the sine of 45 degrees: a sine ease-out stands at about -2.83 halfway, where a
    // linear one would be at -2.
    EXPECT_NEAR(ai->laneOffset(), -4.0f * 0.7071f, 0.1f) << "about 70 % in the first half";
    EXPECT_FALSE(called);
    Run(2.1f);
    EXPECT_TRUE(called);
    EXPECT_NEAR(ai->laneOffset(), -4.0f, 1e-3f);
    // A new offset starts from the one reached.
    ai->SetOffset(0.0f, 1.0f, nullptr);
    Run(1.1f);
    EXPECT_NEAR(ai->laneOffset(), 0.0f, 5e-3f);
}

TEST_F(ZORVEKTrafficAITest, PullAsideNeedsAParallelLaneOnThatSide) {
    Run(0.5f);
    auto* nav = car->GetComponent<engine::TSNavigation>();
    EXPECT_TRUE(ZORVEKTrafficAI::CheckCanMelipir(*nav, true));
    EXPECT_FALSE(ZORVEKTrafficAI::CheckCanMelipir(*nav, false)) << "nothing to the right";
    // The refused call must leave the car on the right lane, or the pull to the left that follows
    // would have no lane to go to.
    EXPECT_FALSE(ZORVEKTrafficAI::Melipir(*nav, false));
    EXPECT_TRUE(ZORVEKTrafficAI::Melipir(*nav, true));
    EXPECT_EQ(nav->currentLane, 0);
}

}  // namespace
