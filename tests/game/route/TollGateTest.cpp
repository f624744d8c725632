// Toll and port gates: fees per vehicle and per person, the popup's pay, advertisement and refusal paths,
// the gate that opens by itself and traffic cars held at the barrier by their own brakes.
#include "game/route/TollGate.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "DriveUiFixture.hpp"
#include "engine/packages/traffic/TrafficFixture.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/PopupParam.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/GameMode.hpp"
#include "game/route/GameState.hpp"
#include "game/route/PassengerAI.hpp"
#include "game/route/PassengerController.hpp"
#include "game/traffic/ZORVEKTrafficAI.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"

namespace {

/// A mode that charges but is not the career.
class ChargingMode final : public GameMode {};
/// A mode that charges nothing.
class FreeMode final : public GameMode {
public:
    bool IsPayToll() override { return false; }
};

/// The barrier's trigger lies across the lane at z 0 (1 m deep); the paying area in front of it from
/// z -20 to z 0.
constexpr float kGateZ = 0.0f;

// Drives the bus into a gate and follows the payment: the barrier raises a notification, tapping
// it opens a popup, and a button there pays, after which the gate opens. The listeners keep the
// popups, notifications and paid amounts, so tests act through the stored callbacks instead of the
// screen. Time moves only when a test steps, and MakeGate, DriveTo and LeaveGate do so themselves.
class TollGateTest : public DriveUiFixture {
protected:
    TollGateTest() {
        EventManager::AddListener<UIEvent::ShowPopup>(
            ListenerIdentity::Of(this), [this](const UIEvent::ShowPopup& e) { popups.push_back(e.parameter); });
        EventManager::AddListener<UIEvent::ShowNotification>(
            ListenerIdentity::Of(this), [this](const UIEvent::ShowNotification& e) { notifications.push_back(e); });
        EventManager::AddListener<GameplayEvent::TollPaid>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::TollPaid& e) { paid.push_back(e.TotalPaid); });
        gc->gameMode = GameMode::CAREER_MODE;
        BuildInterface();
        gc->SetGameState(GameState::ON_GOING);
        bus->transform().SetPosition({0.0f, 0.0f, -60.0f});
        Step();
    }
    // The listeners hold `this`, so they have to be removed before the fixture is gone, or a later
    // event would write into a dead object.
    ~TollGateTest() override {
        EventManager::RemoveListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<UIEvent::ShowNotification>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<GameplayEvent::TollPaid>(ListenerIdentity::Of(this));
    }

    // The fields are filled before the step, so the gate starts with them in place. The paying
    // area and the gate are separate objects without a parent, while bar, lights and tap sign hang
    // under the gate.
    TollGate* MakeGate(TollGate::PaymentType type, bool paying, const std::string& id = "T-01") {
        engine::GameObject* area = engine::GameObject::Create("PayingArea");
        area->transform().SetPosition({0.0f, 0.0f, kGateZ - 10.0f});
        auto* areaBox = area->AddComponent<engine::BoxCollider>();
        areaBox->SetSize({12.0f, 6.0f, 20.0f});
        areaBox->SetIsTrigger(true);
        engine::GameObject* object = engine::GameObject::Create("TollGate");
        object->transform().SetPosition({0.0f, 0.0f, kGateZ});
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize({12.0f, 6.0f, 1.0f});
        box->SetIsTrigger(true);
        auto* gate = object->AddComponent<TollGate>();
        gate->tollGateId = id;
        gate->isPayingGate = paying;
        gate->paymentType = type;
        gate->payingArea = area->AddComponent<TollPayingArea>();
        gate->Bar = engine::GameObject::Create("Bar", &object->transform());
        gate->RedLight = engine::GameObject::Create("Red", &object->transform());
        gate->GreenLight = engine::GameObject::Create("Green", &object->transform());
        gate->tapSign = engine::GameObject::Create("TapSign", &object->transform());
        gate->tapSign->SetActive(false);
        Step();
        return gate;
    }

    /// The bus drives at 4 m/s from well before the paying area until its nose is `noseZ`.
    void DriveTo(float noseZ) {
        // The bus box is 10 long, so the nose is 5 ahead of the centre. At 4 m/s a frame covers
        // about 0.07 m, which is roughly the most the bus can overshoot. A bus already past
        // `noseZ` is only stopped.
        while (bus->transform().position().z + 5.0f < noseZ) {
            bus->SetVelocity({0.0f, 0.0f, 4.0f});
            Step();
        }
        bus->SetVelocity({0.0f, 0.0f, 0.0f});
        Step();
    }
    // Adding a half rounds to the nearest frame: 1.1 s is 66 frames even when the product lands
    // just below 66.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The bus jumps to 60 m beyond the barrier; the steps let the triggers notice that it has
    // left.
    void LeaveGate() {
        bus->transform().SetPosition({0.0f, 0.0f, 60.0f});
        Step(3);
    }
    /// Taps the last notification and returns the payment popup it opened.
    std::shared_ptr<PopupParam> TapNotification() {
        EXPECT_FALSE(notifications.empty());
        if (notifications.empty()) return nullptr;
        const std::size_t before = popups.size();
        notifications.back().OnAction();
        EXPECT_EQ(popups.size(), before + 1) << "the payment popup";
        return popups.size() > before ? popups.back() : nullptr;
    }
    // A failed ASSERT returns from this helper only; the calling test goes on.
    static void Press(const std::shared_ptr<PopupParam>& popup, std::size_t button) {
        ASSERT_NE(popup, nullptr);
        ASSERT_LT(button, popup->actions.size());
        popup->actions[button].Action();
    }
    void Board(int passengers) {
        auto* controller = engine::GameObject::Create("PassengerController")->AddComponent<PassengerController>();
        for (int i = 0; i < passengers; ++i) {
            controller->passengerOnBus.emplace_back(engine::GameObject::Create("Passenger")->AddComponent<PassengerAI>());
        }
        gc->passengerController = controller;
    }

    std::vector<std::shared_ptr<PopupParam>> popups;
    std::vector<UIEvent::ShowNotification> notifications;
    std::vector<int> paid;
    ChargingMode chargingMode;
    FreeMode freeMode;
};

