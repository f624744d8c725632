/*
 * Checks the bus's fuel from the first filling to the empty tank. A level is chosen when the bus
 * is made, from the saved career or a first filling; a running engine then takes fuel in
 * half-second steps by the distance driven. When the level counts as empty, fuel use stops, the
 * game is paused and a popup offers ways to refill or leave. The tests read these popups from the
 * rig's event listeners and run the actions themselves, in place of a player. A test that makes
 * several buses destroys the old one first, since the rig keeps a single bus pointer.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/storage/StoredSettings.hpp"
#include "game/bus/BusRig.hpp"

namespace {

using busgame::test::BusRig;

class MachineControllerFuelTest : public BusRig {
protected:
    /// A bus driving with its engine on and fuel use running; the body keeps the given velocity.
    void Drive(engine::Vector3 velocity) {
        // The velocity comes last, so the bus stands during the start sequence and uses no fuel
        // before the measurement. A failed assertion leaves only this helper, not the calling
        // test, which then goes on with the body's velocity not set.
        MakeBus();
        Step();
        StartEngine();
        ASSERT_TRUE(machine->fuelCalculation);
        body->SetVelocity(velocity);
    }

    // Fuel used is positive. It goes down in steps of 0.5 s, so the result depends on how many
    // steps fall inside the window.
    float UsedOver(float seconds) {
        const float before = machine->FuelLevel();
        StepSeconds(seconds);
        return before - machine->FuelLevel();
    }

    // Falls back to the key itself, so that expected texts can also be built for keys without a
    // translation.
    std::string Text(const std::string& key) { return controller->GetLanguage(key).value_or(key); }
};

/// A mode that gives the emergency refill for free.
class FreeMode : public GameMode {
public:
    bool IsPayFuelExchange() override { return false; }
};

TEST_F(MachineControllerFuelTest, NewCareerGetsTheFirstFillingAndAContinuedOneItsSavedFuel) {
    MakeBus();
    // Read without running a frame, so the level has to be set while the bus wakes and not when it
    // starts.
    EXPECT_EQ(machine->FuelLevel(), 67.0f);
    EXPECT_TRUE(machine->defaultFuelIsSet);
    EXPECT_TRUE(log.Contains("Setelah direset, bensin sekarang jadi:67"));
    EXPECT_TRUE(log.Contains("career-empty fuel: 67"));
    engine::DestroyImmediate(bus);

    engine::StoredSettings::SetFloat("cFuelSecure", 12.5f);
    // The stored value reaches the bus by way of the career mode, so the mode has to load it
    // before the bus is made.
    GameMode::CAREER_MODE->LoadGameplayState();
    MakeBus();
    EXPECT_EQ(machine->FuelLevel(), 12.5f);
    EXPECT_TRUE(log.Contains("career-pref fuel: 12.5"));
    engine::DestroyImmediate(bus);

    controller->gameMode = nullptr;
    MakeBus();
    EXPECT_EQ(machine->FuelLevel(), 0.0f);
    EXPECT_FALSE(machine->defaultFuelIsSet);
    // Switched on by hand with an empty tank, which in the career would bring up the popup.
    machine->fuelCalculation = true;
    Step(3);
    EXPECT_TRUE(popups.empty()) << "outside the career the tank never runs out";
}

TEST_F(MachineControllerFuelTest, ASavedFuelThatIsNoLevelGivesTheFirstFillingAndTooMuchIsCapped) {
    // The store functions write to the same key. A level of 0 is a valid save and stays 0, unlike
    // the unusable values, which give 67; 5000 is cut to the capacity of 200. NaN needs its own
    // row because every ordered comparison with it is false.
    const struct {
        const char* name;
        void (*store)();
        float level;
    } cases[] = {
        {"NaN", [] { engine::StoredSettings::SetFloat("cFuelSecure", std::numeric_limits<float>::quiet_NaN()); }, 67.0f},
        {"infinite", [] { engine::StoredSettings::SetFloat("cFuelSecure", std::numeric_limits<float>::infinity()); }, 67.0f},
        {"negative", [] { engine::StoredSettings::SetFloat("cFuelSecure", -5.0f); }, 67.0f},
        {"text", [] { engine::StoredSettings::SetString("cFuelSecure", "full"); }, 67.0f},
        {"above the capacity", [] { engine::StoredSettings::SetFloat("cFuelSecure", 5000.0f); }, 200.0f},
        {"empty tank", [] { engine::StoredSettings::SetFloat("cFuelSecure", 0.0f); }, 0.0f},
    };
    for (const auto& c : cases) {
        c.store();
        GameMode::CAREER_MODE->LoadGameplayState();
        MakeBus();
        EXPECT_EQ(machine->FuelLevel(), c.level) << c.name;
        EXPECT_TRUE(machine->defaultFuelIsSet) << c.name;
        engine::DestroyImmediate(bus);
        GameMode::CAREER_MODE->ResetState();
    }
}

TEST_F(MachineControllerFuelTest, FuelIsUsedPerMetreForwardAndBackwards) {
    // 2 m a litre, 10 m/s: 5 litres a second, taken in steps of 0.5 s.
    for (float direction : {1.0f, -1.0f}) {
        SCOPED_TRACE(direction);
        if (bus != nullptr) {
            engine::DestroyImmediate(bus);
        }
        Drive({0.0f, 0.0f, 10.0f * direction});
        // At 2.5 litres a step, 2 s normally hold four steps. The tolerance is just over one step,
        // for a step falling on either side of the window's edge.
        EXPECT_NEAR(UsedOver(2.0f), 10.0f, 2.6f);
    }
    body->SetVelocity(engine::Vector3::zero());
    // Longer than one step, so that distance covered before the stop is taken off before the
    // measurement begins.
    StepSeconds(0.6f);
    EXPECT_NEAR(UsedOver(2.0f), 0.0f, 1e-4f) << "standing still uses nothing";
}

TEST_F(MachineControllerFuelTest, NoFuelIsUsedWhilePausedOrWithTheEngineOff) {
    Drive({0.0f, 0.0f, 10.0f});
    controller->SetGameState(GameState::ON_PAUSED);
    StepSeconds(0.6f);
    EXPECT_EQ(UsedOver(2.0f), 0.0f);
    controller->SetGameState(GameState::ON_GOING);
    pause->pause = false;
    Step(2);
    // Given again after the pause, so that the check does not depend on what pausing did to the
    // body's motion.
    body->SetVelocity({0.0f, 0.0f, 10.0f});
    EXPECT_GT(UsedOver(1.0f), 0.0f);

    Press(engine::KeyCode::O);
    EXPECT_FALSE(machine->fuelCalculation);
    StepSeconds(0.6f);
    EXPECT_EQ(UsedOver(2.0f), 0.0f);
}

TEST_F(MachineControllerFuelTest, RestartedUsageDoesNotRunTwice) {
    Drive({0.0f, 0.0f, 10.0f});
    // The engine start has already begun the usage, so these are a second and a third start. Were
    // they to add up, 2 s would take about 30 litres, not 10.
    machine->StartFuelCalculation();
    machine->StartFuelCalculation();
    EXPECT_NEAR(UsedOver(2.0f), 10.0f, 2.6f);
}

TEST_F(MachineControllerFuelTest, RunsOutWhenTheFuelRoundsToZero) {
    struct Row {
        float fuel;
        bool runsOut;
    };
    // Rounded to one decimal, 0.06 is 0.1 and the bus goes on, while 0.05 has to come out as 0.0
    // and counts as empty. A level below zero counts as empty too, although -3 does not round to
    // zero.
    const Row rows[] = {{0.06f, false}, {0.05f, true}, {0.0f, true}, {-3.0f, true}, {0.15f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fuel);
        if (bus != nullptr) {
            engine::DestroyImmediate(bus);
        }
        popups.clear();
        // A row that ran out leaves the game paused, and the next bus has to start from a running
        // game.
        controller->SetGameState(GameState::ON_GOING);
        Drive(engine::Vector3::zero());
        machine->SetFuel(row.fuel);
        Step(3);
        // Three frames have passed with an empty tank, yet the popup may come only once.
        EXPECT_EQ(popups.size(), row.runsOut ? 1u : 0u);
        EXPECT_EQ(machine->fuelCalculation, !row.runsOut);
        EXPECT_EQ(controller->GetGameState() == GameState::ON_PAUSED, row.runsOut);
    }
}

TEST_F(MachineControllerFuelTest, RunOutPopupOffersAdvertisementMoneyAndExit) {
    controller->LoadLanguage("English");
    Drive(engine::Vector3::zero());
    machine->SetFuel(0.0f);
    Step();
    ASSERT_EQ(popups.size(), 1u);
    const PopupParam& popup = *popups[0];
    EXPECT_EQ(popup.mode, PopupMode::Notification);
    ASSERT_EQ(popup.actions.size(), 3u);
    EXPECT_EQ(popup.actions[0].Message, Text("popup_paymentalt_ad"));
    EXPECT_FLOAT_EQ(popup.actions[0].color.g, 188.0f / 255.0f);
    ASSERT_TRUE(popup.actions[0].image.has_value());
    EXPECT_EQ(popup.actions[0].image->spriteName, "icon_play");
    EXPECT_EQ(popup.actions[1].Message, Text("popup_paymentalt_money") + "\n(Rp 1005)");
    EXPECT_EQ(popup.actions[2].Message, Text("popup_exit"));
    for (const PopupAction& action : popup.actions) {
        EXPECT_FALSE(action.IsStayOnCurrentGameState);
    }

    int gameOvers = 0;
    // The counter's address serves as the listener's identity. The listener is removed straight
    // after the action, because it refers to a local variable, so the event has to be raised
    // within the action's call.
    EventManager::AddListener<GameplayEvent::GameOver>(ListenerIdentity::Of(&gameOvers),
                                                       [&gameOvers](const GameplayEvent::GameOver&) { ++gameOvers; });
    popup.actions[2].Action();
    EventManager::RemoveListener<GameplayEvent::GameOver>(ListenerIdentity::Of(&gameOvers));
    EXPECT_EQ(gameOvers, 1);
}

TEST_F(MachineControllerFuelTest, MoneyChoiceRefillsAThirdAndTakesThePriceEvenIntoDebt) {
    player->cash = 500;
    Drive(engine::Vector3::zero());
    machine->SetFuel(0.0f);
    Step();
    ASSERT_EQ(popups.size(), 1u);
    loadings.clear();
    controller->SetGameState(GameState::ON_GOING);  // the popup steps the state back before the action
    popups[0]->actions[1].Action();
    // A third of the capacity of 200. The price of 1005 is taken from 500, which leaves -505: too
    // little cash does not block the refill.
    EXPECT_NEAR(machine->FuelLevel(), 66.6667f, 1e-3f);
    EXPECT_EQ(player->cash, -505);
    EXPECT_EQ(engine::StoredSettings::GetInt("cash", 0), -505) << "the money paid is stored with the fuel";
    EXPECT_NEAR(engine::StoredSettings::GetFloat("cFuelSecure", 0.0f), 66.6667f, 1e-3f);
    EXPECT_EQ(loadings, std::vector<bool>{false});
    EXPECT_TRUE(machine->fuelCalculation);
    body->SetVelocity({0.0f, 0.0f, 10.0f});
    EXPECT_GT(UsedOver(1.0f), 0.0f) << "usage runs again";
}

TEST_F(MachineControllerFuelTest, AdvertisementChoiceConfirmsThenRefills) {
    Drive(engine::Vector3::zero());
    machine->SetFuel(0.0f);
    Step();
    ASSERT_EQ(popups.size(), 1u);
    loadings.clear();
    const int cash = player->cash;
    // This adds a second popup to the vector while the first one's action is still running. The
    // vector holds shared pointers, so the first popup stays where it is when the vector grows.
    popups[0]->actions[0].Action();
    // Loading is shown and hidden again within the call, whereas the money choice only reports the
    // hiding.
    EXPECT_EQ(loadings, (std::vector<bool>{true, false}));
    ASSERT_EQ(popups.size(), 2u);
    ASSERT_EQ(popups[1]->actions.size(), 1u);
    EXPECT_EQ(machine->FuelLevel(), 0.0f) << "nothing until the confirmation";

    popups[1]->actions[0].Action();
    EXPECT_NEAR(machine->FuelLevel(), 66.6667f, 1e-3f);
    EXPECT_TRUE(machine->fuelCalculation);
    EXPECT_EQ(player->cash, cash);
}

TEST_F(MachineControllerFuelTest, WithoutTheCareerNoAdvertisementChoiceAndAFreeRefill) {
    FreeMode freeMode;
    Drive(engine::Vector3::zero());
    // Set after the bus was made and started under the career, so only the popup sees this mode.
    // Without the advertisement the money choice moves up from index 1 to index 0.
    controller->gameMode = &freeMode;
    machine->SetFuel(0.0f);
    Step();
    ASSERT_EQ(popups.size(), 1u);
    ASSERT_EQ(popups[0]->actions.size(), 2u);
    EXPECT_EQ(popups[0]->actions[0].Message,
              Text("popup_paymentalt_money") + "\n(" + Text("popup_paymentalt_free") + ")");
    const int cash = player->cash;
    popups[0]->actions[0].Action();
    EXPECT_EQ(player->cash, cash);
    // The free mode is a local object, while the controller lives on after the test body; it must
    // not keep a pointer to it.
    controller->gameMode = GameMode::CAREER_MODE;
}

TEST_F(MachineControllerFuelTest, FuelRequestIsHonouredOnTheNextFrame) {
    MakeBus();
    Step();
    machine->DesiredFuel = 30.0f;
    machine->DoSetFuel = true;
    Step();
    EXPECT_EQ(machine->FuelLevel(), 30.0f);
    // The request clears itself once it is carried out, so the same level is not set again on
    // later frames.
    EXPECT_FALSE(machine->DoSetFuel);
}

}  // namespace
