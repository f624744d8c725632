/*
 * Follows fingers through their touch phases, first through `Input` with a scripted source and
 * then on a bare `TouchTracker`. Phases and movement come from comparing one update with the one
 * before, so each poll or `Update` stands for a frame and their number and order decide the
 * result.
 */
#include "engine/input/Touch.hpp"

#include <gtest/gtest.h>

#include "engine/input/Input.hpp"

using namespace engine;

namespace {

TEST(TouchTest, PhasesFollowAFingerFromDownToLifted) {
    ScriptedInputSource source;
    Input::SetSource(&source);
    struct Step {
        const char* what;
        int count;
        TouchPhase phase;
        Vector2 delta;
    };
    std::vector<Step> seen;
    // Each call is one frame. With no touch there is nothing at index 0 to read, so `Canceled` and
    // a zero delta are stored as fillers, which the expected "gone" step repeats.
    auto sample = [&](const char* what) {
        Input::Poll();
        const bool any = Input::touchCount() > 0;
        seen.push_back({what, Input::touchCount(), any ? Input::GetTouch(0).phase : TouchPhase::Canceled,
                        any ? Input::GetTouch(0).deltaPosition : Vector2{}});
    };
    source.TouchAt(7, {10, 10});
    sample("down");
    sample("still");
    // From (10, 10) to (14, 7) the movement is (4, -3).
    source.TouchAt(7, {14, 7});
    sample("moved");
    source.LiftTouch(7);
    sample("lifted");
    sample("gone");
    const std::vector<Step> expected = {{"down", 1, TouchPhase::Began, {0, 0}},
                                        {"still", 1, TouchPhase::Stationary, {0, 0}},
                                        {"moved", 1, TouchPhase::Moved, {4, -3}},
                                        {"lifted", 1, TouchPhase::Ended, {0, 0}},
                                        {"gone", 0, TouchPhase::Canceled, {0, 0}}};
    // Stops the test on a length mismatch, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].count, expected[i].count) << seen[i].what;
        EXPECT_EQ(seen[i].phase, expected[i].phase) << seen[i].what;
        EXPECT_EQ(seen[i].delta, expected[i].delta) << seen[i].what;
    }
    Input::Reset();
}

TEST(TouchTest, SeveralFingersKeepTheOrderTheyCameDownIn) {
    TouchTracker tracker;
    tracker.Update({{3, {0, 0}}, {1, {5, 5}}});
    // The second list names finger 1 first, yet finger 3 must stay at index 0 because it came
    // earlier in the first update. Finger 3 moved by one, finger 1 did not move, and finger 9 is
    // new and goes last.
    tracker.Update({{1, {5, 5}}, {3, {1, 0}}, {9, {2, 2}}});
    ASSERT_EQ(tracker.touches().size(), 3u);
    EXPECT_EQ(tracker.touches()[0].fingerId, 3);
    EXPECT_EQ(tracker.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(tracker.touches()[1].phase, TouchPhase::Stationary);
    EXPECT_EQ(tracker.touches()[2].fingerId, 9);
    EXPECT_EQ(tracker.touches()[2].phase, TouchPhase::Began);
}

}  // namespace
