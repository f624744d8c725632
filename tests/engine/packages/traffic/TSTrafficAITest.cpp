// The traffic AI's player sensor and its overridable brake.
#include "engine/packages/traffic/TSTrafficAI.hpp"

#include "tests/engine/packages/traffic/TrafficFixture.hpp"

namespace busgame::test {
namespace {

class TSTrafficAITest : public TrafficFixture {
protected:
    TSTrafficAITest() {
        engine::TSLaneBuilder b;
        b.AddLane(Straight(0, 0, 400));
        manager = MakeManager(b.Build());
        car = PlaceCar(*manager, 0, 2);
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
    ASSERT_TRUE(braking->GetComponent<engine::TSNavigation>()->Place(*other, 0, 2));
    const float z = braking->transform().position().z;
    Run(3.0f);
    EXPECT_NEAR(braking->transform().position().z, z, 1e-3f);
    EXPECT_TRUE(braking->GetComponent<engine::TSSimpleCar>()->brakeLamp);
    EXPECT_GT(braking->GetComponent<engine::TSSimpleCar>()->throttleInput, 0.5f) << "the plan alone would drive";
}

}  // namespace
}  // namespace busgame::test