TEST_F(TollGateTest, ATollChargesPerVehicleAndAPortPerPersonOnBoard) {
    struct Case {
        TollGate::PaymentType type;
        GameMode* mode;
        int riders;
        const char* priceLine;
        int charged;
        const char* title;
    };
    // The port asks 50 a head: 30 riders with driver and conductor are 32 people, 32 x 50 = 1600,
    // and the two alone pay 100. The toll is a flat 1400 for the vehicle.
    const Case cases[] = {
        {TollGate::PaymentType::Toll_PerVehicle, GameMode::CAREER_MODE, 30, "Rp. 1.400", 1400, "Toll Payment"},
        {TollGate::PaymentType::Port_PerPerson, GameMode::CAREER_MODE, 30, "Rp. 1.600", 1600, "Ferry Ticket"},
        // Outside the career the riders are not counted: the driver and the conductor.
        {TollGate::PaymentType::Port_PerPerson, &chargingMode, 30, "Rp. 100", 100, "Ferry Ticket"},
    };
    Board(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priceLine);
        gc->gameMode = c.mode;
        c.mode->ForgetGatesPaid();  // each case is a new stay on the track
        gc->player->cash = 5000;
        notifications.clear();
        // Each case's gate has the id T-01, and the first two share a mode, so a remembered
        // payment would otherwise carry over to the next one.
        TollGate* gate = MakeGate(c.type, true);
        DriveTo(kGateZ);
        ASSERT_EQ(notifications.size(), 1u) << "offered once the bus touches the barrier inside the paying area";
        EXPECT_TRUE(gate->tapSign->activeSelf());
        const auto popup = TapNotification();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title, c.title);
        ASSERT_EQ(popup->actions.size(), 2u) << "pay and advertisement";
        EXPECT_EQ(popup->actions[0].Message, std::string("Pay\n<size=18><color=#FFAB00>") + c.priceLine + "</color></size>");
        EXPECT_FALSE(gate->tapSign->activeSelf());
        Press(popup, 0);
        Step(2);
        EXPECT_EQ(gc->player->cash, 5000 - c.charged);
        EXPECT_TRUE(gate->isGateOpening);
        EXPECT_TRUE(gate->playerPaid);
        EXPECT_TRUE(gate->GreenLight->activeSelf());
        EXPECT_FALSE(gate->RedLight->activeSelf());
        // The arm takes time to swing; isGateOpening is already true before it is up.
        StepSeconds(1.1f);
        EXPECT_NEAR(gate->Bar->transform().localEulerAngles().z, gate->openRotation.z, 0.1f) << "the arm is up";
        notifications.back().OnAction();
        EXPECT_EQ(gc->player->cash, 5000 - c.charged) << "a tap after paying is ignored";
        // The payment lasts for one passage: once the bus is gone the flag is cleared and the arm
        // closes.
        LeaveGate();
        EXPECT_FALSE(gate->isGateOpening) << "closed behind the bus";
        EXPECT_FALSE(gate->playerPaid);
        EXPECT_TRUE(gate->RedLight->activeSelf());
        // Both objects go, since the area is not a child of the gate; one left behind would
        // overlap the next case's gate in the same place.
        engine::Destroy(&gate->gameObject());
        engine::Destroy(&gate->payingArea->gameObject());
        bus->transform().SetPosition({0.0f, 0.0f, -60.0f});
        Step(2);
    }
}

