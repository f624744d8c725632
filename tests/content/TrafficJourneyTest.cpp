// Whole routes with traffic, as the runner drives them: cars on every track, no car driving into the
// bus, into another car or through a red light, and the traffic gone with each track it belonged to.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "content/BusDriver.hpp"
#include "content/CareerDriveSteps.hpp"
#include "content/InterfaceProbe.hpp"
#include "content/RouteDrive.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/packages/traffic/TSNavigation.hpp"
#include "engine/packages/traffic/TSSimpleCar.hpp"
#include "engine/packages/traffic/TSTrafficSpawner.hpp"
#include "content/scenes/TrackLanes.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/traffic/TrafficController.hpp"
#include "game/traffic/ZORVEKPlayerReservePoints.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

class TrafficJourneyTest : public MenuSceneFixture {
protected:
    struct Result {
        bool arrived = false;
        int collisions = -1;
        int redLights = -1;
        int busRedLights = -1;
        /// Times traffic cars stopped at a red light: the lights run.
        int stopsAtRed = 0;
        int mostCars = 0;
        /// The most traffic spawners seen at once (one per track: the old one goes at the switch).
        int mostSpawners = 0;
    };

    Result Journey(const std::string& from, const std::string& to) {
        Result result;
        if (!PickRoute(from, to) || !InterfaceProbe::Press("Ready")) {
            ADD_FAILURE() << "could not pick " << from << " to " << to;
            return result;
        }
        BusDriver driver(Keys(), log);
        RouteDrive drive(driver, log);
        // The route's stations, gates and pumps are worked as the runner does.
        CareerDriveSteps career(driver, log, false);
        // Long enough for the nine tracks from Cendana to Batugading.
        for (int frame = 0; frame < 60 * 60 * 12 && !drive.Arrived(); ++frame) {
            Step();
            drive.Step();
            career.Step();
            driver.Step(kDt);
            const int spawners = static_cast<int>(engine::FindObjectsOfType<engine::TSTrafficSpawner>(true).size());
            result.mostSpawners = std::max(result.mostSpawners, spawners);
        }
        result.arrived = drive.Arrived();
        result.collisions = driver.traffic().collisions();
        result.redLights = driver.traffic().redLightCrossings();
        result.busRedLights = driver.traffic().busRedLightCrossings();
        result.stopsAtRed = driver.traffic().stopsAtRed();
        result.mostCars = driver.traffic().mostCars();
        return result;
    }

    std::ostringstream log;
};

TEST_F(TrafficJourneyTest, RoutesAreDrivenThroughTrafficWithoutACollisionOrARedLight) {
    ASSERT_TRUE(ReachMainMenu());
    // The density a new player has: Auto, which starts with a few cars and adds more while frames are fast.
    GameController::Instance()->player->settings->trafficDensity = static_cast<int>(TrafficDensity::Auto);
    ASSERT_TRUE(OpenRouteSelection());
    const Result r = Journey("Karangsegara", "Sekarwangi");
    EXPECT_TRUE(r.arrived) << log.str();
    EXPECT_GE(r.mostCars, 4) << "traffic drove on the tracks";
    EXPECT_EQ(r.collisions, 0) << log.str();
    EXPECT_EQ(r.redLights, 0) << log.str();
    EXPECT_EQ(r.busRedLights, 0) << log.str();
    EXPECT_GT(r.stopsAtRed, 0) << "the junction lights run on the route's tracks";
    EXPECT_EQ(r.mostSpawners, 1) << "a track's traffic goes when the route moves on";
}

