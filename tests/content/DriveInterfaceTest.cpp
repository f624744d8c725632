// End to end: the driving interface of a whole route as the runner plays it: the panel, the signs,
// the pause menu, the crane paid with money and with an advertisement, leaving the route, a second route.
#include "content/DriveInterfaceSteps.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "content/InterfaceProbe.hpp"
#include "content/templates/DriveInterface.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchInputRig.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/render/Renderer.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/bus/ZORVEKVehicleVisualEffects.hpp"
#include "game/core/GameController.hpp"
#include "game/core/GameSettings.hpp"
#include "game/core/Player.hpp"
#include "game/core/SettingsMenu.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/route/GameState.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/RestorePoint.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/SignPostController.hpp"
#include "game/traffic/TrafficController.hpp"
#include "game/route/SignPostText.hpp"
#include "game/route/UIController.hpp"
#include "MenuSceneFixture.hpp"

namespace {

GameController* Gc() { return GameController::Instance(); }
// The interface goes with the gameplay scene, so this is null once a route has been left. Fetch it
// again on each route instead of keeping the pointer from the one before.
UIController* Ui() { return Gc()->uiController.get(); }

// Each test first calls ReachMainMenu() and then DriveOnto(), which ends with the bus standing on
// the first track. The void helpers use ASSERT macros, and a failed one leaves just that helper,
// not the test that called it.
class DriveInterfaceTest : public MenuSceneFixture {
protected:
    /// From the main menu through the route selection to the arrival on the first track.
    bool DriveOnto() {
        // A saved career makes the route selection open with its continue popup; without one a
        // route has to be picked by hand. Both branches of the condition yield true on failure, so
        // a press that finds no button ends the drive here instead of running into the long wait
        // below.
        if (!OpenRouteSelection()) return false;
        if (InterfaceProbe::IsOpen("popup") ? !InterfaceProbe::Press("Continue") : !PickRouteAndPressReady()) return false;
        // The scene controller does not exist while the gameplay scene is still loading, hence the
        // null check before it is asked about the arrival. The wait gives up after 900 steps and
        // returns false.
        return StepUntil([] { return Gc()->sceneController && Gc()->sceneController->StartDetectPos(); }, 900);
    }
    // The two steps let the game handle the key before the caller looks at the result.
    void TapKey(engine::KeyCode key) {
        Keys().Tap(key);
        Step(2);
    }
    /// The button of the open popup whose label contains `part`.
    static std::string PopupButton(const std::string& part) {
        // The probe writes a button as its label in square brackets, so plain text lines of the
        // popup are skipped. Cutting the first and last character gives the label to press:
        // "[Watch an Ad]" has 13 characters and yields the 11 of "Watch an Ad". The search takes a
        // part of the label, but the whole label is returned because that is what the caller
        // presses.
        for (const std::string& line : InterfaceProbe::Find("popup").lines) {
            if (line.front() == '[' && line.find(part) != std::string::npos) return line.substr(1, line.size() - 2);
        }
        // An empty string means that no button matched; callers have to check for it before
        // pressing.
        return {};
    }
    // Needs a drive that is under way and leaves it under way again, so that
    // LeaveThroughThePauseMenu() can follow directly.
    void PauseResumeAndCheckPanel() {
        UIController* ui = Ui();
        ASSERT_NE(ui, nullptr);
        // Gives the panel time to be written before its text is compared with the player's money.
        Step(2);
        EXPECT_EQ(ui->mapOnTop.cashText->text(), MinimapPlacement::FormatCash(static_cast<float>(Gc()->player->cash)));
        TapKey(engine::KeyCode::P);
        ASSERT_TRUE(ui->pauseMenu->activeInHierarchy());
        EXPECT_EQ(Gc()->GetGameState(), GameState::ON_PAUSED);
        EXPECT_FALSE(ui->controllerRig->activeSelf()) << "the controls hide while paused";
        ASSERT_TRUE(Tap(DriveInterface::kResumeLabel));
        EXPECT_FALSE(ui->pauseMenu->activeInHierarchy());
        EXPECT_EQ(Gc()->GetGameState(), GameState::ON_GOING);
        EXPECT_TRUE(ui->controllerRig->activeSelf());
    }
    // Leaves the route with the same steps the runner uses. Their report goes into a string
    // stream, so the test can also check which button they chose.
    void LeaveThroughThePauseMenu() {
        std::ostringstream out;
        DriveInterfaceSteps steps(Keys(), out);
        ASSERT_TRUE(steps.LeaveRoute());
        // The menu page can already be open beneath the loading screen, so the wait asks for both:
        // the page shown and the loading screen gone.
        ASSERT_TRUE(StepUntil([] { return InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading(); }, 600));
        Step(2);
        EXPECT_FALSE(Gc()->uiController) << "the interface went with the gameplay scene";
        EXPECT_EQ(Gc()->GetGameState(), GameState::NOT_STARTED) << Gc()->GetGameState()->ClassName();
        EXPECT_NE(out.str().find("leaving the route with [Exit Route]"), std::string::npos) << out.str();
    }
};

// The second round starts from what the first one left behind, so it fails if leaving a route
// keeps a stale interface, a held game state or a menu that no longer opens.
TEST_F(DriveInterfaceTest, ARouteIsPausedResumedAndLeftThroughThePauseMenuTwice) {
    ASSERT_TRUE(ReachMainMenu());
    for (int route = 1; route <= 2; ++route) {
        SCOPED_TRACE(route);
        ASSERT_TRUE(DriveOnto());
        PauseResumeAndCheckPanel();
        LeaveThroughThePauseMenu();
    }
}

TEST_F(DriveInterfaceTest, TheSignsOfTheFirstTrackNameItsCities) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(DriveOnto());
    RouteSceneController* route = Gc()->sceneController.get();
    // Without this flag the loop would pass on a track that has no welcome sign at all.
    bool welcomed = false;
    for (SignGateController* gate : engine::FindObjectsOfType<SignGateController>()) {
        EXPECT_EQ(gate->GateWelcomeText->text(), route->GetCurrentTrackLabel());
        welcomed = true;
    }
    EXPECT_TRUE(welcomed) << "the track's welcome sign is shown";
    bool nextCityShown = false;
    for (SignPostController* post : engine::FindObjectsOfType<SignPostController>()) {
        for (const auto& board : post->signBoards) {
            // A hidden board may carry the right name without the player seeing it, so it does not
            // count.
            if (!board || !board->gameObject().activeInHierarchy()) continue;
            for (const SignSlot& slot : board->Slots) {
                // One matching slot on one visible board is enough; the other slots may name other
                // places.
                nextCityShown = nextCityShown || slot.Label->text() == route->GetNextCityLabel();
            }
        }
    }
    // An empty city label would match a blank slot, and the check below would then prove nothing.
    EXPECT_FALSE(route->GetNextCityLabel().empty());
    EXPECT_TRUE(nextCityShown) << "a sign board names " << route->GetNextCityLabel();
}