TEST_F(TollGateTest, AFeeThePlayerCannotAffordIsRefusedAndAnAdvertisementStillPays) {
    TollGate* gate = MakeGate(TollGate::PaymentType::Toll_PerVehicle, true);
    gate->tollPaidAd = 0;
    // 1000 is less than the toll of 1400, so paying has to fail and leave the cash alone.
    gc->player->cash = 1000;
    DriveTo(kGateZ);
    Press(TapNotification(), 0);
    Step(2);
    EXPECT_EQ(gc->player->cash, 1000) << "never below zero";
    EXPECT_TRUE(paid.empty()) << "nothing paid";
    ASSERT_FALSE(popups.empty());
    EXPECT_EQ(popups.back()->mode, PopupMode::Error);
    EXPECT_EQ(popups.back()->message, "You do not have enough money for this fee.");
    EXPECT_FALSE(gate->isGateOpening);
    const std::size_t offered = notifications.size();
    Press(popups.back(), 0);
    EXPECT_EQ(notifications.size(), offered + 1) << "the refusal's button offers the payment again";

    const auto popup = TapNotification();
    ASSERT_NE(popup, nullptr);
    // The advertisement is started on the gate directly. From here to OnVideoRewarded the gate
    // counts as paying, and a tap in between opens nothing.
    gate->WatchRewardedAd();
    EXPECT_TRUE(gate->playerPaying);
    notifications.back().OnAction();
    // The three are the first payment popup, the refusal and the second payment popup.
    EXPECT_EQ(popups.size(), 3u) << "no popup while paying";
    gate->OnVideoRewarded();
    Step(2);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], 0) << "the advertisement's amount";
    EXPECT_EQ(gc->player->cash, 1000);
    // The gate opens on a paid amount of 0, so it is the payment message that counts, not the sum.
    EXPECT_TRUE(gate->isGateOpening);
}

TEST_F(TollGateTest, ClosingThePopupOffersNothingUntilTheBusComesBack) {
    TollGate* gate = MakeGate(TollGate::PaymentType::Toll_PerVehicle, true);
    DriveTo(kGateZ);
    const auto popup = TapNotification();
    ASSERT_NE(popup, nullptr);
    popup->closeAction();
    // The bus still stands in both triggers, and staying there must not bring the offer back.
    Step(3);
    EXPECT_EQ(notifications.size(), 1u);
    EXPECT_FALSE(gate->playerPrompted);
    // The nose is now at z -7: clear of the barrier box, which begins at z -0.5, with the whole
    // bus still inside the paying area from z -20 to z 0.
    bus->transform().SetPosition({0.0f, 0.0f, -12.0f});
    Step(2);
    DriveTo(kGateZ);
    EXPECT_EQ(notifications.size(), 2u) << "offered again after leaving the barrier while in the paying area";
}

TEST_F(TollGateTest, AGateThatIsNotPayingOpensByItselfAndOnePaymentOpensEveryGateOfItsId) {
    gc->player->cash = 5000;
    TollGate* free = MakeGate(TollGate::PaymentType::Toll_PerVehicle, false, "free");
    DriveTo(kGateZ);
    Step(2);
    EXPECT_TRUE(notifications.empty());
    EXPECT_TRUE(free->isGateOpening);
    // playerPaid turns true although no money moves, so it can't be read as proof of a payment.
    EXPECT_TRUE(free->playerPaid);
    EXPECT_EQ(gc->player->cash, 5000);

    // Two booths sharing one id, away from the bus: one payment message opens both.
    TollGate* a = MakeGate(TollGate::PaymentType::Toll_PerVehicle, true, "twin");
    TollGate* b = MakeGate(TollGate::PaymentType::Toll_PerVehicle, true, "twin");
    a->transform().SetPosition({100.0f, 0.0f, 0.0f});
    b->transform().SetPosition({120.0f, 0.0f, 0.0f});
    // The event is sent by hand: a gate opens when the id in it is its own, wherever the bus is.
    EventManager::TriggerEvent(GameplayEvent::TollPaid("", 1400, "twin"));
    Step(2);
    EXPECT_TRUE(a->isGateOpening);
    EXPECT_TRUE(b->isGateOpening);
}

