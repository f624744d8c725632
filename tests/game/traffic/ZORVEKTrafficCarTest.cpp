// The traffic car's reactions to the bus: moving aside at a horn, standing at a flash, and its lamps.
#include <gtest/gtest.h>

#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TrafficFixture.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "game/core/GameController.hpp"
#include "game/core/TagManager.hpp"
#include "game/traffic/ZORVEKPlayerFinder.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"
#include "game/world/DayNightController.hpp"

namespace {

using busgame::test::TrafficFixture;

class ZORVEKTrafficCarTest : public TrafficFixture {
protected:
    /// Lane 0 along +z with a kerb lane (1) on its left when `withKerb`; lane 2 the other way.
    void Build(bool withKerb) {
        engine::TSLaneBuilder b;
        const int lane = b.AddLane(Straight(0, 0, 600));
        const int kerb = b.AddLane(Straight(-3.5f, 0, 600));
        b.AddLane(Straight(4.0f, 600, 0));
        if (withKerb) {
            b.Link(lane, true, kerb);
            b.Link(kerb, false, lane);
        }
        manager = MakeManager(b.Build());
    }

    ZORVEKTrafficCar* Car(int lane, int point) {
        engine::GameObject* object = MakeCar<ZORVEKTrafficAI>();
        auto* car = object->AddComponent<ZORVEKTrafficCar>();
        car->PlayerLayer = engine::LayerMask::GetMask("Player");
        object->GetComponent<ZORVEKTrafficAI>()->allowLaneChanges = false;
        EXPECT_TRUE(object->GetComponent<engine::TSNavigation>()->Place(*manager, lane, point));
        return car;
    }

    /// The bus as the search needs it: tagged, on the player layer, with a finder.
    engine::GameObject* Bus(engine::Vector3 at, float yaw) {
        engine::GameObject* bus = engine::GameObject::Create("Bus");
        bus->SetTag(TagManager::Player);
        bus->SetLayer(engine::LayerMask::NameToLayer("Player"));
        bus->transform().SetPosition(at);
        bus->transform().SetEulerAngles({0, yaw, 0});
        bus->AddComponent<engine::BoxCollider>()->SetSize({2.5f, 3.0f, 12.0f});
        auto* finder = bus->AddComponent<ZORVEKPlayerFinder>();
        finder->SetTSManager(manager);
        finder->GetNearestPointBruteSearch();
        return bus;
    }

