// Constructors of the gameplay and interface messages: stored payloads and the second constructors.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/UIEvent.hpp"

namespace {

// The pointers are made-up addresses that serve only as distinct values to compare; dereferencing
// one would be undefined behaviour, so the cases must never look behind them.
TEST(MessageCatalogueTest, ConstructorsStoreTheirArgumentsInTheFieldsOfTheSameNames) {
    auto* const sceneObject = reinterpret_cast<engine::GameObject*>(0x10);
    auto* const passenger = reinterpret_cast<PassengerAI*>(0x20);
    auto* const spawner = reinterpret_cast<PassengerSpawner*>(0x30);
    auto* const container = reinterpret_cast<AccessoryContainer*>(0x40);
    int finished = 0;

    // Each case builds its message inside a callback, so one loop can run them all although the
    // message types differ. The callbacks capture locals of the test by reference and must not
    // outlive it.
    const struct Case {
        const char* name;
        std::function<void()> check;
    } cases[] = {
        {"TollPaid",
         [] {
             GameplayEvent::TollPaid e("user-7", 12000, "T-02");
             EXPECT_EQ(e.UserId, "user-7");
             EXPECT_EQ(e.TotalPaid, 12000);
             EXPECT_EQ(e.TollGateId, "T-02");
         }},
        {"DropArea",
         [&] {
             GameplayEvent::DropArea e(sceneObject, 3);
             EXPECT_EQ(e.triggerObject, sceneObject);
             EXPECT_EQ(e.trackIndex, 3);
         }},
        {"PassengerOnBoard",
         [&] {
             GameplayEvent::PassengerOnBoard both(passenger, spawner);
             EXPECT_EQ(both.passenger, passenger);
             EXPECT_EQ(both.owner, spawner);
             // The shorter constructor leaves the owner null, so a listener has to test it before
             // use.
             GameplayEvent::PassengerOnBoard alone(passenger);
             EXPECT_EQ(alone.passenger, passenger);
             EXPECT_EQ(alone.owner, nullptr);
         }},
        {"CranePlayerToPosition",
         [&] {
             // The constructor only stores the callback. The count reaches 1 through the explicit
             // call below, not through building the message.
             GameplayEvent::CranePlayerToPosition e({1, 2, 3}, [&] { ++finished; });
             EXPECT_EQ(e.Position.y, 2.0f);
             e.OnFinish();
             EXPECT_EQ(finished, 1);
         }},
        {"VehicleCameraChanged",
         [] { EXPECT_EQ(GameplayEvent::VehicleCameraChanged(VehicleCameraMode::DriverView).mode,
                        VehicleCameraMode::DriverView); }},
        {"ShowNotification",
         [] {
             // A null action becomes an empty callback that tests false. Calling an empty
             // std::function throws, so the receiver must test it first.
             UIEvent::ShowNotification e("toll_info", nullptr, "Pay");
             EXPECT_EQ(e.InfoText, "toll_info");
             EXPECT_FALSE(e.OnAction);
             EXPECT_EQ(e.ActionText, "Pay");
         }},
        {"OnAccessorySelected",
         [&] {
             UIEvent::OnAccessorySelected e("X1", container, true);
             EXPECT_EQ(e.accessoryID, "X1");
             EXPECT_EQ(e.container, container);
             EXPECT_TRUE(e.isSelected);
         }},
        {"OnAccessoryTabOpened",
         [] {
             // The list of types is stored in the given order, and the two flags differ so that
             // swapping them would be noticed.
             UIEvent::OnAccessoryTabOpened e({2, 5}, true, false);
             EXPECT_EQ(e.compatibleTypes, (std::vector<int>{2, 5}));
             EXPECT_TRUE(e.isOpen);
             EXPECT_FALSE(e.rootOnly);
         }},
        {"AccessoryCosmeticQueue",
         [] {
             BusAccessoryColor::CustomColor color;
             color.purchaseID = "X1-RT2I0";
             // Each part is optional: only the colour is set here, and the two parts passed as
             // nullopt stay without a value rather than getting a default one.
             UIEvent::AccessoryCosmeticQueue e(std::nullopt, color, std::nullopt);
             EXPECT_FALSE(e.customText.has_value());
             // A failed ASSERT returns only from this lambda, which keeps the next line from
             // reading an empty optional while the remaining cases still run.
             ASSERT_TRUE(e.customColor.has_value());
             EXPECT_EQ(e.customColor->purchaseID, "X1-RT2I0");
             EXPECT_FALSE(e.customStrobeColor.has_value());
         }},
    };
    for (const auto& c : cases) {
        // The trace adds the case name to each failure, since all the checks are run from the same
        // line.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// Several messages have a long constructor for showing something and a short one taking a single
// flag for hiding it. The short one must leave texts empty, numbers at zero and callbacks unset,
// so that nothing from an earlier message seems to apply.
TEST(MessageCatalogueTest, SecondConstructorsFillTheStatedDefaults) {
    const UIEvent::ShowLoading full("Buying", LoadingMode::Text, true, [] {});
    EXPECT_EQ(full.message, "Buying");
    EXPECT_EQ(full.mode, LoadingMode::Text);
    EXPECT_TRUE(full.show);
    EXPECT_TRUE(full.CloseAction);
    const UIEvent::ShowLoading hide(false);
    EXPECT_EQ(hide.message, "");
    EXPECT_EQ(hide.mode, LoadingMode::Plain);
    EXPECT_FALSE(hide.show);
    EXPECT_FALSE(hide.CloseAction);

    // Show is not an argument of the long form but is set by it, and the whole numbers 80 and 100
    // are stored as floats.
    const UIEvent::FullScreenLoading bar(80, 100, "Preparing Bus");
    EXPECT_TRUE(bar.Show);
    EXPECT_EQ(bar.ProgressMin, 80.0f);
    EXPECT_EQ(bar.ProgressMax, 100.0f);
    EXPECT_EQ(bar.Message, "Preparing Bus");
    const UIEvent::FullScreenLoading hideBar(false);
    EXPECT_FALSE(hideBar.Show);
    EXPECT_EQ(hideBar.ProgressMin, 0.0f);
    EXPECT_EQ(hideBar.ProgressMax, 0.0f);
    EXPECT_EQ(hideBar.Message, "");

    const UIEvent::ShowIncomePopupUI income("Station A", 4, 20000, [] {}, [] {});
    EXPECT_TRUE(income.active);
    EXPECT_EQ(income.currentStation, "Station A");
    EXPECT_EQ(income.totalPassenger, 4);
    EXPECT_EQ(income.totalIncome, 20000);
    // Both callbacks must be set for this to hold, while the matching check for the closing
    // message fails if either one is set.
    EXPECT_TRUE(income.onComplete && income.onBonusTaken);
    const UIEvent::ShowIncomePopupUI closeIncome(false);
    EXPECT_FALSE(closeIncome.active);
    EXPECT_EQ(closeIncome.currentStation, "");
    EXPECT_EQ(closeIncome.totalPassenger, 0);
    EXPECT_EQ(closeIncome.totalIncome, 0);
    EXPECT_FALSE(closeIncome.onComplete || closeIncome.onBonusTaken);

    // Given only an id, the message carries a null cartItem, so a listener must test the pointer
    // before reading the item.
    const UIEvent::CartUpdate removal(std::string("X1-RT2I0"));
    EXPECT_EQ(removal.newPurchaseID, "X1-RT2I0");
    EXPECT_EQ(removal.cartItem, nullptr);

    const UIEvent::ShowPopup fresh;
    ASSERT_NE(fresh.parameter, nullptr);
    EXPECT_EQ(fresh.parameter->mode, PopupMode::Error);
    EXPECT_TRUE(fresh.parameter->translateLanguage);
    EXPECT_TRUE(fresh.parameter->pauseGameState);
    EXPECT_FALSE(fresh.parameter->showCloseButton);
    // Both messages are alive during the comparison, so different pointers prove that each one
    // creates its own parameter object. A shared default would let changes to one popup leak into
    // the next.
    EXPECT_NE(fresh.parameter, UIEvent::ShowPopup().parameter);
}

// The message owns a copy of the properties: renaming the portal to G-02 after construction leaves
// S-01 in the message. The raiser may therefore reuse or drop its own object.
TEST(MessageCatalogueTest, SpawnPropertiesAreCopiedIntoTheMessage) {
    SpawnAreaProperties properties;
    properties.PortalId = "S-01";
    properties.CurrentCityLabel = "Harbour";
    properties.HasGate = true;

    GameplayEvent::PlayerSpawnedOnPortal message(properties);
    properties.PortalId = "G-02";
    EXPECT_EQ(message.Properties.PortalId, "S-01");
    EXPECT_EQ(message.Properties.CurrentCityLabel, "Harbour");
    EXPECT_TRUE(message.Properties.HasGate);

    // Listeners receive the raiser's message itself, not a copy.
    EventManager::RemoveAllListeners();
    // The address of this local serves as the listener's identity; its value is never read.
    int token = 0;
    const GameplayEvent::PlayerSpawnedOnPortal* seen = nullptr;
    EventManager::AddListener<GameplayEvent::PlayerSpawnedOnPortal>(
        ListenerIdentity::Of(&token), [&](const GameplayEvent::PlayerSpawnedOnPortal& e) { seen = &e; });
    EventManager::TriggerEvent(message);
    EXPECT_EQ(seen, &message);
    // The listener writes to a local of this test through a reference, so it has to be removed
    // before the test returns.
    EventManager::RemoveAllListeners();
}

}  // namespace
