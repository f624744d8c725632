// A shipped track's lane network as a route sets the track up: its junction lights cycle from the set-up,
// and a traffic car stops before a red light and drives on at green.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "content/BusDriver.hpp"
#include "content/CareerDriveSteps.hpp"
#include "content/RouteDrive.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSSimpleCar.hpp"
#include "engine/packages/traffic/TSTrafficSpawner.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/traffic/TSTrafficLight.hpp"
#include "game/traffic/TrafficController.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

using LightType = TSTrafficLight::LightType;

class TrackLanesTest : public MenuSceneFixture {
protected:
    static RouteSceneController* Route() { return GameController::Instance()->sceneController.get(); }

    /// The lamp a player sees lit on a light: the name of its one active lamp object, empty when none is
    /// lit, "several" when more are.
    static std::string LitLamp(const TSTrafficLight& light) {
        std::string lit;
        for (const TSTrafficLight::TSLight& phase : light.lights) {
            if (phase.lamp && phase.lamp->activeInHierarchy()) lit = lit.empty() ? phase.lamp->name() : "several";
        }
        return lit;
    }

    /// A traffic car of the track's pool, taken off the road and put on `lane` at the point about `before`
    /// metres short of the lane's end; nullptr when no point there is free.
    static engine::GameObject* PutCar(engine::TSMainManager& lanes, int lane, float before) {
        engine::TSTrafficSpawner* spawner = Route()->Traffic()->Spawner();
        engine::GameObject* car = nullptr;
        for (const auto& pooled : spawner->pool()) {
            if (pooled && pooled->activeInHierarchy()) car = pooled.get();
        }
        if (car == nullptr) return nullptr;
        auto* nav = car->GetComponent<engine::TSNavigation>();
        nav->Release();
        const std::vector<engine::TSPoints>& points = lanes.Lanes()[static_cast<std::size_t>(lane)].points;
        float left = 0.0f;
        for (int i = static_cast<int>(points.size()) - 1; i > 0; --i) {
            left += engine::Vector3::Distance(points[static_cast<std::size_t>(i)].point, points[static_cast<std::size_t>(i - 1)].point);
            if (left >= before && nav->Place(lanes, lane, i - 1)) {
                car->GetComponent<engine::TSSimpleCar>()->speed = 0.0f;
                return car;
            }
        }
        return nullptr;
    }
};

TEST_F(TrackLanesTest, TheLightsCycleFromTheTracksSetUpAndACarStopsAtRedAndGoesAtGreen) {
    ASSERT_TRUE(ReachMainMenu());
    GameController::Instance()->player->settings->trafficDensity = static_cast<int>(TrafficDensity::Low);
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute() && InterfaceProbe::Press("Ready"));
    ASSERT_TRUE(StepUntil([] { return Route() != nullptr && Route()->StartDetectPos() && !Route()->IsLoading(); }, 60 * 60));

    // Every light of the junction shows one lamp, and a light that shows red holds the junction it guards.
    const std::vector<TSTrafficLight*> lights = engine::FindObjectsOfType<TSTrafficLight>();
    ASSERT_EQ(lights.size(), 2u) << "the track's lights are switched on";
    for (const TSTrafficLight* light : lights) EXPECT_NE(LitLamp(*light), "") << light->gameObject().name();

    // The next light to turn red: a car coming up to it stops before it, held for the whole red phase.
    TSTrafficLight* light = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            for (TSTrafficLight* l : lights) {
                if (LitLamp(*l) == "Green" || LitLamp(*l) == "Yellow") light = l;
                if (light == l && LitLamp(*l) == "Red") return true;
            }
            return false;
        },
        60 * 40));
    const TSTrafficLight::TSPointReference junction = light->pointsNormalLight.front();
    engine::TSMainManager& lanes = *light->manager;
    ASSERT_TRUE(lanes.Connector(junction.lane, junction.connector)->connectorReservedByTrafficLight);
    // The junction's first point is the one the light holds; its last leads onto the lane beyond.
    const std::vector<engine::TSPoints>& across = lanes.Connector(junction.lane, junction.connector)->points;
    const engine::Vector3 held = across.front().point;
    const engine::Vector3 beyond = across.back().point;
    const engine::Vector3 way = (beyond - held).normalized();
    engine::GameObject* car = PutCar(lanes, junction.lane, 25.0f);
    ASSERT_NE(car, nullptr);
    const auto* traffic = car->GetComponent<ZORVEKTrafficCar>();
    const float halfLength = car->GetComponent<engine::TSNavigation>()->carDepth * 0.5f;
    auto frontPast = [&](const engine::Vector3& line) {
        return engine::Vector3::Dot(car->transform().position() + way * halfLength - line, way);
    };
    bool stood = false;
    while (LitLamp(*light) == "Red") {
        Step();
        ASSERT_LT(frontPast(held), 0.0f) << "the car drove into the junction at red";
        stood = stood || traffic->GetSpeed() < 0.1f;
    }
    EXPECT_TRUE(stood) << "the car came to a stop at the red light";
    EXPECT_EQ(LitLamp(*light), "Green");
    EXPECT_FALSE(lanes.Connector(junction.lane, junction.connector)->connectorReservedByTrafficLight);
    EXPECT_TRUE(StepUntil([&] { return frontPast(beyond) > 0.0f; }, 60 * 8)) << "the car drove on at green";
}