TEST_F(DriveInterfaceTest, F5OffersTheCranePaidWithMoneyOrWithAnAdvertisement) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(DriveOnto());
    engine::Transform* restore = Gc()->sceneController->restorePoint->Get();
    ASSERT_NE(restore, nullptr);
    engine::GameObject* bus = Gc()->playerBus.get();
    // Read once before both rides, so the two checks at the end compare with the same starting
    // sum: the first ride takes the price off, the second must leave the rest untouched.
    const int cash = Gc()->player->cash;

    // One complete crane ride. The bus is first set 60 units away from the restore point, so the
    // distance check below cannot hold until the crane has really moved it.
    auto craneWith = [&](const std::string& button) {
        bus->transform().SetPosition(restore->position() + engine::Vector3(0.0f, 0.0f, 60.0f));
        Step(2);
        TapKey(engine::KeyCode::F5);
        ASSERT_TRUE(InterfaceProbe::IsOpen("popup"));
        const std::string label = PopupButton(button);
        ASSERT_FALSE(label.empty()) << button;
        ASSERT_TRUE(InterfaceProbe::Press(label));
        // Being back in place is not enough: the popup paused the game, and the next ride needs it
        // driving again. The 600 steps also have to cover the advertisement in the second ride.
        ASSERT_TRUE(StepUntil(
            [&] {
                return engine::Vector3::Distance(bus->transform().position(), restore->position()) < 0.5f &&
                       Gc()->GetGameState() == GameState::ON_GOING;
            },
            600))
            << "the crane puts the bus back on the restore point";
    };
    craneWith(UIController::CranePriceText());
    EXPECT_EQ(Gc()->player->cash, cash - UIController::kCranePrice);
    craneWith("Watch an Ad");
    EXPECT_EQ(Gc()->player->cash, cash - UIController::kCranePrice) << "the advertisement pays for it";
    EXPECT_FALSE(Ui()->craneLoader->activeSelf());
}

