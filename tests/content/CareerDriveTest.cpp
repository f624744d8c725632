// A whole career route through a toll gate and a gas station, driven and paid as the runner does it.
#include "content/CareerDriveSteps.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "content/BusDriver.hpp"
#include "content/RouteDrive.hpp"
#include "content/Content.hpp"
#include "engine/core/SceneManager.hpp"
#include "game/core/Database.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/CareerStatistics.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/RouteSceneController.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

class CareerDriveTest : public MenuSceneFixture {};

TEST_F(CareerDriveTest, ARouteThroughATollAndAGasStationPaysEachFromItsPopupAndDialog) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute("Wanasari", "Mojolangu"));
    ASSERT_TRUE(InterfaceProbe::Press("Ready"));
    std::vector<int> fuelPaid;
    EventManager::AddListener<GameplayEvent::PayFuel>(
        ListenerIdentity::Of(this), [&fuelPaid](const GameplayEvent::PayFuel& e) { fuelPaid.push_back(e.TotalPaid); });
    std::ostringstream log;
    BusDriver driver(Keys(), log);
    RouteDrive drive(driver, log);
    CareerDriveSteps career(driver, log, false);
    GameController* gc = GameController::Instance();
    const int cashBefore = gc->player->cash;
    std::vector<std::string> visited;
    int lastIndex = -1;
    for (int frame = 0; frame < 60 * 60 * 8 && !drive.Arrived(); ++frame) {
        Step();
        drive.Step();
        career.Step();
        driver.Step(kDt);
        const auto& route = gc->sceneController;
        if (route && route->StartDetectPos() && route->CurrentScene() && route->TrackIndex() != lastIndex) {
            lastIndex = route->TrackIndex();
            visited.push_back(route->CurrentScene()->Name());
        }
    }
    EventManager::RemoveListener<GameplayEvent::PayFuel>(ListenerIdentity::Of(this));
    ASSERT_TRUE(drive.Arrived()) << log.str();
    EXPECT_EQ(visited, (std::vector<std::string>{"Wanasari", "Toll_Wanasari_Batugading", "Batugading",
                                                 "Batugading_Mojolangu_01", "Mojolangu"}));
    EXPECT_EQ(career.TollsPaid(), 1);
    ASSERT_EQ(fuelPaid.size(), 1u) << log.str();
    EXPECT_GT(fuelPaid[0], 0);
    EXPECT_EQ(fuelPaid[0] % 15, 0) << "whole litres at 15";
    EXPECT_EQ(gc->player->cash, cashBefore - 1400 - fuelPaid[0]);
    EXPECT_NE(log.str().find("career: paid 1400 at gate Toll_Wanasari_Batugading"), std::string::npos) << log.str();
    const auto* machine = gc->playerBus->GetComponent<MachineController>();
    ASSERT_NE(machine, nullptr);
    EXPECT_GT(machine->FuelLevel(), machine->capacity - 5.0f) << "filled up at the pump, a few litres used since";
    EXPECT_LE(machine->FuelLevel(), machine->capacity);
}

TEST_F(CareerDriveTest, ATwoCityCareerTakesPeopleOnAndPaysForThemAtTheDestinationWhoseTableEndsIt) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRoute("Karangsegara", "Sekarwangi"));
    ASSERT_TRUE(InterfaceProbe::Press("Ready"));
    std::vector<CareerStatistics> table;
    int fuelPaid = 0;
    EventManager::AddListener<UIEvent::ShowCareerCompletePopupUI>(
        ListenerIdentity::Of(this), [&table](const UIEvent::ShowCareerCompletePopupUI& e) {
            for (const auto& row : e.careerStatistics) table.push_back(*row);
        });
    EventManager::AddListener<GameplayEvent::PayFuel>(
        ListenerIdentity::Of(this), [&fuelPaid](const GameplayEvent::PayFuel& e) { fuelPaid += e.TotalPaid; });
    std::ostringstream log;
    BusDriver driver(Keys(), log);
    RouteDrive drive(driver, log);
    CareerDriveSteps career(driver, log, false);
    GameController* gc = GameController::Instance();
    const int cashBefore = gc->player->cash;
    // The drive goes on past the arrival: the table is confirmed once the bus stands.
    for (int frame = 0; frame < 60 * 60 * 8 && !career.passengers().CareerCompleted(); ++frame) {
        Step();
        drive.Step();
        career.Step();
        driver.Step(kDt);
    }
    EventManager::RemoveListener<UIEvent::ShowCareerCompletePopupUI>(ListenerIdentity::Of(this));
    EventManager::RemoveListener<GameplayEvent::PayFuel>(ListenerIdentity::Of(this));
    ASSERT_TRUE(career.passengers().CareerCompleted()) << log.str();
    const std::string text = log.str();
    EXPECT_NE(text.find("boarded at Karangsegara"), std::string::npos) << text;
    EXPECT_NE(text.find("boarded by the road"), std::string::npos) << "the road's people are picked up too\n" << text;
    const int boarded = career.passengers().Boarded();
    // The leg's people are spread over its two boarding tracks (the city and the road).
    const int leg = gc->database->GetPassengerRoute("Karangsegara", "Sekarwangi");
    EXPECT_GT(boarded, leg / 2) << text;
    EXPECT_LE(boarded, leg + 1) << text;
    EXPECT_EQ(career.passengers().Dropped(), boarded);
    EXPECT_EQ(career.passengers().IncomePopups(), 1);
    const std::vector<std::string> trip = gc->database->worldMap.shortest_path("Karangsegara", "Sekarwangi");
    const int fare = gc->database->GetAccumulatedFare(trip, static_cast<int>(trip.size()) - 1);
    ASSERT_GT(fare, 0);
    ASSERT_EQ(table.size(), 1u) << "one row per city after the source";
    EXPECT_EQ(table[0].destinationCity, "Sekarwangi");
    EXPECT_EQ(table[0].totalPassenger, boarded);
    EXPECT_EQ(table[0].totalIncome, boarded * fare);
    EXPECT_EQ(gc->player->cash, cashBefore + boarded * fare - fuelPaid);

    // The confirmed table ends the route: back in the menu, with no career left to continue.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == content::kMainScene; }, 900));
    ASSERT_TRUE(StepUntil(
        [] { return InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading(); }, 900));
    Step(2);
    ASSERT_TRUE(OpenRouteSelection());
    Step(5);
    EXPECT_FALSE(InterfaceProbe::IsOpen("popup")) << "a completed career is not offered again";
}

}  // namespace
