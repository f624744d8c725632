// The traffic AI's player sensor and its overridable brake.
#include "engine/packages/traffic/TSTrafficAI.hpp"

#include <cmath>

#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "tests/engine/packages/traffic/TrafficFixture.hpp"

namespace busgame::test {
namespace {

// A parked car stands on a 400 m lane with a trigger box in front of it that serves as the AI's
// player sensor; the sensor test moves obstacles in and out of it.
class TSTrafficAITest : public TrafficFixture {
protected:
    TSTrafficAITest() {
        engine::TSLaneBuilder b;
        b.AddLane(Straight(0, 0, 400));
        manager = MakeManager(b.Build());
        car = PlaceCar(*manager, 0, 2);
        // A top speed of 0 keeps the car, and with it the sensor, in place, so distances set by a
        // test stay true.
        car->GetComponent<engine::TSSimpleCar>()->maxSpeed = 0.0f;
        // The sensor box reaches 20 m ahead of the car.
        engine::GameObject* sensor = engine::GameObject::Create("Sensor", &car->transform());
        sensor->transform().SetLocalPosition(engine::Vector3(0, 0, 10));
        auto* box = sensor->AddComponent<engine::BoxCollider>();
        box->SetSize(engine::Vector3(6, 3, 20));
        box->SetIsTrigger(true);
        ai = car->GetComponent<engine::TSTrafficAI>();
        ai->playerSensor = box;
    }

    engine::GameObject* Obstacle(const char* tag, engine::Vector3 at) {
        engine::GameObject* o = engine::GameObject::Create(tag);
        o->SetTag(tag);
        o->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(2.5f, 3, 12));
        o->transform().SetPosition(at);
        return o;
    }