TEST_F(DriveInterfaceTest, ThePanelBesideTheGpsScreenShowsTheDriveAsSoonAsTheDriverViewPlacesIt) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(DriveOnto());
    UIController* ui = Ui();
    // Pausing comes before the camera change on purpose. While the game runs, the regular update
    // would fill the panel anyway and hide a camera change that leaves it blank.
    TapKey(engine::KeyCode::P);
    ASSERT_EQ(Gc()->GetGameState(), GameState::ON_PAUSED) << "the panel is not written every frame now";
    ZORVEKVehicleCameraController::Main()->SetCameraMode(VehicleCameraMode::DriverView);
    Step();
    ASSERT_TRUE(ui->mapAttached.panelInfoObject->activeSelf());
    EXPECT_EQ(ui->mapAttached.cashText->text(), MinimapPlacement::FormatCash(static_cast<float>(Gc()->player->cash)));
    const auto* machine = Gc()->playerBus->GetComponent<MachineController>();
    // The panel shows whole units, rounded to the nearest: a level of 149.6 must read "150", where
    // a plain cast would give "149".
    EXPECT_EQ(ui->mapAttached.fuelText->text(), std::to_string(static_cast<int>(std::nearbyint(machine->FuelLevel()))));
    // Makes sure the comparison above was made with a real fuel level and not with an empty tank.
    EXPECT_NE(ui->mapAttached.fuelText->text(), "0");
    const int seats = Gc()->playerBus->GetComponent<ZORVEKVehicleVisualEffects>()->passengerCountLimit;
    // Nobody has boarded yet, so a bus with 40 seats would read "0/40".
    EXPECT_EQ(ui->mapAttached.passengerText->text(), "0/" + std::to_string(seats));
}

