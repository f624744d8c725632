// A whole route as the runner drives it: on every track the minimap's distance to the exit falls as the
// bus drives towards it, across the track switches, and the runner's status line reports it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "content/BusDriver.hpp"
#include "content/InterfaceProbe.hpp"
#include "content/MinimapDriveSteps.hpp"
#include "content/RouteDrive.hpp"
#include "game/core/GameController.hpp"
#include "game/minimap/MinimapController.hpp"
#include "game/minimap/SignPostManager.hpp"
#include "game/route/RouteSceneController.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

class MinimapJourneyTest : public MenuSceneFixture {
protected:
    std::ostringstream log;
};

TEST_F(MinimapJourneyTest, TheDistanceToTheExitFallsOnEveryTrackDrivenThrough) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute("Cendana", "Tirtapura") && InterfaceProbe::Press("Ready"));
    BusDriver driver(Keys(), log);
    RouteDrive drive(driver, log);
    // Per track index: the distances seen while the bus drives on it.
    std::map<int, std::vector<float>> seen;
    bool boardFilled = false;
    // Through the first two tracks and onto the third: two whole tracks and two switches.
    for (int frame = 0; frame < 60 * 60 * 4 && drive.TracksVisited() < 3 && !drive.Arrived(); ++frame) {
        Step();
        drive.Step();
        driver.Step(kDt);
        const GameController* gc = GameController::Instance();
        const RouteSceneController* route = gc != nullptr ? gc->sceneController.get() : nullptr;
        const MinimapController* minimap = RouteMinimap();
        if (route == nullptr || minimap == nullptr || route->IsLoading() || !route->StartDetectPos()) continue;
        if (const auto metres = MinimapDistanceToExit(*minimap); metres && *metres > 0.0f) {
            seen[route->TrackIndex()].push_back(*metres);
        }
        for (const SignPostManager* board : engine::FindObjectsOfType<SignPostManager>()) boardFilled |= board->filled();
    }
    ASSERT_GE(drive.TracksVisited(), 3) << log.str();
    ASSERT_GE(seen.size(), 3u) << "a distance on each track of the route";
    seen.erase(std::prev(seen.end()));  // the track just entered
    for (const auto& [track, metres] : seen) {
        const float peak = *std::max_element(metres.begin(), metres.end());
        EXPECT_LT(metres.back(), peak - 40.0f) << "track " << track << ": from " << metres.front() << " to " << metres.back();
        // Falling as the bus drives: over each second the distance does not grow by more than a step.
        for (std::size_t i = 60; i < metres.size(); i += 60) {
            EXPECT_LT(metres[i], metres[i - 60] + 5.0f) << "track " << track << " at sample " << i;
        }
    }
    EXPECT_FALSE(Logged("Minimap Controller hasn't been assigned!"));
    EXPECT_FALSE(Logged("not found!"));
    EXPECT_TRUE(boardFilled) << "a junction board on the way was filled from the minimap's path";
    EXPECT_NE(log.str().find(" | minimap "), std::string::npos) << log.str();
    EXPECT_NE(log.str().find(" m to exit"), std::string::npos);
}

}  // namespace
