// The in-drive interface: payments by game mode, the dashboard panel, settings, the pause menu and the crane.
#include "game/route/UIController.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DriveUiFixture.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/PopupParam.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameState.hpp"
#include "game/route/RestorePoint.hpp"

namespace {

/// A game mode that charges nothing.
class FreeMode final : public GameMode {
public:
    bool IsPayToll() override { return false; }
    bool IsPayBuyFuel() override { return false; }
    bool IsPayCrane() override { return false; }
};

// Collects the parameter of each popup event, so tests can read a popup's text and buttons and
// call its actions directly. The game mode starts as career, which charges for everything tested
// here; a test that needs free services puts freeMode in its place.
class UIControllerTest : public DriveUiFixture {
protected:
    UIControllerTest() {
        EventManager::AddListener<UIEvent::ShowPopup>(
            ListenerIdentity::Of(this), [this](const UIEvent::ShowPopup& e) { popups.push_back(e.parameter); });
        gc->gameMode = GameMode::CAREER_MODE;
    }
    ~UIControllerTest() override { EventManager::RemoveListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this)); }

    // The interface is built before the state changes, so it is present when driving begins, and
    // the step then gives it a frame in that state. Tests that look at live values or keys start
    // here.
    void StartDriving() {
        BuildInterface();
        gc->SetGameState(GameState::ON_GOING);
        Step();
    }
    void Tap(engine::KeyCode key) {
        Keys().Tap(key);
        Step(2);
    }
    /// A restore point on a slope at (30, 2, 40), heading 90 degrees.
    void TiltRestorePoint() {
        engine::Transform* point = route->restorePoint->Get();
        point->SetPosition({30.0f, 2.0f, 40.0f});
        // Heading 90 is what the crane has to keep, pitch 12 and roll -8 what it has to drop.
        // ExpectBusOnRestorePoint checks both sides of this.
        point->SetEulerAngles({12.0f, 90.0f, -8.0f});
    }
    void ExpectBusOnRestorePoint() {
        const engine::Vector3 at = bus->transform().position();
        EXPECT_NEAR(at.x, 30.0f, 1e-3f);
        // Set down 0.05 above the point, with gravity back on: it has begun to fall since.
        EXPECT_NEAR(at.y, 2.04f, 0.015f) << "set down just above the point";
        EXPECT_NEAR(at.z, 40.0f, 1e-3f);
        // The up vector has y = 1 only without pitch and roll, whatever the heading, so the
        // heading needs its own check below.
        const engine::Vector3 up = bus->transform().up();
        EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "upright although the point is tilted";
        EXPECT_NEAR(bus->transform().eulerAngles().y, 90.0f, 1e-2f);
        EXPECT_TRUE(bus->useGravity());
    }

    std::vector<std::shared_ptr<PopupParam>> popups;
    // Tests hand the address of this object to the game controller, so it belongs to the fixture
    // and outlives the test body.
    FreeMode freeMode;
};

TEST_F(UIControllerTest, TollAndFuelPaymentsAreTakenOnlyWhenTheModeChargesThem) {
    StartDriving();
    struct Case {
        GameMode* mode;
        int cashAfter;
    };
    // In career mode both payments are taken: 1000 - 1400 - 250 = -650. In the free mode the same
    // two events leave 1000.
    for (const Case& c : {Case{GameMode::CAREER_MODE, 1000 - 1400 - 250}, Case{&freeMode, 1000}}) {
        gc->gameMode = c.mode;
        // The cash is set anew in each round, otherwise the second would start from the first
        // one's -650.
        gc->player->cash = 1000;
        EventManager::TriggerEvent(GameplayEvent::TollPaid("player", 1400, "T-01"));
        EventManager::TriggerEvent(GameplayEvent::PayFuel(250));
        EXPECT_EQ(gc->player->cash, c.cashAfter) << "a payment may take the cash below zero";
    }
}

