// Whole journeys over the sample world as the runner plays them: cities tapped on the route map,
// the bus driven through every track scene's portals to the destination, then a second route.
#include <gtest/gtest.h>

#include <sstream>

#include "content/BusDriver.hpp"
#include "content/CareerDriveSteps.hpp"
#include "content/RouteChoice.hpp"
#include "content/RouteDrive.hpp"
#include "content/scenes/RouteMapPage.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "engine/core/Resources.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/core/Database.hpp"
#include "game/core/TitleScreenController.hpp"
#include "game/core/GameController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/world/MapMenu.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

class RouteJourneyTest : public MenuSceneFixture {
protected:
    /// Taps the two cities and Ready, then drives until the bus stands at the destination. The
    /// names of the tracks in the order the bus arrived on them.
    std::vector<std::string> Journey(const std::string& from, const std::string& to) {
        std::vector<std::string> visited;
        if (!PickRoute(from, to) || !InterfaceProbe::Press("Ready")) {
            ADD_FAILURE() << "could not pick " << from << " to " << to;
            return visited;
        }
        BusDriver driver(Keys(), log);
        RouteDrive drive(driver, log);
        // The roads have gas stations: the bus stops at each and buys fuel, as the runner does.
        CareerDriveSteps career(driver, log, false);
        int lastIndex = -1;
        for (int frame = 0; frame < 60 * 60 * 6 && !drive.Arrived(); ++frame) {
            Step();
            drive.Step();
            career.Step();
            driver.Step(kDt);
            const auto& route = GameController::Instance()->sceneController;
            if (route && route->StartDetectPos() && route->CurrentScene() && route->TrackIndex() != lastIndex) {
                lastIndex = route->TrackIndex();
                visited.push_back(route->CurrentScene()->Name());
            }
        }
        EXPECT_TRUE(drive.Arrived()) << log.str();
        return visited;
    }

    std::ostringstream log;
};

TEST_F(RouteJourneyTest, TwoRoutesInOneRunAreDrivenThroughEveryTrackToTheirDestinations) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    EXPECT_EQ(Journey("Karangsegara", "Sekarwangi"),
              (std::vector<std::string>{"Karangsegara", "Karangsegara_Sekarwangi_01", "Sekarwangi"}));
    GameController::Instance()->EndGame(content::kMainScene);

    // Back in the menu scene the route left, as the runner's next route starts.
    ASSERT_TRUE(StepUntil(
        [] {
            return engine::SceneManager::GetActiveScene().name() == content::kMainScene &&
                   TitleScreenController::Instance() != nullptr;
        },
        900));
    ASSERT_TRUE(StepUntil(
        [] { return InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading(); }, 900));
    // The main menu binds its buttons when it starts, the frame after it shows.
    Step(2);
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(InterfaceProbe::IsOpen("popup")) << "the career left on its last track is offered";
    ASSERT_TRUE(Tap("Restart"));
    ASSERT_TRUE(Tap("Yes"));
    EXPECT_FALSE(InterfaceProbe::IsOpen("popup"));
    // Through a city with three roads, entered and left by two of them.
    EXPECT_EQ(Journey("Wanasari", "Karangsegara"),
              (std::vector<std::string>{"Wanasari", "Sekarwangi_Wanasari_02", "Sekarwangi_Wanasari_01", "Sekarwangi",
                                        "Karangsegara_Sekarwangi_01", "Karangsegara"}));
}

