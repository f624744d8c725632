// The pointer to a new city: shown at the screen's edge while the marker is off screen, hidden
// while it shows, and scrolling the map to the marker when tapped.
#include <gtest/gtest.h>

#include "engine/core/Screen.hpp"
#include "tests/game/world/RouteMapFixture.hpp"

namespace {

class NewCityMapManagerTest : public RouteMapFixture {
protected:
    bool ButtonShown() const { return pointer->button->activeSelf(); }
    // The tests place the marker in screen pixels, independent of its map point in the catalogue.
    void MoveMarker(engine::Vector2 to) { Marker("D")->SetLocation(to); }
};

TEST_F(NewCityMapManagerTest, ButtonShowsOnlyWhileTheMarkerIsOffScreenAtTheNearEdge) {
    // The new city has to be named before Build, which sets up the pointer with it as the target.
    newCity = "D";
    Build();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const struct {
        const char* what;
        engine::Vector2 at;
        bool shown;
    } cases[] = {
        {"inside", {width / 2, height / 2}, false},
        {"above 88 % of the height", {width / 2, height * 0.9f}, true},
        {"left", {-50.0f, height / 2}, true},
        {"right", {width + 50.0f, height / 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MoveMarker(c.at);
        Step(2);
        EXPECT_EQ(ButtonShown(), c.shown);
    }
    // The marker is out to the left and far below, so the button goes to the left edge and its
    // height is held at 40 / 2 + 55 = 75.
    MoveMarker({-50.0f, -5000.0f});
    Step(2);
    const auto* rect = pointer->buttonRect.get();
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 40.0f / 2 + 55.0f) << "far below: raised to the lowest place";
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.0f);
    EXPECT_FLOAT_EQ(pointer->arrowRect->anchoredPosition().x, 30.0f) << "the arrow points left";
    MoveMarker({width + 50.0f, 1e6f});
    Step(2);
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 1.0f);
    EXPECT_FLOAT_EQ(pointer->arrowRect->anchoredPosition().x, -30.0f);
    // The upper end is held as well, at 77 % of the canvas height, however far up the marker lies.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0.77f * pointer->myCanvasRect->rect().height);
}

TEST_F(NewCityMapManagerTest, TapScrollsTheMapToTheMarkerInOneSecond) {
    newCity = "D";
    Build();
    auto* scroll = map->GetComponent<engine::ScrollRect>();
    scroll->SetNormalizedPosition({0.0f, 0.0f});
    auto* marker = Marker("D")->GetComponent<engine::RectTransform>();
    marker->SetAnchoredPosition({1000.0f, 250.0f});
    const engine::Vector2 target = pointer->GetScrollPosition(*marker);
    EXPECT_FLOAT_EQ(target.x, 1.0f) << "the content's right end";
    EXPECT_FLOAT_EQ(target.y, 0.0f) << "a quarter of the height";
    pointer->OnButtonClicked();
    StepSeconds(0.5f);
    // Halfway through the second the bounds are wide, so the test does not depend on the exact
    // curve of the movement.
    EXPECT_GT(scroll->normalizedPosition().x, 0.2f);
    EXPECT_LT(scroll->normalizedPosition().x, 0.8f);
    // Together with the first half second this makes 1.2 s, past the end of the scroll, where the
    // position must rest at its target.
    StepSeconds(0.7f);
    EXPECT_NEAR(scroll->normalizedPosition().x, 1.0f, 1e-5f);
}

TEST_F(NewCityMapManagerTest, NoNewCityRunsNoCheck) {
    Build();
    // The marker is well off screen, but without a new city the pointer has no target to follow.
    MoveMarker({-500.0f, -500.0f});
    Step(3);
    EXPECT_TRUE(ButtonShown()) << "the button stays as authored";
    EXPECT_FALSE(pointer->target);
}

}  // namespace