TEST_F(UIControllerTest, ThePanelShowsTheBusAndPlayerValuesAndRewritesOnlyChanges) {
    StartDriving();
    // The first values equal the remembered zeros: only the speed is written.
    UpperRight top;
    BuildPlacement(top, "Fresh");
    top.DisplayInfo(0, 0, 0.0f, 12.5f, 0.0f);
    EXPECT_EQ(top.passengerText->text(), "-");
    EXPECT_EQ(top.cashText->text(), "-");
    EXPECT_EQ(top.fuelText->text(), "-");
    // A half goes to the even neighbour: 12.5 is shown as 12, while 13.5 and 99.5 below become 14
    // and 100.
    EXPECT_EQ(top.speedText->text(), "12");
    // A limit of 0 shows the passenger count alone, a positive one adds it after a slash. Cash has
    // dots between thousands, and 900 is padded with two spaces to a width of five. Negative
    // counts are shown as they are.
    const struct {
        int passengers, limit;
        float cash, speed, fuel;
        const char *passengerText, *cashText, *speedText, *fuelText;
    } cases[] = {{3, 0, 20000.0f, 13.5f, 67.0f, "3", "20.000", "14", "67"},
                 {3, 40, 900.0f, 0.4f, 12.0f, "3/40", "  900", "0", "12"},
                 {-2, 40, 1234567.0f, 99.5f, 0.0f, "-2/40", "1.234.567", "100", "0"}};
    // The rows run in order on one panel, so each is compared with the values of the row before.
    // Fuel 0 in the last row is therefore written as "0", since it follows 12, although the same 0
    // left the fresh panel at "-".
    for (const auto& c : cases) {
        top.DisplayInfo(c.passengers, c.limit, c.cash, c.speed, c.fuel);
        EXPECT_EQ(top.passengerText->text(), c.passengerText);
        EXPECT_EQ(top.cashText->text(), c.cashText);
        EXPECT_EQ(top.speedText->text(), c.speedText);
        EXPECT_EQ(top.fuelText->text(), c.fuelText);
    }

    // Driving fills the active placement from the player every frame.
    gc->player->cash = 1500000;
    Step();
    EXPECT_EQ(ui->mapOnTop.cashText->text(), "1.500.000");
    EXPECT_EQ(ui->mapOnTop.speedText->text(), "0");
    gc->player->cash = 1480000;
    Step();
    EXPECT_EQ(ui->mapOnTop.cashText->text(), "1.480.000");
    EXPECT_EQ(ui->mapAttached.cashText->text(), "-") << "the placement switched away is left alone";
}

TEST_F(UIControllerTest, TheDriverViewMovesThePanelToTheAttachedPlacementAndBack) {
    StartDriving();
    ASSERT_EQ(ui->minimapPlacement(), &ui->mapOnTop);
    EXPECT_TRUE(ui->mapOnTop.panelInfoObject->activeSelf());
    EXPECT_FALSE(ui->mapAttached.panelInfoObject->activeSelf());
    // No step follows the event, so the switch has to be complete when TriggerEvent returns.
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(VehicleCameraMode::DriverView));
    EXPECT_EQ(ui->minimapPlacement(), &ui->mapAttached);
    EXPECT_FALSE(ui->mapOnTop.panelInfoObject->activeSelf());
    EXPECT_TRUE(ui->mapAttached.panelInfoObject->activeSelf());
    EventManager::TriggerEvent(GameplayEvent::VehicleCameraChanged(VehicleCameraMode::MouseOrbit));
    EXPECT_EQ(ui->minimapPlacement(), &ui->mapOnTop);
}

