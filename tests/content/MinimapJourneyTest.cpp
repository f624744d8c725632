// A whole route as the runner drives it: on every track the minimap's distance to the exit falls as the
// bus drives towards it, across the track switches, and the runner's status line reports it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "content/BusDriver.hpp"
#include "content/CareerDriveSteps.hpp"
#include "content/InterfaceProbe.hpp"
#include "content/MinimapDriveSteps.hpp"
#include "content/RouteDrive.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Gate.hpp"
#include "game/minimap/MinimapMesh.hpp"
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
        for (const SignPostManager* board : engine::FindObjectsOfType<SignPostManager>())
            boardFilled |= board->filled();
    }
    ASSERT_GE(drive.TracksVisited(), 3) << log.str();
    ASSERT_GE(seen.size(), 3u) << "a distance on each track of the route";
    seen.erase(std::prev(seen.end()));  // the track just entered
    for (const auto& [track, metres] : seen) {
        const float peak = *std::max_element(metres.begin(), metres.end());
        EXPECT_LT(metres.back(), peak - 40.0f)
            << "track " << track << ": from " << metres.front() << " to " << metres.back();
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

TEST_F(MinimapJourneyTest, ADropAtACitysStationTurnsTheMinimapFromTheTerminalToTheExit) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute("Cendana", "Wanasari") && InterfaceProbe::Press("Ready"));
    BusDriver driver(Keys(), log);
    RouteDrive drive(driver, log);
    CareerDriveSteps career(driver, log, false);
    RouteSceneController* route = nullptr;
    // On to the fourth track, Tirtapura: a city on the way whose station the bus has not called at.
    for (int frame = 0; frame < 60 * 60 * 4; ++frame) {
        Step();
        drive.Step();
        career.Step();
        driver.Step(kDt);
        route = GameController::Instance()->sceneController.get();
        if (drive.TracksVisited() >= 4 && route != nullptr && !route->IsLoading() && route->StartDetectPos()) break;
    }
    ASSERT_GE(drive.TracksVisited(), 4) << log.str();
    ASSERT_NE(route, nullptr);
    MinimapController* minimap = RouteMinimap();
    ASSERT_NE(minimap, nullptr);
    ASSERT_TRUE(route->destinationGate);
    EXPECT_EQ(route->destinationGate->id, "S-01") << "a city on the way guides to its terminal first";
    EXPECT_FALSE(minimap->meshCreator->DefaultPathManipulation());

    EventManager::TriggerEvent(GameplayEvent::DropArea(nullptr, route->TrackIndex()));
    ASSERT_TRUE(route->destinationGate);
    EXPECT_EQ(route->destinationGate->id, "G-02");
    const MinimapMesh& mesh = *minimap->meshCreator;
    EXPECT_TRUE(mesh.DefaultPathManipulation());
    ASSERT_FALSE(mesh.startPathPositions.empty());
    // The default path runs from the terminal's road to the exit gate's.
    const engine::Vector3 exit = route->destinationGate->portal->transform().position();
    EXPECT_LT((mesh.startPathPositions.back() - exit).magnitude(), 25.0f);
    EXPECT_EQ(mesh.startPath->positionCount(), static_cast<int>(mesh.startPathPositions.size()));
}

}  // namespace
