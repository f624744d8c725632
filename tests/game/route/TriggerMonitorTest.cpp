// The bus's trigger monitor: restore points, pickup and drop points of a track become events.
#include "game/route/TriggerMonitor.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "RouteFixture.hpp"

namespace {

// Moves a bus with a TriggerMonitor through tagged trigger volumes and checks which gameplay
// events result. Listeners registered in the constructor turn each restore, pickup and drop event
// into one line of text in a shared list, so a single comparison covers kind, name, track and
// order. A test first makes its triggers and takes a step, then calls Visit for each place in
// turn.
class TriggerMonitorTest : public RouteFixture {
protected:
    TriggerMonitorTest() {
        bus->gameObject().AddComponent<TriggerMonitor>();
        Step();
        EventManager::AddListener<GameplayEvent::HitRestorePoint>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::HitRestorePoint&) { events.push_back("restore"); });
        EventManager::AddListener<GameplayEvent::PickupArea>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::PickupArea& e) {
                events.push_back("pickup " + e.triggerObject->name());
            });
        EventManager::AddListener<GameplayEvent::DropArea>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::DropArea& e) {
                events.push_back("drop " + e.triggerObject->name() + " on track " + std::to_string(e.trackIndex));
            });
    }
    // The listeners capture this fixture, so they have to go before it does. Removal uses the same
    // identity, the fixture's address, as registration.
    ~TriggerMonitorTest() override {
        EventManager::RemoveListener<GameplayEvent::HitRestorePoint>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<GameplayEvent::PickupArea>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<GameplayEvent::DropArea>(ListenerIdentity::Of(this));
    }

    /// Drives the bus into the trigger at `position` and out again.
    void Visit(engine::Vector3 position) {
        PlaceBus(position);
        Step();
        PlaceBus(kAway);
    }

    std::vector<std::string> events;
};

TEST_F(TriggerMonitorTest, TaggedTriggersRaiseTheirEventsAndARestorePointTakesTheBusPose) {
    route->SetTrackIndex(2);
    MakeTrigger("Restore", TagManager::RestorePoint, {0.0f, 0.0f, 100.0f});
    MakeTrigger("Stop A", TagManager::PickupPoint, {0.0f, 0.0f, 200.0f});
    MakeTrigger("Terminal", TagManager::DropPoint, {0.0f, 0.0f, 300.0f});
    // The sign is the control: its visit comes last and must add no fourth entry.
    MakeTrigger("Sign", "Untagged", {0.0f, 0.0f, 400.0f});
    Step();

    // The heading is set before the visit, so the 90 degrees read from the restore point below
    // come from the bus.
    bus->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    Visit({0.0f, 0.0f, 100.0f});
    EXPECT_EQ(events, std::vector<std::string>{"restore"});
    const engine::Transform* point = route->restorePoint->Get();
    EXPECT_NEAR(point->position().z, 100.0f, 0.01f);
    EXPECT_NEAR(point->eulerAngles().y, 90.0f, 0.01f);

    Visit({0.0f, 0.0f, 200.0f});
    Visit({0.0f, 0.0f, 300.0f});
    Visit({0.0f, 0.0f, 400.0f});
    EXPECT_EQ(events, (std::vector<std::string>{"restore", "pickup Stop A", "drop Terminal on track 2"}));
}

TEST_F(TriggerMonitorTest, ABodyNotTaggedPlayerRaisesNothing) {
    MakeTrigger("Stop A", TagManager::PickupPoint, {0.0f, 0.0f, 200.0f});
    MakeTrigger("Restore", TagManager::RestorePoint, {0.0f, 0.0f, 100.0f});
    // Both triggers keep tags that normally raise events, so the silence is due to the tag of the
    // body alone.
    bus->gameObject().SetTag("Untagged");
    Step();
    Visit({0.0f, 0.0f, 200.0f});
    Visit({0.0f, 0.0f, 100.0f});
    EXPECT_TRUE(events.empty());
    // The pose is guarded by the same check as the events: the restore point is still at the
    // origin.
    EXPECT_EQ(route->restorePoint->Get()->position(), engine::Vector3::zero());
}

}  // namespace
