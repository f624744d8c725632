// End to end: every way out of a dialog that holds the drive (the fuel dialog, the toll popup, the crane
// offer, the run-out popup), tapped through its own buttons, gives the game back as it was: driving
// again, or still held by the pause menu when that was open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/InterfaceProbe.hpp"
#include "content/templates/DriveInterface.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/packages/InterstitialNetwork.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Slider.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/InfoAreaController.hpp"
#include "game/core/Player.hpp"
#include "game/route/FuelMenu.hpp"
#include "game/route/GameState.hpp"
#include "game/route/GasStation.hpp"
#include "game/route/RestorePoint.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"
#include "game/route/TollGate.hpp"
#include "game/route/UIController.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

GameController* Gc() { return GameController::Instance(); }
UIController* Ui() { return Gc()->uiController.get(); }
engine::GameObject& Bus() { return *Gc()->playerBus; }
MachineController& Machine() { return *Bus().GetComponent<MachineController>(); }

/// A tap on the pay notification rather than on a popup button.
constexpr const char* kNotification = "<notification>";
/// The game states of a drive and of a drive held by a dialog or the pause menu (see States()).
constexpr const char* kDriving = "OnGoing of NotStarted OnGoing";
constexpr const char* kHeld = "OnPaused of NotStarted OnGoing OnPaused";

class DriveDialogsTest : public MenuSceneFixture {
protected:
    static bool Arrived() { return Gc()->sceneController && Gc()->sceneController->StartDetectPos(); }
    static bool AdvertisementUp() { return InterfaceProbe::IsOpen("advertisement"); }
    static bool FuelDialogUp() { return Ui()->fuelMenu->activeSelf(); }
    /// The current game state and the history beneath it, e.g. "OnGoing of NotStarted OnGoing".
    static std::string States() {
        std::string text = Gc()->GetGameState()->ClassName();
        text += " of";
        for (const GameState* state : GameState::History()) text += std::string(" ") + state->ClassName();
        return text;
    }

    /// From the main menu through the route selection to the arrival on the route's first track.
    bool DriveOnto(std::string_view from, std::string_view to) {
        return ReachMainMenu() && OpenRouteSelection() && PickRoute(from, to) && InterfaceProbe::Press("Ready") &&
               StepUntil(Arrived, 900);
    }

    /// Through the first track's open portal onto the second track.
    bool OnToTheSecondTrack() {
        for (const auto& gate : Gc()->sceneController->CurrentSceneData()->gates) {
            const auto* box = gate->portal ? gate->portal->GetComponent<engine::BoxCollider>() : nullptr;
            if (gate->id == "S-01" || box == nullptr || !box->isTrigger()) continue;
            Bus().transform().SetPosition(gate->portal->transform().position() + engine::Vector3{0.0f, 0.5f, 0.0f});
            return StepUntil([] { return !Arrived(); }, 10) && StepUntil(Arrived, 900) &&
                   Gc()->sceneController->TrackIndex() == 1;
        }
        return false;
    }

    /// Sets the bus down at rest with its centre at `z` on the road, keeping its lane and heading.
    void PlaceBusAt(float z) {
        engine::Transform& bus = Bus().transform();
        bus.SetPosition({bus.position().x, bus.position().y, z});
        auto* body = Bus().GetComponent<engine::Rigidbody>();
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }

    void TapKey(engine::KeyCode key) {
        Keys().Tap(key);
        Step(2);
    }

    /// Taps the open popup's button whose label holds `part`, else the notification's action, else
    /// any button labelled `part` (the fuel dialog's, the popup's close cross).
    bool TapButton(const std::string& part) {
        if (part == kNotification) {
            for (InfoAreaController* area : engine::FindObjectsOfType<InfoAreaController>()) {
                if (area->IsShown() && area->actionButton && area->actionButton->Click()) {
                    Step(2);
                    return true;
                }
            }
            return false;
        }
        for (const std::string& line : InterfaceProbe::Find("popup").lines) {
            if (line.size() > 2 && line.front() == '[' && line.find(part) != std::string::npos) {
                return Tap(line.substr(1, line.size() - 2));
            }
        }
        return Tap(part);
    }

    /// Steps past an advertisement offer's loading and show, until what the tap led to is on screen.
    void Settle() {
        StepUntil([] { return !AdvertisementUp(); }, 600);
        Step(10);
    }

