/*
 * Checks the record of gates a bus has passed, kept as two separate lists, one for entering and
 * one for leaving. Adding a gate also acts on its portal collider, which stays a trigger while the
 * way is open and turns solid when it closes. The lists share gate objects with the caller, or are
 * rebuilt from saved ids alone.
 */
#include "game/route/GateVisited.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "support/EngineFixture.hpp"

namespace {

class GateVisitedTest : public busgame::test::EngineFixture {
protected:
    std::shared_ptr<Gate> MakeGate(const char* id, float yaw) {
        auto gate = std::make_shared<Gate>();
        gate->id = id;
        gate->eulerAngles = {0.0f, yaw, 0.0f};
        engine::GameObject* portal = engine::GameObject::Create(std::string("Portal ") + id);
        // The portal starts as a trigger, so a closed one can only be the work of Add.
        portal->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
        gate->portal = portal;
        return gate;
    }

    static bool PortalOpen(const Gate& gate) { return gate.portal->GetComponent<engine::BoxCollider>()->isTrigger(); }

    GateVisited visited;
};

// The flag passed to Add picks the list: true for entered, false for exited. Of the entered gates
// the terminal S-01 stays open.
TEST_F(GateVisitedTest, EnteredGatesCloseExceptTheTerminalAndExitedStayOpen) {
    auto terminal = MakeGate("S-01", 10.0f);
    auto entry = MakeGate("G-02", 20.0f);
    auto exit = MakeGate("G-01", 30.0f);
    visited.Add(terminal, true);
    visited.Add(entry, true);
    visited.Add(exit, false);

    EXPECT_TRUE(PortalOpen(*terminal));
    EXPECT_FALSE(PortalOpen(*entry));
    EXPECT_TRUE(PortalOpen(*exit));
    EXPECT_EQ(entry->activeEulerAngles.y, 20.0f);
    EXPECT_EQ(visited.GetEnterGateArray(), (std::vector<std::string>{"S-01", "G-02"}));
    EXPECT_EQ(visited.GetExitGateArray(), std::vector<std::string>{"G-01"});

    // A wrong angle is put in on purpose, to show that GetLastVisited writes the gate's own 30
    // degrees back.
    exit->activeEulerAngles = {0.0f, 99.0f, 0.0f};
    EXPECT_EQ(visited.GetLastVisited(false), exit) << "shared with the scene data";
    EXPECT_EQ(exit->activeEulerAngles.y, 30.0f) << "reset to the gate's angles";
}

TEST_F(GateVisitedTest, EmptyListsAndRemovalAreIndependent) {
    EXPECT_EQ(visited.GetLastVisited(true), nullptr);
    EXPECT_EQ(visited.GetLastVisited(false), nullptr);
    // Removing from an empty list must do nothing.
    visited.RemoveLastVisited(true);

    visited.Add(MakeGate("G-01", 0.0f), false);
    visited.RemoveLastVisited(false);
    EXPECT_TRUE(visited.GetExitGateArray().empty());
}

TEST_F(GateVisitedTest, SavedIdsRebuildBareGates) {
    visited.Add(MakeGate("G-09", 0.0f), true);
    // Replaces both lists, so the G-09 added before is gone.
    visited.SetGateArray({"S-01", "G-02"}, {"G-01"});
    EXPECT_EQ(visited.GetEnterGateArray(), (std::vector<std::string>{"S-01", "G-02"}));
    const auto last = visited.GetLastVisited(false);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->id, "G-01");
    // Only the id is restored: a rebuilt gate has no portal, so callers must check for one before
    // using it.
    EXPECT_FALSE(last->portal);
    EXPECT_EQ(last->roadWidth, 0.0f);
}

}  // namespace