    engine::TSMainManager* manager = nullptr;
};

TEST_F(ZORVEKTrafficCarTest, HornedCarWithAKerbLaneChangesToItAndNeverTakesTheOffset) {
    Build(true);
    ZORVEKTrafficCar* car = Car(0, 10);
    Run(1.0f);
    engine::GameObject* bus = Bus(car->transform().position() - engine::Vector3(0, 0, 15), 0);
    car->SetAside(bus);
    EXPECT_EQ(car->navigation()->currentLane, 1);
    EXPECT_FALSE(car->klaxonerObj);
    Run(5.0f);
    EXPECT_FLOAT_EQ(car->ai()->laneOffset(), 0.0f);
    EXPECT_LT(car->transform().position().x, -2.5f) << "the car drives on the kerb lane";
}

TEST_F(ZORVEKTrafficCarTest, HornedCarWithoutAKerbLaneMovesAsideThenBackOnceTheBusFallsBehind) {
    Build(false);
    ZORVEKTrafficCar* car = Car(0, 10);
    car->GetComponent<engine::TSSimpleCar>()->maxSpeed = 6.0f;
    Run(1.0f);
    engine::GameObject* bus = Bus(car->transform().position() - engine::Vector3(0, 0, 10), 0);
    car->SetAside(bus);
    EXPECT_EQ(car->navigation()->currentLane, 0);
    // The bus follows at the car's distance: the car stays aside.
    for (int i = 0; i < 250; ++i) {
        bus->transform().SetPosition(car->transform().position() - engine::Vector3(0, 0, 10));
        Run(0.02f);
    }
    EXPECT_TRUE(car->isAside);
    EXPECT_NEAR(car->ai()->laneOffset(), -4.0f, 1e-3f);
    // The bus stops; the car pulls away and, 2 m farther than at the horn, eases back.
    EXPECT_TRUE(RunUntil(10.0f, [&] { return !car->klaxonerObj; }));
    EXPECT_GT(car->currentKlaxonerDistance, 12.0f);
    Run(4.2f);
    EXPECT_FALSE(car->isAside);
    EXPECT_NEAR(car->ai()->laneOffset(), 0.0f, 1e-3f);
}

TEST_F(ZORVEKTrafficCarTest, HornedCarBesideATakenKerbLaneKeepsClearOfTheCarOnIt) {
    Build(true);
    ZORVEKTrafficCar* car = Car(0, 10);
    car->GetComponent<engine::TSSimpleCar>()->maxSpeed = 6.0f;
    // A car level with it on the kerb lane holds the road there: no pull aside.
    ZORVEKTrafficCar* beside = Car(1, 10);
    beside->GetComponent<engine::TSSimpleCar>()->maxSpeed = 6.0f;
    Run(1.0f);
    engine::GameObject* bus = Bus(car->transform().position() - engine::Vector3(0, 0, 15), 0);
    car->SetAside(bus);
    ASSERT_EQ(car->navigation()->currentLane, 0);
    Run(4.5f);
    // The lanes lie 3.5 m apart: a car sliding the full 4 m across would sit on the other one.
    const float gap = car->transform().position().x - beside->transform().position().x;
    EXPECT_GT(gap, 0.5f * 1.8f + 1.25f) << "moved over into the car on the kerb lane";
    EXPECT_LT(car->ai()->laneOffset(), 0.0f) << "still moves over as far as it can";
}

TEST_F(ZORVEKTrafficCarTest, FlashedCarStandsWhileItSeesTheBusAndDrivesOnASecondAfter) {
    Build(false);
    ZORVEKTrafficCar* car = Car(2, 40);
    Run(0.5f);
    // The bus comes the other way on the car's lane, 30 m ahead of it.
    engine::GameObject* bus = Bus(car->transform().position() + engine::Vector3(0, 0, -30), 0);
    bus->GetComponent<ZORVEKPlayerFinder>()->laneFound = 2;
    car->SetBeamed(true);
    Run(3.0f);
    EXPECT_TRUE(car->isDimmerSeen);
    EXPECT_LT(car->GetSpeed(), 0.2f) << "stands while the bus is in its fan";
    const float stoodAt = car->transform().position().z;
    engine::DestroyImmediate(bus);
    Run(0.5f);
    EXPECT_FALSE(car->isBeamed);
    Run(1.5f);
    EXPECT_LT(car->transform().position().z, stoodAt - 1.0f) << "drives on once the brake's second is over";
}

TEST_F(ZORVEKTrafficCarTest, FlashedCarThatDoesNotSeeTheBusBrakesForOneSecond) {
    Build(false);
    ZORVEKTrafficCar* car = Car(2, 40);
    Run(2.0f);
    car->SetBeamed(true);
    Run(0.1f);
    EXPECT_FALSE(car->isBeamed);
    EXPECT_TRUE(car->ai()->forceBrake);
    Run(1.0f);
    EXPECT_FALSE(car->ai()->forceBrake);
}

TEST_F(ZORVEKTrafficCarTest, HeadAndCityLampsFollowTheDayNightClockAndAPooledCarTakesTheHoursLamps) {
    Build(false);
    engine::GameObject* game = engine::GameObject::Create("GameController");
    auto* controller = game->AddComponent<GameController>();
    auto* clock = engine::GameObject::Create("DayNight")->AddComponent<DayNightController>();
    controller->todController = engine::Ref<DayNightController>(clock);
    DayNightController::isLightTurnedOn = false;
    ZORVEKTrafficCar* car = Car(0, 2);
    auto lamp = [&](const char* name) {
        auto* renderer = engine::GameObject::Create(name, &car->transform())->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(engine::Material::FromShaderName("Standard"));
        return engine::Ref<engine::Renderer>(renderer);
    };
    car->brakeLight = lamp("Brake");
    car->headLight = lamp("Head");
    car->headLightEffect = engine::Ref<engine::GameObject>(engine::GameObject::Create("Beam", &car->transform()));
    clock->TurnLight(true);  // nightfall
    EXPECT_TRUE(car->GetLightStatus(ZORVEKTrafficCar::LightType::Head));
    EXPECT_TRUE(car->GetLightStatus(ZORVEKTrafficCar::LightType::CityLight));
    EXPECT_TRUE(car->headLightEffect->activeSelf());
    clock->TurnLight(false);  // morning
    EXPECT_FALSE(car->GetLightStatus(ZORVEKTrafficCar::LightType::Head));
    EXPECT_FALSE(car->GetLightStatus(ZORVEKTrafficCar::LightType::CityLight));
    // Back from the pool after dark: lit at once, without waiting for the clock's next switch.
    car->gameObject().SetActive(false);
    DayNightController::isLightTurnedOn = true;
    car->gameObject().SetActive(true);
    EXPECT_TRUE(car->GetLightStatus(ZORVEKTrafficCar::LightType::Head));
    // A destroyed car no longer listens.
    engine::Destroy(&car->gameObject());
    Run(0.02f);
    clock->TurnLight(false);
    EXPECT_EQ(clock->TurnLight.size(), 0u);
    DayNightController::isLightTurnedOn = false;
}

TEST_F(ZORVEKTrafficCarTest, RearLampShowsBrakeOverTheCityLightAndFallsBackToIt) {
    Build(false);
    ZORVEKTrafficCar* car = Car(0, 2);
    engine::GameObject* lamp = engine::GameObject::Create("Brake", &car->transform());
    auto* renderer = lamp->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(engine::Material::FromShaderName("Standard"));
    car->brakeLight = engine::Ref<engine::Renderer>(renderer);
    car->headLightEffect = engine::Ref<engine::GameObject>(engine::GameObject::Create("Beam", &car->transform()));
    auto emission = [&] { return renderer->material()->GetColor("_EmissionColor"); };
    car->TurnLight(true);  // nightfall
    EXPECT_TRUE(car->GetLightStatus(ZORVEKTrafficCar::LightType::CityLight));
    car->TurnBrakeLight(true);
    EXPECT_TRUE(car->GetLightStatus(ZORVEKTrafficCar::LightType::Brake));
    car->TurnLight(true);  // the city light again while braking leaves the brake colour
    EXPECT_FLOAT_EQ(emission().r, car->brakeOn.r);
    car->TurnBrakeLight(false);
    EXPECT_FLOAT_EQ(emission().r, car->cityOn.r);
    car->TurnLight(false);
    EXPECT_FLOAT_EQ(emission().r, 0.0f);
}

}  // namespace