TEST_F(DriveInterfaceTest, TheWheelTheSeatTheTrafficAndTheMirrorsChosenInThePauseMenuApplyWhenItCloses) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(DriveOnto());
    UIController* ui = Ui();
    ZORVEKVehicleCameraController* camera = ZORVEKVehicleCameraController::Main();
    camera->SetCameraMode(VehicleCameraMode::DriverView);
    Step(3);
    auto& effects = *Gc()->playerBus->GetComponent<ZORVEKVehicleVisualEffects>();
    // The test switches the mirror to the opposite of this value, so it works whichever way the
    // setting starts.
    const bool leftWasOn = Gc()->player->settings->leftRearView;
    ASSERT_EQ(effects.rearCameraLeft->gameObject().activeSelf(), leftWasOn);
    auto* rig = ui->controllerRig->GetComponent<engine::TouchInputRig>();
    engine::TouchSteeringWheel* wheel = rig->rig.FindSteeringWheel("SteeringWheel");
    ASSERT_NE(wheel, nullptr) << "the on-screen wheel is part of the controls";
    // A tenth of the wheel's turn steers a tenth at the middle sensitivity.
    wheel->Hold(45.0f);
    // The axis gets 20 steps to settle on its value before it is read.
    Step(20);
    EXPECT_NEAR(engine::Input::GetAxis("Horizontal"), 0.1f, 1e-3f);
    // Let go and brought back to rest before pausing, so the second hold starts from the same
    // position as this one.
    wheel->Release();
    Step(20);

    TapKey(engine::KeyCode::P);
    ASSERT_TRUE(Tap(DriveInterface::kSettingsLabel));
    SettingsMenu* page = ui->settingMenu->GetComponent<SettingsMenu>();
    // These four changes are made on the page alone; the checks on the drive follow after the page
    // is closed and the game resumed. The seat value of 8 returns below as a view angle, and
    // toggle 1 as the low traffic density.
    page->sensitivitySlider->SetValue(100.0f);
    page->driverPosition->SetValue(8.0f);
    page->trafficDensityToggle[1]->SetIsOn(true);
    page->leftRearviewToggle->SetIsOn(!leftWasOn);
    ASSERT_TRUE(page->CloseButton->Click());
    Step(2);
    ASSERT_TRUE(Tap(DriveInterface::kResumeLabel));
    Step(3);

    // The mirror switched over, surface and camera, without waiting for the next camera change.
    EXPECT_EQ(effects.rearMirrorLeft->sharedMaterial(),
              leftWasOn ? effects.leftRearviewDisabledMat : effects.leftRearviewEnabledMat);
    EXPECT_EQ(effects.rearCameraLeft->gameObject().activeSelf(), !leftWasOn);
    // The driver's view turned to the new seat angle.
    Step(60);
    // The view angle is measured against the bus, since the road sets the bus's own heading.
    // DeltaAngle takes the short way round the circle: a bus at 355 degrees and a camera at 3 give
    // 8, not -352.
    const engine::Transform& bus = Gc()->playerBus->transform();
    const float yaw = engine::Mathf::DeltaAngle(bus.eulerAngles().y, camera->transform().eulerAngles().y);
    EXPECT_NEAR(yaw, 8.0f, 0.5f);
    // The track's traffic aims at the new density now, not at the next track.
    EXPECT_EQ(Gc()->sceneController->Traffic()->density, TrafficDensity::Low);
    // The same turn of the wheel steers harder at the highest sensitivity: 1.7, less 0.7 / 12 for
    // each tenth of a turn.
    wheel->Hold(45.0f);
    Step(20);
    // The wheel is held at one tenth of its turn, so the reduction applies once: 1.7 - 0.0583 =
    // 1.6417, and a tenth of that is about 0.164, against 0.1 before the change.
    EXPECT_NEAR(engine::Input::GetAxis("Horizontal"), 0.1f * (1.7f - 0.7f / 12.0f), 1e-3f);
    wheel->Release();
}

TEST_F(DriveInterfaceTest, SettingsOpenedFromThePauseMenuAreAppliedToTheDriveWhenClosed) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(DriveOnto());
    UIController* ui = Ui();
    SettingsMenu* settings = ui->settingMenu->GetComponent<SettingsMenu>();
    // The first child of the movable controls stands for their side of the screen. Its x is noted
    // before the change, because switching sides is expected to mirror it: 300 would become -300.
    engine::GameObject* region = ui->CarInput()->dynamicController->children().front().get();
    const float x = region->transform().localPosition().x;
    const bool left = Gc()->player->settings->steerLeft;

    TapKey(engine::KeyCode::P);
    ASSERT_TRUE(Tap(DriveInterface::kSettingsLabel));
    ASSERT_TRUE(ui->settingMenu->activeInHierarchy());
    EXPECT_FALSE(ui->pauseMenu->activeInHierarchy());
    EXPECT_EQ(Gc()->GetGameState(), GameState::ON_PAUSED) << "the open settings page holds the game";
    // The two side toggles are radio buttons: the other side is chosen by ticking its toggle.
    (left ? settings->steerRightToggle : settings->steerLeftToggle)->SetIsOn(true);
    ASSERT_TRUE(settings->CloseButton->Click());
    Step(2);
    EXPECT_FALSE(ui->settingMenu->activeInHierarchy());
    EXPECT_TRUE(ui->pauseMenu->activeInHierarchy()) << "closing goes back to the pause menu";
    // The expected side is the opposite of the one read at the start, so the test does not depend
    // on the default.
    EXPECT_EQ(Gc()->player->settings->steerLeft, !left);
    EXPECT_FLOAT_EQ(region->transform().localPosition().x, -x) << "the controls moved to the other side";

    ASSERT_TRUE(Tap(DriveInterface::kResumeLabel));
    EXPECT_EQ(Gc()->GetGameState(), GameState::ON_GOING);
}

}  // namespace
