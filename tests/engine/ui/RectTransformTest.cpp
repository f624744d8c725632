/*
 * Checks the arithmetic that links anchors, pivot, size and offsets to a local position and a
 * rectangle. Most cases place a child under a 400 x 200 panel whose pivot is in the middle, so the
 * panel's corners lie at (-200, -100) and (200, 100) in its own space. The last case takes the
 * size of a root canvas from the screen instead.
 */
#include "engine/ui/RectTransform.hpp"

#include <gtest/gtest.h>

#include "engine/core/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "WidgetFixture.hpp"

using namespace engine;

namespace {

class RectTransformTest : public busgame::test::WidgetFixture {
protected:
    /// A 400 x 200 panel with its pivot in the middle.
    RectTransform* MakePanel() {
        auto* panel = Node("Panel")->GetComponent<RectTransform>();
        panel->SetSizeDelta({400, 200});
        return panel;
    }
};

// Compares the components separately, with what naming the checked property in a failure message.
void ExpectVec(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

TEST_F(RectTransformTest, AnchoredPositionIsMeasuredFromTheAnchorInTheParent) {
    RectTransform* panel = MakePanel();
    auto* child = Node("Child", &panel->gameObject())->GetComponent<RectTransform>();
    child->SetAnchorMin({1, 1});
    child->SetAnchorMax({1, 1});
    child->SetAnchoredPosition({-10, -20});
    const Vector3 local = child->transform().localPosition();
    // The anchor is the panel's top right corner, (200, 100), and adding (-10, -20) gives (190,
    // 80).
    EXPECT_FLOAT_EQ(local.x, 190);
    EXPECT_FLOAT_EQ(local.y, 80);

    // Moving the Transform (as a world move or a tween does) moves the anchored position with it.
    child->transform().SetLocalPosition({0, 0, 5});
    // Local (0, 0) lies (-200, -100) away from the anchor at (200, 100). The z value plays no part
    // in this and is kept.
    ExpectVec(child->anchoredPosition(), {-200, -100}, "after a transform move");
    EXPECT_FLOAT_EQ(child->transform().localPosition().z, 5);
}

TEST_F(RectTransformTest, StretchedRectAndOffsets) {
    RectTransform* panel = MakePanel();
    auto* child = Node("Fill", &panel->gameObject())->GetComponent<RectTransform>();
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetSizeDelta({0, 0});
    child->SetAnchoredPosition({0, 0});
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    const Rect area = child->rect();
    // The insets shrink the panel's size: 400 - 10 - 30 = 360 and 200 - 20 - 40 = 140.
    EXPECT_FLOAT_EQ(area.width, 360);
    EXPECT_FLOAT_EQ(area.height, 140);
    ExpectVec(child->offsetMin(), {10, 20}, "offsetMin");
    ExpectVec(child->offsetMax(), {-30, -40}, "offsetMax");
    // The size delta is offsetMax minus offsetMin, (-30 - 10, -40 - 20). With a central pivot the
    // anchored position is their midpoint, (10 - 30) / 2 and (20 - 40) / 2.
    ExpectVec(child->sizeDelta(), {-40, -60}, "sizeDelta");
    ExpectVec(child->anchoredPosition(), {-10, -10}, "anchoredPosition");
}

TEST_F(RectTransformTest, ChangingAnchorsOrPivotKeepsTheAnchoredPosition) {
    RectTransform* panel = MakePanel();
    auto* child = Node("Child", &panel->gameObject())->GetComponent<RectTransform>();
    child->SetAnchoredPosition({15, 25});
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({0, 0});
    child->SetPivot({0, 1});
    ExpectVec(child->anchoredPosition(), {15, 25}, "kept");
    // The anchor is now the bottom left corner, so x is -200 + 15. With the pivot on the top edge,
    // the rectangle reaches down by its full height of 100.
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, -185);
    EXPECT_FLOAT_EQ(child->rect().y, -100);
}

TEST_F(RectTransformTest, ScreenSpaceRootCanvasCoversTheScreen) {
    Screen::SetResolution(1280, 720, true);
    GameObject* root = Node("Canvas");
    root->AddComponent<Canvas>()->scaleFactor = 2;
    const Rect area = root->GetComponent<RectTransform>()->rect();
    // Canvas units are screen pixels divided by the scale factor: 1280 / 2 and 720 / 2.
    EXPECT_FLOAT_EQ(area.width, 640);
    EXPECT_FLOAT_EQ(area.height, 360);
    Screen::Reset();
}

}  // namespace
