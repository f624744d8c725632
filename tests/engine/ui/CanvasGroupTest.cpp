/*
 * Checks how nested canvas groups combine into the alpha and raycast state seen by an object below
 * them. The cases build a small parent and child tree, set the groups' fields and read the
 * combined result straight away, without stepping the engine.
 */
#include "engine/ui/CanvasGroup.hpp"

#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "WidgetFixture.hpp"

using namespace engine;

namespace {

class CanvasGroupTest : public busgame::test::WidgetFixture {};

TEST_F(CanvasGroupTest, AlphaMultipliesDownTheTreeAndStopsAtAnIgnoringGroup) {
    GameObject* hud = Node("Hud");
    auto* outer = hud->AddComponent<CanvasGroup>();
    GameObject* panel = Node("Panel", hud);
    auto* inner = panel->AddComponent<CanvasGroup>();
    auto* image = Node("Icon", panel)->AddComponent<Image>();
    image->SetColor({1, 1, 1, 0.5f});

    outer->alpha = 0.5f;
    inner->alpha = 0.4f;
    // The icon's own colour alpha counts too: 0.5 * 0.4 * 0.5 = 0.1, while AlphaAt the panel has
    // just the groups, 0.4 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(image->visibleAlpha(), 0.1f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*panel), 0.2f);

    inner->ignoreParentGroups = true;
    // The ignoring group still applies its own alpha: 0.5 * 0.4.
    EXPECT_FLOAT_EQ(image->visibleAlpha(), 0.2f);

    inner->SetEnabled(false);
    // Disabling the group also drops its ignore flag, so the outer one counts again: 0.5 * 0.5.
    EXPECT_FLOAT_EQ(image->visibleAlpha(), 0.25f) << "a disabled group takes no part";
}

TEST_F(CanvasGroupTest, BlocksRaycastsNeedsEveryGroup) {
    GameObject* a = Node("A");
    a->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* b = Node("B", a);
    b->AddComponent<CanvasGroup>();
    EXPECT_FALSE(CanvasGroup::BlocksRaycastsAt(*b));
    EXPECT_TRUE(CanvasGroup::InteractableAt(*b));
}

}  // namespace