TEST_F(TrackLanesTest, TheRunnersDriverStopsTheBusShortOfARedLightAndGoesOnAtGreen) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute("Karangsegara", "Sekarwangi") && InterfaceProbe::Press("Ready"));
    std::ostringstream log;
    BusDriver driver(Keys(), log);
    RouteDrive drive(driver, log);
    CareerDriveSteps career(driver, log, false);
    auto drives = [&](int frames, const std::function<bool()>& until) {
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            drive.Step();
            career.Step();
            driver.Step(kDt);
            if (until()) return true;
        }
        return false;
    };
    // The road track after the first city: the bus comes in at its southern gate and drives north.
    ASSERT_TRUE(drives(60 * 60 * 4, [] { return Route() != nullptr && Route()->TrackIndex() == 1 && Route()->StartDetectPos(); })) << log.str();
    TSTrafficLight* light = nullptr;
    for (TSTrafficLight* l : engine::FindObjectsOfType<TSTrafficLight>()) {
        if (l->gameObject().name() == "LightNorthbound") light = l;
    }
    ASSERT_NE(light, nullptr) << "the road's lights are on";
    // Whatever its phase now, the light turns red for long enough that the bus comes up to it at red.
    int red = 0;
    while (light->lights[static_cast<std::size_t>(red)].lightType != LightType::Red) ++red;
    light->lights[static_cast<std::size_t>(red)].lightTime = 40.0f;
    light->StopAllRoutines();
    light->lightToPlay = red;
    light->Initialize(GameplayEvent::SceneLoaded(""));
    ASSERT_EQ(LitLamp(*light), "Red");

    const TSTrafficLight::TSPointReference junction = light->pointsNormalLight.front();
    const std::vector<engine::TSPoints>& in = light->manager->Lanes()[static_cast<std::size_t>(junction.lane)].points;
    const engine::Vector3 stopLine = in.back().point;
    const engine::Vector3 way = (stopLine - in[in.size() - 2].point).normalized();
    engine::GameObject* bus = GameController::Instance()->playerBus.get();
    const auto* box = bus->GetComponent<engine::BoxCollider>();
    auto frontPast = [&] {
        const engine::Vector3 front =
            bus->transform().TransformPoint(box->center() + engine::Vector3(0.0f, 0.0f, box->size().z * 0.5f));
        return engine::Vector3::Dot(front - stopLine, way);
    };
    float nearest = -1000.0f;
    bool stood = false;
    while (LitLamp(*light) == "Red") {
        drives(1, [] { return false; });
        ASSERT_LT(frontPast(), 0.0f) << "the bus drove over the stop line at red\n" << log.str();
        nearest = std::max(nearest, frontPast());
        stood = stood || (nearest > -12.0f && bus->GetComponent<engine::Rigidbody>()->velocity().magnitude() < 0.2f);
    }
    EXPECT_GT(nearest, -12.0f) << "the bus came up to the light";
    EXPECT_TRUE(stood) << "the bus stood at the red light";
    EXPECT_TRUE(drives(60 * 60, [&] { return frontPast() > 12.0f; })) << "the bus drove on at green\n" << log.str();
    EXPECT_EQ(driver.traffic().busRedLightCrossings(), 0);
}

}  // namespace
