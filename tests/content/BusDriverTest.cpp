// End to end: the runner's driver takes the spawned bus along the sample road through the input
// layer only, as `busgame play` does.
#include "content/BusDriver.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "content/InterfaceProbe.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleState.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/route/GameState.hpp"
#include "MenuSceneFixture.hpp"

namespace {

class BusDriverTest : public MenuSceneFixture {
protected:
    /// From the main menu through "Career" and "Ready" to the spawned bus, as a player would.
    MachineController* StartRoute() {
        if (!ReachMainMenu() || !OpenRouteSelection() || !PickRouteAndPressReady()) return nullptr;
        if (!StepUntil([] { return static_cast<bool>(GameController::Instance()->playerBus); }, 600)) return nullptr;
        return GameController::Instance()->playerBus->GetComponent<MachineController>();
    }

    /// Steps the engine and the driver together, as the runner does.
    void Drive(BusDriver& driver, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            Step();
            driver.Step(kDt);
            const float speed =
                GameController::Instance()->playerBus->GetComponent<MachineController>()->vController->speed();
            topSpeed = std::max(topSpeed, speed);
            lowestSpeed = std::min(lowestSpeed, speed);
        }
    }

    std::ostringstream out;
    // Both extremes start at 0 and are kept over all Drive calls of a test. A negative lowestSpeed
    // therefore means the bus really moved backwards at some time.
    float topSpeed = 0.0f;
    float lowestSpeed = 0.0f;
};

TEST_F(BusDriverTest, StartsTheEngineDrivesFreezesAndStopsThroughTheInputLayer) {
    MachineController* machine = StartRoute();
    ASSERT_NE(machine, nullptr);
    BusDriver driver(Keys(), out);
    // The pause from second 4 to about second 5 falls well inside the 16 seconds, which leaves
    // time to reach the speed asked for below.
    driver.pauseAt = 4.0f;
    driver.pauseFor = 1.0f;
    Drive(driver, 16.0f);
    // Compares pointers, so the bus must be in this very state object.
    EXPECT_EQ(machine->engineState(), static_cast<VehicleState*>(VehicleState::ENGINE_ON));
    EXPECT_GT(topSpeed, 8.0f) << out.str();
    const std::string log = out.str();
    EXPECT_NE(log.find("drive: P pressed, the bus freezes"), std::string::npos);
    EXPECT_NE(log.find("body frozen"), std::string::npos) << "a status line seen while frozen";
    EXPECT_NE(log.find("drive: Resume pressed, the bus resumes"), std::string::npos) << "the pause menu resumes";

    // Only asks for the stop; the driver carries it out during the steps that follow, so the
    // checks need the second Drive.
    driver.BrakeToStop();
    Drive(driver, 10.0f);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(machine->isParkingBrakeOn());
    EXPECT_FALSE(machine->isEngineOn()) << "the engine key switched the engine off at the end";
    EXPECT_LT(std::fabs(machine->vController->speed()), 0.3f);
}

TEST_F(BusDriverTest, BacksTheBusUpInReverseGearWithTheAcceleratorAndDrivesOnForward) {
    MachineController* machine = StartRoute();
    ASSERT_NE(machine, nullptr);
    BusDriver driver(Keys(), out);
    // Lies beyond the 18 seconds driven here, so no pause disturbs the backing up.
    driver.pauseAt = 60.0f;
    driver.backUpAt = 2.0f;
    Drive(driver, 6.0f);
    ASSERT_EQ(driver.phase(), BusDriver::Phase::BackingUp) << out.str();
    // Taken while the bus is still backing up. Ending beyond this point shows that it later went
    // forward again, not just that it stopped reversing.
    const float zBefore = machine->transform().position().z;

    Drive(driver, 12.0f);
    ASSERT_TRUE(driver.backedUp().has_value()) << out.str();
    EXPECT_GE(*driver.backedUp(), 3.0f);
    EXPECT_LT(lowestSpeed, -0.5f) << "the bus rolled backwards";
    const std::string log = out.str();
    EXPECT_NE(log.find("gear reverse"), std::string::npos) << "a status line seen in reverse gear";
    EXPECT_NE(log.find("drive: backed up "), std::string::npos);
    EXPECT_TRUE(machine->gearStateForward);
    EXPECT_EQ(driver.phase(), BusDriver::Phase::Driving);
    EXPECT_GT(machine->transform().position().z, zBefore) << "forward again along the road";
}

TEST_F(BusDriverTest, ABusDrivingIntoAStopsPickupAreaIsHeldThereAndDoesNotRollOnIntoTheRoad) {
    MachineController* machine = StartRoute();
    ASSERT_NE(machine, nullptr);
    BusDriver driver(Keys(), out);
    driver.backUpAt = -1.0f;
    // Far beyond the 12.8 seconds driven, so a bus found standing was not stopped by the driver's
    // pause.
    driver.pauseAt = 1000.0f;
    Drive(driver, 10.0f);
    // The bus must be moving well before the event, or standing still afterwards would prove
    // nothing.
    ASSERT_GT(machine->vController->speed(), 6.0f) << out.str();
    // The stop takes the wheel while the screen fades out, then puts the bus in its bay.
    const engine::Vector3 entered = machine->transform().position();
    // A bare object at the bus's own position serves as the bay, and the event is raised directly,
    // so the test needs no real stop on the road.
    engine::GameObject* bay = engine::GameObject::Create("PickupPoint");
    bay->transform().SetPosition(entered);
    EventManager::TriggerEvent(GameplayEvent::PickupArea(bay));
    Drive(driver, 2.8f);
    const engine::Vector3 held = machine->transform().position();
    // Measures along the ground only; a change in height does not count as rolling.
    const float rolled = std::hypot(held.x - entered.x, held.z - entered.z);
    EXPECT_LT(rolled, 12.0f) << "the held bus rolled on";
    EXPECT_LT(std::fabs(machine->vController->speed()), 0.5f) << "the held bus is still moving";
}

TEST_F(BusDriverTest, AnAlmostEmptyTankRunsDryAndOffersTheThreeChoices) {
    ASSERT_NE(StartRoute(), nullptr);
    BusDriver driver(Keys(), out);
    // So little fuel that the tank runs dry within the 14 seconds driven.
    driver.SetStartFuel(0.05f);
    Drive(driver, 14.0f);
    ASSERT_TRUE(InterfaceProbe::IsOpen("popup")) << out.str();
    const InterfaceProbe::Section popup = InterfaceProbe::Find("popup");
    // Compares the whole list, so a missing, extra or reordered line or button fails too.
    EXPECT_EQ(popup.lines, (std::vector<std::string>{"Out of Fuel", "Your tank is empty. How do you want to refuel?",
                                                     "[Watch an Ad]", "[Pay\n(Rp 1005)]", "[Exit]"}));
    // The game has to be paused while the player chooses.
    EXPECT_EQ(GameController::Instance()->GetGameState(), GameState::ON_PAUSED);
}

}  // namespace