TEST_F(TollGateTest, ABusReachingTheBarrierOutsideThePayingAreaIsNotOffered) {
    TollGate* gate = MakeGate(TollGate::PaymentType::Toll_PerVehicle, true);
    // The area now spans z 30 to z 50, beyond the barrier, so the bus touches the barrier without
    // having been in it.
    gate->payingArea->transform().SetPosition({0.0f, 0.0f, 40.0f});
    Step();
    DriveTo(kGateZ);
    Step(10);
    EXPECT_TRUE(notifications.empty());
    EXPECT_TRUE(gate->playerDetected);
    EXPECT_FALSE(gate->isGateOpening);
}

/// Traffic cars driving on their lane into a gate whose trigger reaches 10 m before and behind the barrier;
/// the closed arm holds the lane's first point beyond the barrier.
class TollGateTrafficTest : public busgame::test::TrafficFixture {
protected:
    static constexpr float kBarrierZ = 150.0f;

    TollGateTrafficTest() {
        engine::TSLaneBuilder b;
        b.AddLane(Straight(0.0f, 0.0f, 400.0f), 11.0f);
        // A second lane beside it, through the gate as well.
        b.AddLane(Straight(3.5f, 0.0f, 400.0f), 11.0f);
        manager = MakeManager(b.Build());
        engine::GameObject* object = engine::GameObject::Create("TollGate");
        object->transform().SetPosition({0.0f, 0.0f, kBarrierZ});
        auto* box = object->AddComponent<engine::BoxCollider>();
        // Reaches from z 140 to z 160 and from x -5 to x 5, which takes in both lanes, at x 0 and
        // x 3.5.
        box->SetSize({10.0f, 6.0f, 20.0f});
        box->SetIsTrigger(true);
        // This gate is given no paying area, lights or tap sign: serving traffic has to work with
        // just the bar and the lanes.
        gate = object->AddComponent<TollGate>();
        gate->tollGateId = "T-01";
        gate->Bar = engine::GameObject::Create("Bar", &object->transform());
        gate->lanes = engine::Ref<engine::TSMainManager>(manager);
        EventManager::AddListener<GameplayEvent::TollPaid>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::TollPaid&) { ++payments; });
    }
    ~TollGateTrafficTest() override { EventManager::RemoveListener<GameplayEvent::TollPaid>(ListenerIdentity::Of(this)); }

    /// A traffic car as the templates build it, at the lane's point `point` (4 m apart), well before the gate.
    ZORVEKTrafficCar* Car(int point, const char* name, int lane = 0) {
        engine::GameObject* object = MakeCar<ZORVEKTrafficAI>(name);
        // Each car has to stay on its lane, or the queue and the order of arrival would not be
        // fixed.
        object->GetComponent<ZORVEKTrafficAI>()->allowLaneChanges = false;
        // The body is the car's first child; it carries the tag and the AIBody that the gate keeps
        // as its current car.
        engine::GameObject& body = object->transform().GetChild(0)->gameObject();
        body.SetTag(TagManager::TrafficCar);
        body.AddComponent<AIBody>();
        auto* car = object->AddComponent<ZORVEKTrafficCar>();
        EXPECT_TRUE(object->GetComponent<engine::TSNavigation>()->Place(*manager, lane, point));
        // Leaves at least 60 m to reach the lane's speed: point 10 is about 40 m along the lane,
        // with the nose near z 42.
        EXPECT_LT(Nose(car), kBarrierZ - 60.0f);
        return car;
    }
    static float Nose(const ZORVEKTrafficCar* car) { return car->transform().position().z + 2.2f; }

    engine::TSMainManager* manager = nullptr;
    TollGate* gate = nullptr;
    int payments = 0;
};

TEST_F(TollGateTrafficTest, ACarIsHeldForTheServiceTimeAndLetThroughWithoutPaying) {
    ZORVEKTrafficCar* car = Car(10, "Car");
    ASSERT_TRUE(RunUntil(20.0f, [&] { return !gate->carList.empty(); }));
    EXPECT_GT(car->GetSpeed(), 9.0f) << "came at the lane's speed";
    // The nose meets the box at z 140, so the car has about 10 m to stop in. With the wait below,
    // the arm opens at most about 3.1 s after the car came in.
    ASSERT_TRUE(RunUntil(1.9f, [&] { return car->GetSpeed() < 0.05f; })) << "standing on its brakes";
    const float heldAt = Nose(car);
    EXPECT_LT(heldAt, kBarrierZ) << "before the arm";
    EXPECT_FALSE(gate->isGateOpening) << "more than a second of the service left";
    ASSERT_TRUE(RunUntil(1.2f, [&] { return gate->isGateOpening; })) << "opening for the last second";
    EXPECT_NEAR(Nose(car), heldAt, 0.05f) << "stood until the arm opened";
    // At 20 m beyond the barrier the tail, 4.4 m behind the nose, is past the box's end at z 160,
    // so the gate can let go of the car.
    ASSERT_TRUE(RunUntil(10.0f, [&] { return Nose(car) > kBarrierZ + 20.0f; })) << "let through";
    Run(1.0f);
    EXPECT_TRUE(gate->carList.empty());
    EXPECT_FALSE(gate->isGateOpening) << "closed behind the car";
    EXPECT_EQ(payments, 0);
}

