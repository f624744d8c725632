// Traffic lights: the phase cycle, the points each phase holds, and cars stopping at red.
#include <gtest/gtest.h>

#include "engine/packages/traffic/TrafficFixture.hpp"
#include "game/traffic/TSTrafficLight.hpp"

namespace {

using busgame::test::TrafficFixture;
using LightType = TSTrafficLight::LightType;

// Runs a traffic light on a small network: a lane in, a connector and a lane out. A phase holds
// the road by writing the light's id into the reservation of its points, and frees it by setting
// that back to 0; the tests read these reservations directly or watch a car obey them. SetUp has
// to run before MakeLight, which needs the manager and the indices of lane and connector.
class TSTrafficLightTest : public TrafficFixture {
protected:
    void SetUp() override {
        engine::TSLaneBuilder b;
        in = b.AddLane(Straight(0, 0, 60));
        // This lane starts at 70 while the incoming one ends at 60; the connector spans the gap
        // between them.
        out = b.AddLane(Straight(0, 70, 300));
        junction = b.Connect(in, out);
        manager = MakeManager(b.Build());
    }

    /// A light over the junction's first point and the incoming lane's last one; 10 s phases.
    TSTrafficLight* MakeLight(std::initializer_list<LightType> phases, bool yellowStops = true) {
        engine::GameObject* object = engine::GameObject::Create("Light");
        // The object stays inactive while the light is filled in, since it starts on waking and
        // needs its manager, points and phases by then.
        object->SetActive(false);
        auto* light = object->AddComponent<TSTrafficLight>();
        light->manager = engine::Ref<engine::TSMainManager>(manager);
        light->yellowLightsStopTraffic = yellowStops;
        const int last = static_cast<int>(manager->Lanes()[0].points.size()) - 1;
        // An entry gives lane, connector and point. A connector of -1 means that the point belongs
        // to the lane itself.
        light->pointsNormalLight = {{in, junction, 0}, {in, -1, last}};
        for (LightType type : phases) {
            TSTrafficLight::TSLight phase;
            phase.lightType = type;
            phase.lightTime = 10.0f;
            phase.lamp = engine::Ref<engine::GameObject>(engine::GameObject::Create("Lamp", &object->transform()));
            light->lights.push_back(phase);
        }
        // Without a game controller (a scene on its own) the light starts when it wakes.
        object->SetActive(true);
        return light;
    }

    // The id shows which light holds the point, the flag that the connector is held by a light at
    // all. Both must agree.
    bool JunctionHeld(const TSTrafficLight& light) {
        const engine::TSLaneConnector& c = manager->Lanes()[0].connectors[0];
        return c.points[0].reservationID == light.trafficLightID && c.connectorReservedByTrafficLight;
    }

    int in = 0, out = 0, junction = 0;
    engine::TSMainManager* manager = nullptr;
};

TEST_F(TSTrafficLightTest, EachPhaseHoldsOrFreesThePointsAndTheCycleStartsOver) {
    struct Case {
        bool yellowStops;
        bool heldInGreen, heldInYellow, heldInRed;
    };
    for (const Case c : {Case{true, false, true, true}, Case{false, false, false, true}}) {
        SCOPED_TRACE(c.yellowStops);
        SetUp();
        TSTrafficLight* light = MakeLight({LightType::Green, LightType::Yellow, LightType::Red}, c.yellowStops);
        // Phases change at 10, 20 and 30 s, and the checks come at 1, 11, 21 and 31 s, one second
        // into a phase and clear of the change.
        Run(1.0f);
        EXPECT_EQ(JunctionHeld(*light), c.heldInGreen);
        Run(10.0f);
        EXPECT_EQ(light->lightToPlay, 1);
        EXPECT_EQ(JunctionHeld(*light), c.heldInYellow);
        Run(10.0f);
        EXPECT_EQ(JunctionHeld(*light), c.heldInRed);
        // The lane point is held with it, and only its id changes.
        EXPECT_EQ(manager->Lanes()[0].points.back().reservationID, light->trafficLightID);
        Run(10.0f);
        EXPECT_EQ(light->lightToPlay, 0) << "after the last phase the first again";
        EXPECT_FALSE(JunctionHeld(*light));
        EXPECT_EQ(manager->Lanes()[0].points.back().reservationID, 0);
        EXPECT_TRUE(light->lights[0].lamp->activeSelf());
        EXPECT_FALSE(light->lights[2].lamp->activeSelf());
        // The light goes before the manager it refers to, and the next round builds both anew.
        engine::DestroyImmediate(&light->gameObject());
        engine::DestroyImmediate(&manager->gameObject());
    }
}

TEST_F(TSTrafficLightTest, NoLightsPhaseChangesNothingInTheNetwork) {
    // Red comes first so that there is a hold for the second phase to leave alone.
    TSTrafficLight* light = MakeLight({LightType::Red, LightType::NoLights});
    Run(1.0f);
    ASSERT_TRUE(JunctionHeld(*light));
    Run(10.0f);
    EXPECT_TRUE(JunctionHeld(*light)) << "the red phase's hold stays";
    EXPECT_TRUE(light->lights[1].lamp->activeSelf());
}

TEST_F(TSTrafficLightTest, ACarStopsBeforeARedLightAndDrivesOnAtGreen) {
    MakeLight({LightType::Red, LightType::Green});
    engine::GameObject* car = PlaceCar(*manager, in, 2);
    // Nine seconds are still within the ten of red, so the car has to be standing by then.
    Run(9.0f);
    auto* nav = car->GetComponent<engine::TSNavigation>();
    EXPECT_EQ(nav->currentLane, in);
    // A negative connector means that the car is still on the lane and has not entered the
    // junction.
    EXPECT_LT(nav->currentConnector, 0);
    EXPECT_LT(car->transform().position().z, 60.0f - 2.0f) << "stopped before the light's point";
    EXPECT_LT(car->GetComponent<engine::TSSimpleCar>()->speed, 0.1f);
    // Beyond 75 the car has crossed the junction and is on the lane that starts at 70. The wait
    // ends at 19 s at the latest, while green lasts from 10 to 20 s.
    EXPECT_TRUE(RunUntil(10.0f, [&] { return car->transform().position().z > 75.0f; })) << "drove on at green";
}

}  // namespace
