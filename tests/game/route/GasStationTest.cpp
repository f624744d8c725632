// Gas stations: the fuel dialog over the paused game, its price for each way of paying, the refill to
// the chosen level, the refusal of a payment the player cannot afford and the bus at rest.
#include "game/route/GasStation.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DriveUiFixture.hpp"
#include "engine/render/Camera.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Slider.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/PopupParam.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/FuelMenu.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"

namespace {

// Stands for a mode in which fuel costs the player nothing: the payment message still carries the
// price, but the cash stays untouched.
class FreeFuelMode final : public GameMode {
public:
    bool IsPayBuyFuel() override { return false; }
};

// Adds a fuel dialog, a bus with a tank and a record of popups and payments to the drive
// interface. A test makes a station, drives the bus in and then works the dialog's controls as a
// player would.
class GasStationTest : public DriveUiFixture {
protected:
    // Both listeners are registered under this fixture's identity, which is what the destructor
    // later uses to remove them.
    GasStationTest() {
        EventManager::AddListener<UIEvent::ShowPopup>(
            ListenerIdentity::Of(this), [this](const UIEvent::ShowPopup& e) { popups.push_back(e.parameter); });
        EventManager::AddListener<GameplayEvent::PayFuel>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::PayFuel& e) { paid.push_back(e.TotalPaid); });
        gc->gameMode = GameMode::CAREER_MODE;
        machine = bus->gameObject().AddComponent<MachineController>();
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        BuildInterface();
        BuildFuelMenu();
        gc->SetGameState(GameState::ON_GOING);
        Step();
        // The fraction matters: the dialog counts from 67 whole litres while the tank holds 67.8,
        // and several checks depend on that difference.
        machine->SetFuel(67.8f);
    }
    // The listeners write into this object's vectors, so they must be gone before it is; a later
    // event would otherwise write to freed memory.
    ~GasStationTest() override {
        EventManager::RemoveListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<GameplayEvent::PayFuel>(ListenerIdentity::Of(this));
    }

    void BuildFuelMenu() {
        engine::GameObject* dialog = Ui("FuelMenu", &ui->gameObject(), false);
        menu = dialog->AddComponent<FuelMenu>();
        menu->slider = Ui("Slider", dialog)->AddComponent<engine::Slider>();
        // Keeps the chosen level in whole litres, so the litres asked for are a whole number, such
        // as 150 - 67 = 83.
        menu->slider->wholeNumbers = true;
        menu->totalFuelText = Label("Litres", dialog, "");
        menu->totalPriceText = Label("Price", dialog, "");
        menu->cancelButton = Button("Cancel", dialog);
        menu->payButton = Button("Pay", dialog);
        menu->adButton = Button("Ad", dialog);
        // The interface is given the dialog's game object, the same one the FuelMenu component
        // sits on.
        ui->fuelMenu = dialog;
    }

    /// A station trigger at z 0 with its pump labels and camera points; the bus is placed before it.
    GasStation* MakeStation() {
        engine::GameObject* object = MakeTrigger("GasStation", "Untagged", {0.0f, 0.0f, 0.0f});
        auto* station = object->AddComponent<GasStation>();
        // These three values have to let a refill finish within the 900 frames that the tests wait
        // for it.
        station->updateSpeed = 0.05f;
        station->refillStep = 10.0f;
        station->waitTime = 0.25f;
        station->totalPriceText = Label("PumpPrice", nullptr, "");
        station->totalFuelText = Label("PumpLitres", nullptr, "");
        station->priceTopText = Label("PumpPerLitre", nullptr, "");
        station->priceBottomText = Label("PumpTotal", nullptr, "");
        station->zoomPosition = engine::GameObject::Create("Zoom", &object->transform());
        station->zoomPosition->transform().SetPosition({4.0f, 2.0f, 0.0f});
        station->zoomTarget = engine::GameObject::Create("Pump", &object->transform());
        station->zoomTarget->transform().SetPosition({6.0f, 1.0f, 0.0f});
        // Puts the bus 20 m before the trigger, so that it enters by driving. This also brings it
        // back when a test builds one station after another.
        bus->transform().SetPosition({0.0f, 0.0f, -20.0f});
        Step();
        return station;
    }

    /// Drives into the station and rolls on at `restSpeed` for two seconds.
    void DriveIn(float restSpeed = 0.0f) {
        // The velocity is set again before each frame so that nothing slows the bus: 20 m at 5 m/s
        // take about four seconds. The limit of 600 frames ends the loop if the bus cannot move,
        // for example because its body is still frozen.
        for (int frame = 0; frame < 600 && bus->transform().position().z < 0.0f; ++frame) {
            bus->SetVelocity({0.0f, 0.0f, 5.0f});
            Step();
        }
        Hold(restSpeed, 2.0f);
    }

    // Whether the dialog is open is read from the active flag of its own object.
    bool DialogOpen() const { return menu->gameObject().activeSelf(); }

    MachineController* machine = nullptr;
    FuelMenu* menu = nullptr;
    std::vector<std::shared_ptr<PopupParam>> popups;
    // The amount named in each payment message, which is not always what was taken from the cash.
    // Tests that pay more than once clear it before each pass.
    std::vector<int> paid;
    FreeFuelMode freeMode;
};