    /// What a player sees once a dialog is gone: no popup and no fuel dialog, the driving controls
    /// shown, the clock running, the career saved when the game loses focus, and the pause key
    /// opening the pause menu, whose resume button drives on.
    void ExpectDrivingAgain() {
        EXPECT_FALSE(InterfaceProbe::IsOpen("popup"));
        EXPECT_FALSE(FuelDialogUp()) << "the fuel dialog is gone";
        ASSERT_EQ(States(), kDriving);
        EXPECT_TRUE(Ui()->controllerRig->activeSelf()) << "the driving controls are back";
        const float before = engine::Time::time();
        Step(30);
        EXPECT_NEAR(engine::Time::time() - before, 30 * kDt, 1e-3f) << "the clock runs";

        engine::StoredSettings::DeleteKey("cState");
        Engine().SetFocus(false);
        Step();
        EXPECT_TRUE(engine::StoredSettings::HasKey("cState")) << "the drive is saved when the game loses focus";
        Engine().SetFocus(true);

        TapKey(engine::KeyCode::P);
        EXPECT_TRUE(Ui()->pauseMenu->activeInHierarchy()) << "the pause key opens the pause menu";
        EXPECT_EQ(States(), kHeld);
        if (Ui()->pauseMenu->activeInHierarchy()) {
            ASSERT_TRUE(Tap(DriveInterface::kResumeLabel));
        }
        EXPECT_EQ(States(), kDriving);
    }
};

// ---------------------------------------------------------------- the fuel dialog of a gas station

struct FuelPath {
    const char* name;
    bool adReady;
    int cash;  // the player's money when the dialog opens; -1 keeps the start money
    std::vector<std::string> taps;
    bool fills;
    bool paysMoney;
};

void PrintTo(const FuelPath& path, std::ostream* out) { *out << path.name; }

class FuelDialogPaths : public DriveDialogsTest, public ::testing::WithParamInterface<FuelPath> {};