TEST_F(UIControllerTest, SteeringOnTheRightMirrorsTheControlsOnceAndBackWhenSwitched) {
    gc->player->settings->steerLeft = false;
    BuildInterface(false);
    engine::GameObject* region = hud->dynamicController->children().front().get();
    // The position is set before the step because that step applies the setting and mirrors it: x
    // goes from -300 to 300.
    region->transform().SetLocalPosition({-300.0f, 10.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(region->transform().localPosition().x, 300.0f);
    // Mirroring negates x, so doing it on every call would bring the region back to -300 here.
    // Only a change of the setting may flip the layout.
    ui->ApplyPlayerSettings();
    EXPECT_FLOAT_EQ(region->transform().localPosition().x, 300.0f) << "the same setting leaves the layout";
    gc->player->settings->steerLeft = true;
    ui->ApplyPlayerSettings();
    EXPECT_FLOAT_EQ(region->transform().localPosition().x, -300.0f);

    const std::pair<int, float> tilts[] = {{50, 45.0f}, {0, 70.0f}, {100, 20.0f}, {51, 40.0f}, {1000, 10.0f}};
    for (const auto& [sensitivity, range] : tilts) {
        gc->player->settings->steerSensitivity = sensitivity;
        ui->ApplyPlayerSettings();
        EXPECT_FLOAT_EQ(ui->_inputRig->rig.tilt().analogRange.x, range) << sensitivity;
    }
}

TEST_F(UIControllerTest, ThePauseKeyOpensThePauseMenuWhichResumesIntoTheGoingState) {
    StartDriving();
    Tap(engine::KeyCode::P);
    ASSERT_TRUE(ui->pauseMenu->activeSelf());
    EXPECT_EQ(gc->GetGameState(), GameState::ON_PAUSED);
    Tap(engine::KeyCode::F5);
    EXPECT_TRUE(popups.empty()) << "F5 is dead while paused";

    ASSERT_TRUE(rest->closeButton->Click());
    EXPECT_FALSE(ui->pauseMenu->activeSelf());
    EXPECT_EQ(gc->GetGameState(), GameState::ON_GOING);
    // Neither the pause nor a second ON_GOING is in the history: resuming leaves it as if the
    // pause had not happened.
    EXPECT_EQ(GameState::History(),
              (std::vector<GameState*>{GameState::NOT_STARTED, GameState::ON_GOING}));
    Tap(engine::KeyCode::F5);
    ASSERT_EQ(popups.size(), 1u) << "F5 while driving offers the crane";
    EXPECT_EQ(popups[0]->actions.size(), 2u) << "pay and advertisement";
}

TEST_F(UIControllerTest, TheCraneLiftsTheBusForItsPriceAndRefusesWithoutEnoughMoney) {
    StartDriving();
    TiltRestorePoint();
    // One below the price of 20000, so this is the largest amount that must still be refused.
    gc->player->cash = 19999;
    ui->ServicingVehicle();
    // The frames pass after the refusal too, so that a lift carried out later than the call would
    // show in the checks below.
    Step(2);
    EXPECT_EQ(gc->player->cash, 19999) << "refused: the cash is unchanged";
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->message, "You do not have enough money for the crane service.");
    EXPECT_EQ(gc->GetGameState(), GameState::ON_GOING);
    EXPECT_FALSE(ui->craneLoader->activeSelf());
    EXPECT_NEAR(bus->transform().position().z, kAway.z, 1e-3f) << "the bus stays where it was";

    // Exactly the price is enough and leaves 0.
    gc->player->cash = 20000;
    ui->ServicingVehicle();
    Step(2);
    EXPECT_EQ(gc->player->cash, 0);
    // The default of -1 tells a stored 0 from a key that was not written at all.
    EXPECT_EQ(engine::StoredSettings::GetInt("cash", -1), 0) << "the money paid is stored at once";
    ExpectBusOnRestorePoint();
    EXPECT_FALSE(ui->_doReset);
}

TEST_F(UIControllerTest, TheCraneAfterAnAdvertisementOrInAFreeModeCostsNothing) {
    StartDriving();
    TiltRestorePoint();
    // Far below the price, so a lift in this test can't have gone through the paid path.
    gc->player->cash = 100;
    ui->OnVideoRewarded();
    Step(2);
    EXPECT_EQ(gc->player->cash, 100);
    ExpectBusOnRestorePoint();

    // The bus has to leave the point before the next part; otherwise it would pass the position
    // check without having been lifted again.
    bus->transform().SetPosition(kAway);
    gc->gameMode = &freeMode;
    ui->ServicingVehicle();
    Step(2);
    EXPECT_EQ(gc->player->cash, 100);
    ExpectBusOnRestorePoint();

    bus->transform().SetPosition(kAway);
    // The toggle changes without calling its listeners, so the interface has to read its value
    // when the service is requested. The free mode is still set, which rules out money as the
    // reason that nothing happens.
    ui->serviceMenu->GetComponent<ServiceMenuContainer>()->craneToggle->SetIsOnWithoutNotify(false);
    ui->ServicingVehicle();
    Step(2);
    EXPECT_NEAR(bus->transform().position().z, kAway.z, 1e-3f) << "with the crane switched off nothing happens";
}

TEST_F(UIControllerTest, GameOverOffersOnlyLeavingTheRoute) {
    StartDriving();
    ui->menuSceneName = "TestMain";
    EventManager::TriggerEvent(GameplayEvent::GameOver({}, {}));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->mode, PopupMode::Notification);
    EXPECT_EQ(popups[0]->title, "Game Over");
    ASSERT_EQ(popups[0]->actions.size(), 1u);
    EXPECT_EQ(popups[0]->actions[0].Message, "OK");
    popups[0]->actions[0].Action();
    // The scene change may take several frames, so the test waits for both results: the menu scene
    // is active and the controller no longer holds the interface.
    ASSERT_TRUE(StepUntil([] { return engine::SceneManager::GetActiveScene().name() == "TestMain" &&
                                      !GameController::Instance()->uiController; }));
}

}  // namespace