// Follows one fill from arrival to the end of pumping for each way of paying. What differs is the
// charge, the pump's price per litre and whether the advertisement is offered; the litres are the
// same.
TEST_F(GasStationTest, TheDialogPricesEachWayOfPayingAndFillsTheTankToTheChosenLevel) {
    struct Case {
        const char* path;
        GameMode* mode;
        bool advertisement;
        int charged;
        const char* perLitre;
        bool adOffered;
    };
    const Case cases[] = {
        {"money", GameMode::CAREER_MODE, false, 1245, "   15", true},
        {"advertisement", GameMode::CAREER_MODE, true, 0, "    0", true},
        // A mode that does not charge still prices the litres; the payment message takes nothing.
        {"free mode", &freeMode, false, 1245, "   15", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        gc->gameMode = c.mode;
        // The previous pass spent money and left 150.8 L in the tank, so both are set back before
        // the dialog reads them.
        gc->player->cash = 10000;
        machine->SetFuel(67.8f);
        paid.clear();
        GasStation* station = MakeStation();
        DriveIn();
        ASSERT_TRUE(DialogOpen()) << "opened once the bus rests inside";
        EXPECT_EQ(gc->GetGameState(), GameState::ON_PAUSED);
        EXPECT_TRUE(machine->inSPBU);
        EXPECT_EQ(menu->slider->value(), 67.0f) << "the whole litres in the tank";
        EXPECT_EQ(menu->slider->maxValue, 200.0f);
        EXPECT_EQ(menu->totalFuelText->text(), "  0 L");
        EXPECT_EQ(menu->totalPriceText->text(), "    0");
        EXPECT_EQ(menu->adButton->gameObject().activeSelf(), c.adOffered);
        // A level below the tank's would mean a negative amount of fuel, so the slider goes back
        // to its lower end.
        menu->slider->SetValue(40.0f);
        EXPECT_EQ(menu->slider->value(), 67.0f) << "never below the tank's level";
        // 150 - 67 = 83 litres, and 83 * 15 = 1245. The labels are padded on the left to a fixed
        // width, hence the leading blanks in the expected texts.
        menu->slider->SetValue(150.0f);
        EXPECT_EQ(menu->totalFuelText->text(), " 83 L");
        EXPECT_EQ(menu->totalPriceText->text(), " 1245");
        if (c.advertisement) {
            // Calls the reward callback directly, so no video has to be played; the pay button is
            // not used on this path.
            menu->OnVideoRewarded();
        } else {
            menu->payButton->onClick.Invoke();
        }
        Step();
        EXPECT_FALSE(DialogOpen());
        EXPECT_EQ(gc->GetGameState(), GameState::ON_GOING) << "the game goes on under the frozen bus";
        // Exactly one message is sent per fill, also when the advertisement makes it free.
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0], c.charged);
        // Only career mode takes money, and with the advertisement the amount taken there is 0.
        EXPECT_EQ(gc->player->cash, c.mode == GameMode::CAREER_MODE ? 10000 - c.charged : 10000);
        EXPECT_TRUE(station->Refilling());
        EXPECT_FALSE(ui->controllerRig->activeSelf()) << "controls hidden at the pump";
        EXPECT_EQ(station->priceTopText->text(), c.perLitre);
        ASSERT_TRUE(StepUntil([&] { return !station->Refilling(); }, 60 * 15));
        // 67.8 + 83 = 150.8, so the tank ends slightly above the 150 shown on the slider.
        EXPECT_NEAR(machine->FuelLevel(), 150.8f, 1e-3f) << "the litres go on top of the unrounded level";
        EXPECT_EQ(station->totalFuelText->text(), "    83");
        EXPECT_TRUE(ui->controllerRig->activeSelf());
        EXPECT_EQ(gc->GetGameState(), GameState::ON_GOING);
        auto* bodyPause = bus->gameObject().GetComponent<ZORVEKRigidbodyPause>();
        EXPECT_TRUE(bodyPause->pause) << "with the engine off the body stays frozen";
        bodyPause->pause = false;  // as the engine's start would
        // The next pass builds its station at the same place, so this one has to go first or two
        // triggers would overlap.
        engine::Destroy(&station->gameObject());
        Step();
    }
}