    engine::TSMainManager* manager;
    engine::GameObject* car;
    engine::TSTrafficAI* ai;
};

TEST_F(TSTrafficAITest, TheSensorListsPlayersInsideItAndForgetsThemWhenTheyLeave) {
    const engine::Vector3 ahead = car->transform().position() + engine::Vector3(0, 0, 14);
    engine::GameObject* bus = Obstacle("Player", ahead);
    // It overlaps the sensor as much as the bus does and must stay off the list, which shows that
    // the tag decides.
    Obstacle("Untagged", ahead + engine::Vector3(1, 0, 0));
    Run(0.1f);
    ASSERT_EQ(ai->detectedPlayers.size(), 1u);
    EXPECT_EQ(ai->detectedPlayers[0].get(), &bus->transform());
    bus->transform().SetPosition(ahead + engine::Vector3(0, 0, 100));
    Run(0.1f);
    EXPECT_TRUE(ai->detectedPlayers.empty());
    // A player destroyed inside the box reads as gone, never as a dangling entry.
    bus->transform().SetPosition(ahead);
    Run(0.1f);
    ASSERT_EQ(ai->detectedPlayers.size(), 1u);
    engine::Destroy(bus);
    Run(0.1f);
    // Either an emptied list or entries that test false will do; what counts is that a reader
    // checking the entry does not reach a destroyed transform.
    for (const auto& player : ai->detectedPlayers) EXPECT_FALSE(player);
}

/// An AI that brakes fully whatever the road says, as a subclass may.
class AlwaysBrakingAI : public engine::TSTrafficAI {
public:
    float GetBrake() override { return 1.0f; }
};

TEST_F(TSTrafficAITest, TheCarBrakesWithWhatAnOverridingAISays) {
    engine::GameObject* braking = MakeCar<AlwaysBrakingAI>("Braking");
    engine::TSLaneBuilder b;
    b.AddLane(Straight(20, 0, 400));
    engine::TSMainManager* other = MakeManager(b.Build());
    // The second car gets its own network 20 m to the side, so the parked car of the fixture
    // cannot be what holds it.
    ASSERT_TRUE(braking->GetComponent<engine::TSNavigation>()->Place(*other, 0, 2));
    const float z = braking->transform().position().z;
    Run(3.0f);
    EXPECT_NEAR(braking->transform().position().z, z, 1e-3f);
    EXPECT_TRUE(braking->GetComponent<engine::TSSimpleCar>()->brakeLamp);
    // Throttle is still asked for, so it is the overridden GetBrake that keeps the car still and
    // not a plan that wanted to stop.
    EXPECT_GT(braking->GetComponent<engine::TSSimpleCar>()->throttleInput, 0.5f) << "the plan alone would drive";
}

/// Whether two box colliders' footprints on the ground overlap (separating axes).
bool BodiesOverlap(const engine::BoxCollider& a, const engine::BoxCollider& b) {
    struct Box {
        engine::Vector3 centre, ahead, side;
        float halfLength, halfWidth;
    };
    const auto of = [](const engine::BoxCollider& c) {
        const engine::Transform& t = c.transform();
        engine::Vector3 ahead = t.forward();
        ahead.y = 0.0f;
        ahead = ahead.normalized();
        // Side is ahead turned a quarter on the ground: ahead (0, 0, 1) gives (1, 0, 0). Sizes are
        // used as stored, without the transform's scale.
        return Box{t.TransformPoint(c.center()), ahead, {ahead.z, 0.0f, -ahead.x}, c.size().z * 0.5f, c.size().x * 0.5f};
    };
    const Box p = of(a), q = of(b);
    const auto dot = [](engine::Vector3 u, engine::Vector3 v) { return u.x * v.x + u.z * v.z; };
    // Two rectangles are apart exactly when a gap shows along one of their four edge directions,
    // so one such axis settles it and no gap on all four means overlap.
    for (const engine::Vector3& axis : {p.ahead, p.side, q.ahead, q.side}) {
        // rp and rq are how far each box reaches from its centre along the axis. For the bus
        // across the lane, seen along the road, that is 6 * 0 + 1.25 * 1 = 1.25 m.
        const float rp = p.halfLength * std::abs(dot(p.ahead, axis)) + p.halfWidth * std::abs(dot(p.side, axis));
        const float rq = q.halfLength * std::abs(dot(q.ahead, axis)) + q.halfWidth * std::abs(dot(q.side, axis));
        if (std::abs(dot(q.centre - p.centre, axis)) > rp + rq) return false;
    }
    return true;
}

TEST_F(TSTrafficAITest, ACarStopsShortOfABusPulledAcrossTheRoadItAlreadyHolds) {
    // The bus pulls onto the road 9 m ahead of the car's front: across it, or nosing out from the kerb.
    // Nothing holds that road for the bus; the car holds it itself.
    struct Case {
        const char* what;
        float yaw;
        float aside;
    };
    for (const Case& c : {Case{"across the lane", 90.0f, 0.0f}, Case{"leaving a stop at the kerb", 25.0f, 3.5f}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject* moving = MakeCar("Moving");
        engine::TSLaneBuilder b;
        b.AddLane(Straight(50, 0, 400));
        ASSERT_TRUE(moving->GetComponent<engine::TSNavigation>()->Place(*MakeManager(b.Build()), 0, 2));
        moving->GetComponent<engine::TSSimpleCar>()->maxSpeed = 14.0f;
        Run(2.0f);
        auto* nav = moving->GetComponent<engine::TSNavigation>();
        const float front = moving->transform().position().z + nav->carDepth * 0.5f;
        ASSERT_GT(moving->GetComponent<engine::TSSimpleCar>()->speed, 4.0f);
        // Reservations alone would let the car drive past the 9 m mark, so a stop before the bus
        // must come from noticing its body.
        ASSERT_GT(nav->StopDistance(moving->transform().position()), 9.0f) << "the car holds the road where the bus comes";

        engine::GameObject* bus = engine::GameObject::Create("Bus");
        bus->SetLayer(engine::LayerMask::NameToLayer("Player"));
        auto* busBody = bus->AddComponent<engine::BoxCollider>();
        busBody->SetSize(engine::Vector3(2.5f, 3, 12));
        const engine::Quaternion turn = engine::Quaternion::AngleAxis(c.yaw, engine::Vector3::up());
        // The bus's nearest corner lies 9 m ahead of the car's front.
        const float reach = 6.0f * std::abs(std::cos(c.yaw * 0.017453292f)) + 1.25f * std::abs(std::sin(c.yaw * 0.017453292f));
        bus->transform().SetPositionAndRotation({50.0f + c.aside, 0, front + 9.0f + reach}, turn);
        auto* carBody = moving->transform().GetChild(0)->gameObject().GetComponent<engine::BoxCollider>();
        bool touched = false;
        for (int frame = 0; frame < 250; ++frame) {
            Run(0.02f);
            // Tested after every frame, as a bus driven through and left behind would not show in
            // the final positions.
            touched = touched || BodiesOverlap(*carBody, *busBody);
        }
        EXPECT_FALSE(touched) << "the car drove into the bus";
        EXPECT_LT(moving->GetComponent<engine::TSSimpleCar>()->speed, 0.05f) << "the car stands before the bus";
        EXPECT_GT(moving->transform().position().z, front - nav->carDepth * 0.5f) << "it drove on up to the bus";
        // The bus drives on: the car follows its road again.
        bus->transform().SetPosition({200.0f, 0, 0});
        const float stoodAt = moving->transform().position().z;
        Run(3.0f);
        EXPECT_GT(moving->transform().position().z, stoodAt + 5.0f);
        engine::Destroy(bus);
        engine::Destroy(moving);
        // One frame lets the destroyed bus and car go before the next case sets up on the same
        // stretch.
        Run(0.02f);
    }
}

}  // namespace
}  // namespace busgame::test
