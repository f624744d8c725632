// A whole career route through a toll gate and a gas station, driven and paid as the runner does it.
#include "content/CareerDriveSteps.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "content/BusDriver.hpp"
#include "content/RouteDrive.hpp"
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

}  // namespace
