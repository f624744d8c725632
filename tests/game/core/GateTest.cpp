/*
 * Checks that Gate bars a passage by switching its portal's box collider from trigger to solid,
 * and frees it by switching back. Gate reaches the collider through the portal its owner sets, and
 * does nothing when either is missing.
 */
#include "game/core/Gate.hpp"

#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider.hpp"
#include "support/EngineFixture.hpp"

namespace {

using GateTest = busgame::test::EngineFixture;

TEST_F(GateTest, CloseMakesThePortalSolidAndOpenMakesItATriggerAgain)
{
    engine::GameObject* portal = engine::GameObject::Create("Portal");
    auto* box = portal->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    Gate gate;
    gate.portal = portal;

    gate.Close();
    EXPECT_FALSE(box->isTrigger());
    // Closing twice leaves the box solid, so Close() sets a state and does not toggle it.
    gate.Close();
    EXPECT_FALSE(box->isTrigger());
    gate.Open();
    EXPECT_TRUE(box->isTrigger());
}

TEST_F(GateTest, WithoutAPortalOrItsBoxNothingHappens)
{
    Gate noPortal;
    noPortal.Close();
    noPortal.Open();

    engine::GameObject* bare = engine::GameObject::Create("Bare");
    Gate noBox;
    noBox.portal = bare;
    noBox.Close();
    EXPECT_EQ(bare->GetComponent<engine::BoxCollider>(), nullptr);

    engine::GameObject* gone = engine::GameObject::Create("Gone");
    gone->AddComponent<engine::BoxCollider>();
    Gate destroyed;
    destroyed.portal = gone;
    engine::DestroyImmediate(gone);
    // The portal reference turns false by itself when its object is destroyed.
    EXPECT_FALSE(destroyed.portal);
    destroyed.Close();
    destroyed.Open();
}

}  // namespace
