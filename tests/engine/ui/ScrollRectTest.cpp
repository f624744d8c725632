/*
 * Checks that a scroll view keeps its normalized position between 0 and 1 on both axes and
 * notifies listeners of real changes, whichever setter is used.
 */
#include "engine/ui/ScrollRect.hpp"

#include <gtest/gtest.h>

#include "WidgetFixture.hpp"

using namespace engine;

namespace {

class ScrollRectTest : public busgame::test::WidgetFixture {};

TEST_F(ScrollRectTest, PositionsAreClampedAndChangesNotified) {
    auto* scroll = Node("List")->AddComponent<ScrollRect>();
    std::vector<Vector2> seen;
    scroll->onValueChanged.AddListener([&seen](Vector2 p) { seen.push_back(p); });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1) << "starts at the top";

    scroll->SetVerticalNormalizedPosition(0.25f);
    scroll->SetHorizontalNormalizedPosition(3);
    scroll->SetVerticalNormalizedPosition(-1);
    scroll->SetNormalizedPosition({1, 0});
    // Four calls give three entries: 3 is clamped to 1 and -1 to 0, which leaves the position at
    // {1, 0}, so the last call changes nothing.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_FLOAT_EQ(seen[0].y, 0.25f);
    EXPECT_FLOAT_EQ(seen[1].x, 1);
    EXPECT_FLOAT_EQ(seen[2].y, 0);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().x, 1);
}

}  // namespace