TEST_F(TrafficJourneyTest, ACarThatStandsForTheBusInItsWayIsSteeredRoundNotWaitedFor) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute("Karangsegara", "Sekarwangi") && InterfaceProbe::Press("Ready"));
    BusDriver driver(Keys(), log);
    driver.backUpAt = -1.0f;
    RouteDrive drive(driver, log);
    auto drives = [&](float seconds, const std::function<bool()>& until) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            Step();
            drive.Step();
            driver.Step(kDt);
            if (until()) return true;
        }
        return false;
    };
    auto bus = [] { return GameController::Instance()->playerBus.get(); };
    auto spawner = []() -> engine::TSTrafficSpawner* {
        auto* route = GameController::Instance()->sceneController.get();
        return route != nullptr && route->Traffic() != nullptr ? route->Traffic()->Spawner() : nullptr;
    };
    // The bus's way from the terminal crosses the southbound lane: where, and its lane point there.
    engine::TSMainManager* lanes = nullptr;
    engine::Vector3 crossing;
    ASSERT_TRUE(drives(60.0f, [&] {
        if (bus() == nullptr || spawner() == nullptr || driver.phase() != BusDriver::Phase::Driving) return false;
        lanes = engine::FindObjectOfType<engine::TSMainManager>();
        const std::vector<engine::Vector3> road = driver.RoadAhead(bus()->transform().position(), 400.0f);
        constexpr float kLaneX = TrackScenes::kRoadX + TrackLanes::kInnerOffset;
        for (std::size_t i = 0; i + 1 < road.size(); ++i) {
            const engine::Vector3 a = road[i], b = road[i + 1];
            if ((a.x - kLaneX) * (b.x - kLaneX) > 0.0f) continue;
            crossing = a + (b - a) * ((kLaneX - a.x) / (b.x - a.x));
            return lanes != nullptr;
        }
        return false;
    })) << log.str();
    const auto& southbound = lanes->Lanes()[TrackLanes::SouthNorth].points;
    int at = 0;
    for (std::size_t i = 0; i < southbound.size(); ++i) {
        if (std::abs(southbound[i].point.z - crossing.z) < std::abs(southbound[static_cast<std::size_t>(at)].point.z - crossing.z)) {
            at = static_cast<int>(i);
        }
    }
    // Once the bus is near, a car stands across its way, held by road the bus holds ahead of it (as a bus
    // standing by the lane used to hold it): it will not move before the bus does.
    ASSERT_TRUE(drives(120.0f, [&] { return (bus()->transform().position() - crossing).magnitude() < 28.0f; })) << log.str();
    engine::GameObject* car = nullptr;
    for (const auto& pooled : spawner()->pool()) {
        if (pooled && pooled->activeInHierarchy()) car = pooled.get();
    }
    ASSERT_NE(car, nullptr);
    auto* nav = car->GetComponent<engine::TSNavigation>();
    nav->Release();
    ASSERT_TRUE(nav->Place(*lanes, TrackLanes::SouthNorth, at));
    car->GetComponent<engine::TSSimpleCar>()->speed = 0.0f;
    // The next points beyond what the car holds are the bus's.
    const int busId = bus()->GetComponent<ZORVEKPlayerReservePoints>()->ID;
    int i = at;
    while (i < static_cast<int>(southbound.size()) && southbound[static_cast<std::size_t>(i)].reservationID == nav->ID()) ++i;
    for (const int end = i + 3; i < end && i < static_cast<int>(southbound.size()); ++i) {
        lanes->Point({TrackLanes::SouthNorth, -1, i})->reservationID = busId;
    }

    // The bus gets past it without touching it: it steers round, backing up first when too near to.
    bool reached = false;
    const bool passed = drives(90.0f, [&] {
        const float apart = (bus()->transform().position() - crossing).magnitude();
        reached = reached || apart < 8.0f;
        return reached && apart > 20.0f;
    });
    EXPECT_TRUE(passed) << log.str();
    EXPECT_NE(log.str().find("traffic: steering round " + car->name() + ", which waits for the bus"), std::string::npos)
        << log.str();
    EXPECT_EQ(driver.traffic().collisions(), 0) << log.str();
}

/// The runner's default route at every density, a route of its own through a three-way city, whose way
/// out turns back along the road beside the lanes, and a route through a ferry port and a toll gate that
/// rounds the bend toward a three-way city's side gate.
struct DensityCase {
    const char* from;
    const char* to;
    TrafficDensity density;
    /// The runner's one headlight flash falls on an oncoming car on the bus's lane, which stops.
    bool flashStopsACar = false;
};

std::string CaseName(const ::testing::TestParamInfo<DensityCase>& info) {
    static const char* const kLevels[] = {"Auto", "Low", "Medium", "High"};
    return std::string(info.param.from) + "To" + info.param.to + kLevels[static_cast<int>(info.param.density)];
}

class TrafficJourneyDensityTest : public TrafficJourneyTest, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(TrafficJourneyDensityTest, TrafficNeverMeetsTheBusOrAnotherCarNorCrossesARedLight) {
    const DensityCase c = GetParam();
    ASSERT_TRUE(ReachMainMenu());
    GameController::Instance()->player->settings->trafficDensity = static_cast<int>(c.density);
    ASSERT_TRUE(OpenRouteSelection());
    const Result r = Journey(c.from, c.to);
    EXPECT_TRUE(r.arrived) << log.str();
    EXPECT_GE(r.mostCars, 3);
    EXPECT_EQ(r.collisions, 0) << log.str();
    EXPECT_EQ(r.redLights, 0) << log.str();
    EXPECT_EQ(r.busRedLights, 0) << log.str();
    EXPECT_GT(r.stopsAtRed, 0) << "the junction lights run on the route's tracks";
    if (c.flashStopsACar) EXPECT_NE(log.str().find(", which brakes\n"), std::string::npos) << log.str();
}

INSTANTIATE_TEST_SUITE_P(Routes, TrafficJourneyDensityTest,
                         ::testing::Values(DensityCase{"Cendana", "Wanasari", TrafficDensity::Low, true},
                                           DensityCase{"Cendana", "Wanasari", TrafficDensity::Medium, true},
                                           DensityCase{"Cendana", "Wanasari", TrafficDensity::High, true},
                                           DensityCase{"Karangsegara", "Sekarwangi", TrafficDensity::High},
                                           DensityCase{"Pandanaran", "Karangsegara", TrafficDensity::High},
                                           DensityCase{"Cendana", "Batugading", TrafficDensity::High}),
                         CaseName);

}  // namespace