// Tries three payments on one open dialog: nothing chosen, too expensive, and affordable. A
// refusal must leave the dialog usable, so the last one goes through without driving in again.
TEST_F(GasStationTest, AnUnaffordableFillIsRefusedWithTheDialogLeftOpenAndAnEmptyFillDoesNothing) {
    GasStation* station = MakeStation();
    gc->player->cash = 1000;
    DriveIn();
    ASSERT_TRUE(DialogOpen());
    // The slider still stands at the tank's 67, so zero litres are asked for.
    menu->payButton->onClick.Invoke();
    Step();
    EXPECT_TRUE(DialogOpen()) << "0 L: the dialog stays";
    EXPECT_TRUE(paid.empty());
    // 83 litres cost 1245, more than the 1000 in cash.
    menu->slider->SetValue(150.0f);
    menu->payButton->onClick.Invoke();
    Step();
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(paid.empty());
    EXPECT_EQ(gc->player->cash, 1000) << "never below zero";
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back()->mode, PopupMode::Error);
    EXPECT_EQ(popups.back()->message, "You do not have enough money for this much fuel.");
    EXPECT_EQ(gc->GetGameState(), GameState::ON_PAUSED);
    // 100 - 67 = 33 litres cost 495, which leaves 505.
    menu->slider->SetValue(100.0f);
    menu->payButton->onClick.Invoke();
    Step();
    EXPECT_EQ(gc->player->cash, 1000 - 33 * 15);
    ASSERT_TRUE(StepUntil([&] { return !station->Refilling(); }, 60 * 15));
    // The refused attempts added no fuel: 67.8 + 33 = 100.8.
    EXPECT_NEAR(machine->FuelLevel(), 100.8f, 1e-3f);
}

// Checks that the player pays for the fuel that goes in, not for the litres shown, and that money
// and fuel are stored together at the moment of payment.
TEST_F(GasStationTest, AFillToTheTopChargesTheLitresThatFitAndKeepsThemWithTheMoney) {
    // The slider counts from the level rounded down, so "full" asks for up to a litre more than fits.
    const struct {
        float level;
        int charged;  // the litres that fit, at 15, toward zero
    } cases[] = {
        {195.5f, 67},   // 5 L asked, 4.5 L fit
        {199.5f, 7},    // 1 L asked, 0.5 L fit
        {67.8f, 1983},  // 133 L asked, 132.2 L fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        gc->player->cash = 10000;
        machine->SetFuel(c.level);
        paid.clear();
        GasStation* station = MakeStation();
        DriveIn();
        ASSERT_TRUE(DialogOpen());
        // From 195.5 the slider starts at 195 and asks for 5 litres, but only 4.5 fit. 4.5 * 15 =
        // 67.5 is cut to 67.
        menu->slider->SetValue(200.0f);
        menu->payButton->onClick.Invoke();
        Step();
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0], c.charged);
        EXPECT_EQ(gc->player->cash, 10000 - c.charged);
        // What the next start would read, stored in the frame of the payment, before the pump is done.
        ASSERT_TRUE(station->Refilling());
        EXPECT_EQ(engine::StoredSettings::GetInt("cash"), 10000 - c.charged);
        // The stored level is already the final one while the tank is still filling, so quitting
        // now loses no fuel that was paid for.
        EXPECT_FLOAT_EQ(engine::StoredSettings::GetFloat("cFuelSecure"), 200.0f);
        ASSERT_TRUE(StepUntil([&] { return !station->Refilling(); }, 60 * 15));
        // Adding the 5 litres asked for to 195.5 would give 200.5; the level stops at the tank's
        // 200.
        EXPECT_FLOAT_EQ(machine->FuelLevel(), 200.0f);
        bus->gameObject().GetComponent<ZORVEKRigidbodyPause>()->pause = false;
        engine::Destroy(&station->gameObject());
        Step();
    }
}

TEST_F(GasStationTest, CancellingClosesTheDialogForGoodAndASlowRollCountsAsRest) {
    struct Case {
        float speed;
        bool opens;
    };
    // The two speeds lie on either side of the limit below which the bus counts as resting.
    for (const Case& c : {Case{0.4f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.speed);
        // Released as the engine's start would after the last dialog froze it.
        bus->gameObject().GetComponent<ZORVEKRigidbodyPause>()->pause = false;
        GasStation* station = MakeStation();
        DriveIn(c.speed);
        // Holds in both cases: being inside the station does not depend on the speed, only the
        // opening of the dialog does.
        ASSERT_TRUE(station->beingProcessed) << "the bus is in the station";
        EXPECT_EQ(DialogOpen(), c.opens);
        if (c.opens) {
            menu->cancelButton->onClick.Invoke();
            Step();
            EXPECT_FALSE(DialogOpen());
            EXPECT_EQ(gc->GetGameState(), GameState::ON_GOING);
            EXPECT_NEAR(machine->FuelLevel(), 67.8f, 1e-4f);
            // The bus goes on resting inside the station, which would open the dialog if the
            // station could serve again.
            Hold(0.0f, 2.0f);
            EXPECT_FALSE(DialogOpen()) << "a station serves once per track load";
        } else {
            // At 0.6 m/s the bus has rolled only a little over a metre, so it is still inside when
            // it stops.
            Hold(0.0f, 2.0f);
            ASSERT_TRUE(DialogOpen()) << "opened once the bus stops";
            // Destroyed while its dialog is open, the station must close it and resume the game,
            // or the player would be left in the pause.
            engine::Destroy(&station->gameObject());
            Step();
            EXPECT_FALSE(DialogOpen()) << "the dialog goes with its station";
            EXPECT_EQ(gc->GetGameState(), GameState::ON_GOING);
            // This branch has destroyed its station already, so the shared cleanup below must be
            // skipped.
            continue;
        }
        engine::Destroy(&station->gameObject());
        Step();
    }
}

}  // namespace