TEST_P(FuelDialogPaths, LeaveTheDriveAsItWas) {
    const FuelPath& path = GetParam();
    engine::ServiceScript::Current().SetAdsAvailable(path.adReady);
    ASSERT_TRUE(DriveOnto("Cendana", "Tirtapura"));
    ASSERT_TRUE(OnToTheSecondTrack());
    GasStation* station = engine::FindObjectOfType<GasStation>();
    ASSERT_NE(station, nullptr) << "the road between two cities has a gas station";
    PlaceBusAt(station->transform().position().z);
    ASSERT_TRUE(StepUntil(FuelDialogUp, 300)) << "the dialog opens once the bus stands at the pump";
    ASSERT_EQ(States(), kHeld);
    FuelMenu* menu = Ui()->fuelMenu->GetComponent<FuelMenu>();
    menu->slider->SetValue(menu->slider->maxValue);
    const float needed = menu->FuelNeeded();
    ASSERT_GT(needed, 100.0f);
    if (path.cash >= 0) Gc()->player->cash = path.cash;
    const int cash = Gc()->player->cash;
    const float fuel = Machine().FuelLevel();

    for (size_t i = 0; i < path.taps.size(); ++i) {
        SCOPED_TRACE(path.taps[i]);
        ASSERT_TRUE(TapButton(path.taps[i]));
        Settle();
        if (i + 1 < path.taps.size()) {
            EXPECT_TRUE(FuelDialogUp()) << "the dialog is still offered";
            EXPECT_EQ(States(), kHeld) << "and holds the game";
        }
    }
    ASSERT_TRUE(StepUntil([] { return !FuelDialogUp() && Ui()->controllerRig->activeSelf(); }, 1800))
        << "the dialog goes and the refill, if any, ends";
    ExpectDrivingAgain();
    EXPECT_EQ(Gc()->player->cash, cash - (path.paysMoney ? static_cast<int>(needed) * 15 : 0));
    EXPECT_NEAR(Machine().FuelLevel(), path.fills ? Machine().capacity : fuel, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FuelDialogPaths,
    ::testing::Values(FuelPath{"PayWithMoney", true, -1, {"Pay"}, true, true},
                      FuelPath{"PayWithAnAdvertisement", true, -1, {"Watch an Ad"}, true, false},
                      FuelPath{"NoAdvertisementReadyThenCancel", false, -1, {"Watch an Ad", "Cancel"}, false, false},
                      FuelPath{"NoAdvertisementReadyThenPayWithMoney", false, -1, {"Watch an Ad", "Pay"}, true, true},
                      FuelPath{"Cancel", true, -1, {"Cancel"}, false, false},
                      FuelPath{"RefusedForTooLittleMoneyThenCancel", true, 100, {"Pay", "Yes", "Cancel"}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the payment popup of a toll gate

struct GatePath {
    const char* name;
    bool adReady;
    int cash;  // -1 keeps the start money
    bool overThePauseMenu;
    std::vector<std::string> taps;
    bool opens;
    int charged;
};

void PrintTo(const GatePath& path, std::ostream* out) { *out << path.name; }

class TollPopupPaths : public DriveDialogsTest, public ::testing::WithParamInterface<GatePath> {};

TEST_P(TollPopupPaths, LeaveTheDriveAsItWas) {
    const GatePath& path = GetParam();
    engine::ServiceScript::Current().SetAdsAvailable(path.adReady);
    ASSERT_TRUE(DriveOnto("Wanasari", "Batugading"));
    ASSERT_TRUE(OnToTheSecondTrack());
    TollGate* gate = engine::FindObjectOfType<TollGate>();
    ASSERT_NE(gate, nullptr);
    // The bus stands in the paying area and creeps up to the barrier until its front touches the gate.
    const float heading = Bus().transform().forward().z > 0.0f ? 1.0f : -1.0f;
    const float barrier = gate->transform().position().z;
    bool offered = false;
    for (float back = 12.0f; back > 0.0f && !offered; back -= 0.25f) {
        PlaceBusAt(barrier - heading * back);
        offered = StepUntil([] { return InterfaceProbe::IsOpen("notification"); }, 3);
    }
    ASSERT_TRUE(offered) << "the gate offers to pay";
    if (path.cash >= 0) Gc()->player->cash = path.cash;
    const int cash = Gc()->player->cash;
    if (path.overThePauseMenu) {
        TapKey(engine::KeyCode::P);
        ASSERT_TRUE(Ui()->pauseMenu->activeInHierarchy());
    }
    ASSERT_TRUE(TapButton(kNotification));
    ASSERT_TRUE(InterfaceProbe::IsOpen("popup"));
    ASSERT_EQ(States(), kHeld);

    for (const std::string& tap : path.taps) {
        SCOPED_TRACE(tap);
        ASSERT_TRUE(TapButton(tap));
        Settle();
    }
    if (path.overThePauseMenu) {
        EXPECT_TRUE(Ui()->pauseMenu->activeInHierarchy()) << "the pause menu is still open";
        EXPECT_EQ(States(), kHeld) << "and still holds the game";
        ASSERT_TRUE(Tap(DriveInterface::kResumeLabel));
    }
    ExpectDrivingAgain();
    // The arm opens for traffic cars as well: whether it opened for the bus is the gate's own record.
    Step(90);
    EXPECT_EQ(gate->playerPaid, path.opens) << "the barrier opened for the bus";
    EXPECT_EQ(Gc()->player->cash, cash - path.charged);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TollPopupPaths,
    ::testing::Values(
        GatePath{"PayWithMoney", true, -1, false, {"Rp. 1.400"}, true, 1400},
        GatePath{"PayWithAnAdvertisement", true, -1, false, {"Watch an Ad"}, true, 0},
        GatePath{"NoAdvertisementReadyThenPayWithMoney", false, -1, false, {"Watch an Ad", kNotification, "Rp. 1.400"}, true,
                 1400},
        GatePath{"CloseCross", true, -1, false, {"X"}, false, 0},
        GatePath{"RefusedForTooLittleMoneyThenAdvertisement", true, 100, false, {"Rp. 1.400", "Yes", kNotification, "Watch an Ad"},
                 true, 0},
        GatePath{"PayWithMoneyOverThePauseMenu", true, -1, true, {"Rp. 1.400"}, true, 1400}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the crane offer and the run-out popup

struct PopupPath {
    const char* name;
    bool adReady;
    int cash;  // -1 keeps the money as it is
    std::vector<std::string> taps;
    int charged;
    bool served;  // the crane lifted the bus back, or the tank was refilled
};

// One drive takes them in turn: each starts and must end with the bus driven. The drive starts with no
// advertisement to be had; one is filled for the rows that watch it.
const std::vector<PopupPath> kCranePaths{
    {"NoAdvertisementReady", false, -1, {"Watch an Ad"}, 0, false},
    {"CloseCross", false, -1, {"X"}, 0, false},
    {"RefusedForTooLittleMoney", false, 19999, {"Rp. 20.000", "Yes"}, 0, false},
    {"PayWithMoneyToTheLastRupiah", false, 20000, {"Rp. 20.000"}, 20000, true},
    {"PayWithAnAdvertisement", true, -1, {"Watch an Ad"}, 0, true},
};

TEST_F(DriveDialogsTest, EveryWayOutOfTheCraneOfferDrivesOn) {
    engine::ServiceScript::Current().SetAdsAvailable(false);
    ASSERT_TRUE(DriveOnto("Cendana", "Tirtapura"));
    const engine::Vector3 restore = Gc()->sceneController->restorePoint->Get()->position();
    for (const PopupPath& path : kCranePaths) {
        SCOPED_TRACE(path.name);
        if (path.adReady && !engine::InterstitialNetwork::IsInterstitialReady()) {
            engine::ServiceScript::Current().SetAdsAvailable(true);
            engine::InterstitialNetwork::LoadInterstitial();
            ASSERT_TRUE(StepUntil(engine::InterstitialNetwork::IsInterstitialReady, 60));
        }
        ASSERT_EQ(engine::InterstitialNetwork::IsInterstitialReady(), path.adReady);
        if (path.cash >= 0) Gc()->player->cash = path.cash;
        const int cash = Gc()->player->cash;
        PlaceBusAt(restore.z + 60.0f);
        Step(2);
        TapKey(engine::KeyCode::F5);
        ASSERT_TRUE(InterfaceProbe::IsOpen("popup"));
        ASSERT_EQ(States(), kHeld);
        for (const std::string& tap : path.taps) {
            ASSERT_TRUE(TapButton(tap)) << tap;
            Settle();
        }
        const float away = engine::Vector3::Distance(Bus().transform().position(), restore);
        EXPECT_EQ(away < 0.5f, path.served) << away << " m from the restore point";
        EXPECT_EQ(Gc()->player->cash, cash - path.charged);
        ExpectDrivingAgain();
    }
}

const std::vector<PopupPath> kRunOutPaths{
    {"AdvertisementChoice", true, -1, {"Watch an Ad", "OK"}, 0, true},
    {"MoneyChoice", true, -1, {"(Rp 1005)"}, 1005, true},
};

TEST_F(DriveDialogsTest, EveryWayOutOfTheRunOutPopupDrivesOnOrEndsTheRoute) {
    ASSERT_TRUE(DriveOnto("Cendana", "Tirtapura"));
    ASSERT_TRUE(StepUntil([] { return Machine().fuelCalculation; }, 600)) << "the engine runs";
    const auto runOut = [this] {
        Machine().SetFuel(0.05f);
        return StepUntil([] { return InterfaceProbe::IsOpen("popup"); }, 60);
    };
    for (const PopupPath& path : kRunOutPaths) {
        SCOPED_TRACE(path.name);
        const int cash = Gc()->player->cash;
        ASSERT_TRUE(runOut());
        ASSERT_EQ(States(), kHeld);
        for (const std::string& tap : path.taps) {
            ASSERT_TRUE(TapButton(tap)) << tap;
            Settle();
        }
        EXPECT_NEAR(Machine().FuelLevel(), Machine().capacity / 3.0f, 0.01f);
        EXPECT_TRUE(Machine().fuelCalculation) << "the tank is in use again";
        EXPECT_EQ(Gc()->player->cash, cash - path.charged);
        ExpectDrivingAgain();
    }
    ASSERT_TRUE(runOut());
    ASSERT_TRUE(TapButton("Exit"));
    ASSERT_TRUE(TapButton("OK")) << "the game-over popup";
    ASSERT_TRUE(StepUntil([] { return InterfaceProbe::IsOpen("page MainMenu") && !InterfaceProbe::IsFullScreenLoading(); },
                          900));
    EXPECT_EQ(States(), "NotStarted of NotStarted");
}

}  // namespace