TEST_F(TollGateTrafficTest, CarsStandBeforeTheClosedArmAndDriveOnOnlyOnceItOpens) {
    // Two cars at the lane's speed, the second queueing behind the first at the gate.
    ZORVEKTrafficCar* first = Car(10, "First");
    ZORVEKTrafficCar* second = Car(4, "Second");
    std::vector<ZORVEKTrafficCar*> cars{first, second};
    std::vector<float> stood(2, 0.0f);
    std::vector<bool> passed(2, false);
    float fastest = 0.0f;
    for (int frame = 0; frame < 2500 && !(passed[0] && passed[1]); ++frame) {
        // The noses before the step are kept so that a crossing is caught in the very step it
        // happens and can be checked against the arm's state then.
        std::vector<float> before;
        for (ZORVEKTrafficCar* car : cars) before.push_back(Nose(car));
        fastest = std::max(fastest, first->GetSpeed());
        Run(0.02f);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            if (before[i] < kBarrierZ && Nose(cars[i]) >= kBarrierZ) {
                EXPECT_TRUE(gate->isGateOpening) << cars[i]->gameObject().name() << " drove through the closed arm";
                passed[i] = true;
            }
            // Counts time at a standstill within 20 m before the barrier, and stops counting once
            // the car has passed.
            if (!passed[i] && Nose(cars[i]) > kBarrierZ - 20.0f && cars[i]->GetSpeed() < 0.05f) stood[i] += 0.02f;
        }
        // Noses closer than a car's length of 4.4 m would mean that the cars overlap.
        EXPECT_GT(Nose(first) - Nose(second), 4.4f) << "the queue never runs into the car ahead";
    }
    EXPECT_GT(fastest, 9.0f) << "the first car came at the lane's speed";
    EXPECT_TRUE(passed[0] && passed[1]) << "both let through";
    EXPECT_GT(stood[0], 1.5f) << "the first car stood at the barrier";
    EXPECT_GT(stood[1], 1.5f) << "the second car queued";
    Run(3.0f);
    EXPECT_TRUE(gate->carList.empty());
    EXPECT_FALSE(gate->isGateOpening) << "closed behind the cars";
}

TEST_F(TollGateTrafficTest, ACarLeftWaitingWhenTheServedCarDisappearsIsServedInTurn) {
    // The second car, on the lane beside, reaches the gate just after the first: it is the one served.
    ZORVEKTrafficCar* first = Car(12, "First", 1);
    // Starts about 8 m behind the first car, in the lane beside it, and so enters the gate later.
    ZORVEKTrafficCar* second = Car(10, "Second");
    ASSERT_TRUE(RunUntil(20.0f, [&] { return gate->carList.size() == 2u; })) << "both cars inside the gate";
    // The gate has turned to the car that came in last, which leaves the first one inside but
    // unserved.
    ASSERT_EQ(gate->currentAICar.get(), second->transform().GetChild(0)->gameObject().GetComponent<AIBody>());
    // The arm has to be down here, or the first car could pass without being served.
    ASSERT_FALSE(gate->isGateOpening);
    // The car being served goes away (the traffic takes it off the road): its service ends with the arm
    // closed, the first car still before it.
    second->gameObject().SetActive(false);
    bool throughClosed = false;
    // The condition is tested again as time advances, so it also notes whether the nose was past
    // the barrier with the arm closed. The flag is only ever set, so a single such moment is kept.
    const bool through = RunUntil(10.0f, [&] {
        if (Nose(first) >= kBarrierZ && !gate->isGateOpening) throughClosed = true;
        return Nose(first) > kBarrierZ + 2.0f;
    });
    EXPECT_FALSE(throughClosed) << "drove through the closed arm";
    EXPECT_TRUE(through) << "served in turn and let through";
    EXPECT_EQ(payments, 0);
}

}  // namespace