TEST_F(RouteJourneyTest, EveryWayOfTheCatalogueHasItsTrackScenesAndGates) {
    ASSERT_TRUE(ReachMainMenu());
    std::map<std::string, std::set<std::string>> gates;
    for (const TrackScenes::TrackLayout& track : TrackScenes::Tracks()) {
        for (const auto& gate : track.roadGates) gates[track.name].insert(gate.id);
    }
    const Database& database = *GameController::Instance()->database;
    ASSERT_GE(database.cities.size(), 8u);
    const auto picture = engine::Resources::LoadBytes(RouteMapPage::kMapTexture, {".png"});
    ASSERT_TRUE(picture) << "the map's picture";
    std::string error;
    EXPECT_TRUE(engine::DecodeImage(*picture, 4096, &error)) << error;
    for (const auto& city : database.cities) {
        SCOPED_TRACE(city->id);
        ASSERT_EQ(gates.count(city->id), 1u) << "a city scene";
        std::set<std::string> entries;
        for (const City::Neighbor& way : city->neighbors) {
            const auto next = Database::GetCity(way.id);
            ASSERT_TRUE(next) << way.id;
            ASSERT_NE(next->GetNeighbor(city->id), nullptr) << "listed both ways";
            EXPECT_EQ(gates[way.id].count(way.enterFrom), 1u) << way.id << " has the gate " << way.enterFrom;
            // The gate facing this neighbour is the one the neighbour's way enters by: one per neighbour.
            EXPECT_TRUE(entries.insert(next->GetNeighbor(city->id)->enterFrom).second);
            for (const City::Track& track : way.tracks.value_or(std::vector<City::Track>{})) {
                ASSERT_EQ(gates.count(track.name), 1u) << track.name;
                EXPECT_EQ(gates[track.name].count(track.enterFrom), 1u) << track.name << " " << track.enterFrom;
            }
        }
    }
}

TEST(RouteChoiceTest, NamesAreCheckedAndTheDefaultIsTwoLegsFromTheFirstCity) {
    const auto cities = [] {
        std::vector<std::shared_ptr<City>> list;
        for (const auto& [id, next] : std::vector<std::pair<std::string, std::vector<std::string>>>{
                 {"A", {"B"}}, {"B", {"A", "C"}}, {"C", {"B"}}, {"D", {}}}) {
            auto city = std::make_shared<City>();
            city->id = id;
            for (const auto& n : next) city->neighbors.push_back({n, 1, "G-01", "", std::nullopt});
            list.push_back(city);
        }
        return list;
    }();
    const auto pick = RouteChoice::Resolve(cities, std::nullopt, std::nullopt);
    ASSERT_TRUE(pick.choice);
    EXPECT_EQ(pick.choice->from, "A");
    EXPECT_EQ(pick.choice->to, "C");
    EXPECT_EQ(RouteChoice::Resolve(cities, std::string("B"), std::nullopt).choice->to, "A") << "one leg when no two";
    EXPECT_FALSE(RouteChoice::Resolve(cities, std::string("D"), std::nullopt).choice) << "D reaches nobody";
    const auto unknown = RouteChoice::Resolve(cities, std::string("A"), std::string("Atlantis"));
    EXPECT_FALSE(unknown.choice);
    EXPECT_NE(unknown.error.find("unknown city \"Atlantis\""), std::string::npos);
    EXPECT_NE(RouteChoice::Resolve(cities, std::string("B"), std::string("B")).error.find("both \"B\""),
              std::string::npos);
    EXPECT_NE(RouteChoice::Resolve(cities, std::string("A"), std::string("D")).error.find("no route"), std::string::npos);
    EXPECT_NE(RouteChoice::Resolve(cities, std::nullopt, std::string("D")).error.find("no route"), std::string::npos);
    EXPECT_EQ(RouteChoice::Resolve(cities, std::nullopt, std::string("C")).choice->from, "A");
    EXPECT_EQ(RouteChoice::Resolve(cities, std::nullopt, std::string("A")).choice->from, "C")
        << "only the destination: a source two legs from it";
    const auto sample = RouteChoice::ResolveFromCatalogue(std::nullopt, std::nullopt);
    ASSERT_TRUE(sample.choice) << sample.error;
    EXPECT_EQ(sample.choice->from, "Cendana");
    EXPECT_EQ(sample.choice->to, "Batugading") << "the first city whose route crosses a ferry port and a toll road";
}

}  // namespace
