// Whole routes with traffic, as the runner drives them: cars on every track, no car driving into the
// bus, into another car or through a red light, and the traffic gone with each track it belonged to.
#include <gtest/gtest.h>

#include <sstream>

#include "content/BusDriver.hpp"
#include "content/CareerDriveSteps.hpp"
#include "content/InterfaceProbe.hpp"
#include "content/RouteDrive.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/packages/traffic/TSTrafficSpawner.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/traffic/TrafficController.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

class TrafficJourneyTest : public MenuSceneFixture {
protected:
    struct Result {
        bool arrived = false;
        int collisions = -1;
        int redLights = -1;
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
    EXPECT_EQ(r.mostSpawners, 1) << "a track's traffic goes when the route moves on";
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
