/*
 * Tests single tweens from creation to their end, driven by engine frames of chosen length. A
 * tween waits out its delay, reads its start value, then on each frame sets the eased value and
 * runs its update callback, and at the end runs its completion callback once. Kill cuts this
 * short, either where the value stands or with a jump to the end. The shared list of active tweens
 * is checked through ActiveCount and KillAll, and it must be renewed when the engine restarts.
 */
#include "engine/tween/Tweens.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

class TweensTest : public busgame::test::EngineFixture {
protected:
    TweensTest() { Tweens::Init(); }

    // Both lambdas work on the fixture's value, so two of these tweens running at once would
    // overwrite each other. Tests that need separate motion bring their own variable.
    std::shared_ptr<Tween> FloatTween(float end, float duration) {
        return Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }

    float value = 0.0f;
    std::vector<std::string> calls;
};

TEST_F(TweensTest, ValueFollowsTheEaseAtSampleTimes) {
    value = 10.0f;
    FloatTween(20.0f, 1.0f)->SetEase(Ease::OutQuart);
    EXPECT_EQ(value, 10.0f);  // nothing moves before the first frame
    engine().Frame(0.25f);
    // OutQuart at a quarter of the time is 1 - 0.75^4, about 0.684, so the value is near 16.84. At
    // half the time it is 1 - 0.5^4 = 0.9375, which gives 19.375.
    EXPECT_NEAR(value, 10.0f + 10.0f * (1.0f - 0.75f * 0.75f * 0.75f * 0.75f), 1e-4f);
    engine().Frame(0.25f);
    EXPECT_NEAR(value, 19.375f, 1e-4f);
    engine().Frame(0.5f);
    EXPECT_EQ(value, 20.0f);
}

TEST_F(TweensTest, DefaultEaseIsOutQuadAndTheStartIsTakenAtTheFirstStep) {
    auto tween = FloatTween(4.0f, 1.0f);
    value = 2.0f;  // moved after the tween was made: the tween starts from here
    engine().Frame(0.5f);
    // OutQuad at half the time is 0.75, so the value is 2 + 2 * 0.75 = 3.5. A start taken at
    // creation would give 3.
    EXPECT_NEAR(value, 2.0f + 2.0f * 0.75f, 1e-5f);
    EXPECT_EQ(tween->ease(), Ease::OutQuad);
}

TEST_F(TweensTest, VectorAndColourValuesMoveEveryComponent) {
    Vector3 position{0, 0, 0};
    Color color{0, 0, 0, 0};
    // The lambdas hold references to locals, so both tweens have to finish before this test
    // returns. The frames add up to 2 seconds, the longer of the two durations.
    Tweens::To<Vector3>([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3{2, 4, -8}, 1.0f)
        ->SetEase(Ease::Linear);
    Tweens::To<Color>([&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0.25f, 1}, 2.0f)
        ->SetEase(Ease::Linear);
    engine().Frame(0.5f);
    EXPECT_NEAR(position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(position.y, 2.0f, 1e-5f);
    EXPECT_NEAR(position.z, -4.0f, 1e-5f);
    // After 0.5 of 2 seconds the colour is a quarter of the way, while the position, with half the
    // duration, is at its midpoint.
    EXPECT_NEAR(color.r, 0.25f, 1e-5f);
    EXPECT_NEAR(color.a, 0.25f, 1e-5f);
    engine().Frame(1.5f);
    EXPECT_EQ(position, (Vector3{2, 4, -8}));
    EXPECT_EQ(color, (Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(TweensTest, GameTimeStandsStillAtTimeScaleZeroAndRealTimeRunsOn) {
    float real = 0.0f;
    FloatTween(1.0f, 1.0f)->SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, which a menu animation needs while the
    // game is paused.
    auto realTween = Tweens::To<float>([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
                         ->SetEase(Ease::Linear)
                         ->SetUpdate(true);
    Time::SetTimeScale(0.0f);
    engine().Frame(0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-5f);
    Time::SetTimeScale(0.5f);
    engine().Frame(0.5f);
    // The paused frame added nothing, and 0.5 seconds at half scale add 0.25 seconds of game time.
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_FALSE(realTween->IsActive());
}

TEST_F(TweensTest, DelayHoldsTheStartAndItsRemainderCountsTowardsTheTween) {
    auto tween = FloatTween(1.0f, 1.0f)->SetEase(Ease::Linear)->SetDelay(0.5f);
    engine().Frame(0.25f);
    value = 0.5f;  // the start is read only once the delay is over
    engine().Frame(0.5f);
    // The frames give 0.75 seconds, of which the delay takes 0.5. The remaining 0.25 moves the
    // value from 0.5 to 0.625, and elapsed counts only the time after the delay.
    EXPECT_NEAR(value, 0.5f + 0.5f * 0.25f, 1e-5f);
    EXPECT_NEAR(tween->elapsed(), 0.25f, 1e-5f);
}

TEST_F(TweensTest, CompletionRunsUpdateThenCompleteOnceAndEndsTheTween) {
    auto tween = FloatTween(1.0f, 0.5f)
                     ->OnUpdate([&] { calls.push_back("update " + std::to_string(value)); })
                     ->OnComplete([&] { calls.push_back("complete " + std::to_string(value)); });
    engine().Frame(0.25f);
    EXPECT_TRUE(tween->IsActive());
    // Overshoots the 0.5 second duration, and the value must stop at 1. The further frame proves
    // that neither callback runs again.
    engine().Frame(0.5f);
    engine().Frame(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"update 0.750000", "update 1.000000", "complete 1.000000"}));
    EXPECT_FALSE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweensTest, ZeroDurationCompletesAtTheNextStep) {
    auto tween = FloatTween(3.0f, 0.0f)->OnComplete([&] { calls.push_back("complete"); });
    // Even with no duration the setter waits for a frame, so the caller can still attach callbacks
    // after creating the tween.
    EXPECT_EQ(value, 0.0f);
    Step();
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(calls, std::vector<std::string>{"complete"});
}

TEST_F(TweensTest, KillStopsWithoutCompletingAndKillTrueJumpsToTheEnd) {
    auto stopped = FloatTween(1.0f, 1.0f)->OnComplete([&] { calls.push_back("stopped complete"); });
    float other = 0.0f;
    auto finished = Tweens::To<float>([&] { return other; }, [&](float v) { other = v; }, 5.0f, 1.0f)
                        ->OnUpdate([&] { calls.push_back("finished update"); })
                        ->OnComplete([&] { calls.push_back("finished complete"); });
    engine().Frame(0.25f);
    const float reached = value;
    // Drops the update logged by the ordinary frame, so that only what Kill(true) triggers is
    // compared below.
    calls.clear();
    stopped->Kill();
    finished->Kill(true);
    EXPECT_FALSE(stopped->IsActive());
    EXPECT_FALSE(stopped->IsComplete());
    EXPECT_EQ(other, 5.0f);
    EXPECT_TRUE(finished->IsComplete());
    engine().Frame(1.0f);
    EXPECT_EQ(value, reached);
    EXPECT_EQ(calls, (std::vector<std::string>{"finished update", "finished complete"}));
    finished->Kill(true);  // no longer active: nothing runs again
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TweensTest, KillTrueBeforeTheFirstStepStillReachesTheEnd) {
    value = 7.0f;
    auto tween = FloatTween(9.0f, 2.0f)->SetDelay(1.0f);
    // Completing early also skips the delay. The value goes straight to 9, though the start was
    // never read.
    tween->Kill(true);
    EXPECT_EQ(value, 9.0f);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweensTest, ATweenStartedFromACompletionCallbackBeginsNextFrame) {
    float second = 0.0f;
    std::shared_ptr<Tween> follow;
    FloatTween(1.0f, 0.1f)->OnComplete([&] {
        follow = Tweens::To<float>([&] { return second; }, [&](float v) { second = v; }, 1.0f, 1.0f)
                     ->SetEase(Ease::Linear);
    });
    // The first tween leaves 0.1 seconds unused, but its follower gets none of it. This differs
    // from a sequence, where the remainder carries over.
    engine().Frame(0.2f);
    ASSERT_TRUE(follow);
    EXPECT_EQ(second, 0.0f);
    engine().Frame(0.5f);
    EXPECT_NEAR(second, 0.5f, 1e-5f);
}

TEST_F(TweensTest, KillingTheRunningTweenFromItsOwnUpdateSkipsItsCompletion) {
    std::shared_ptr<Tween> tween;
    // The callback captures the pointer by reference. A copy would make the tween hold a shared
    // pointer to itself and never be freed.
    tween = FloatTween(1.0f, 0.1f)
                ->OnUpdate([&] { tween->Kill(); })
                ->OnComplete([&] { calls.push_back("complete"); });
    // The frame is long enough to finish the tween, so completion must be decided after the update
    // callback has returned, by checking that the tween is still active.
    engine().Frame(0.5f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(tween->IsActive());
    tween.reset();
}

TEST_F(TweensTest, KillAllStopsEveryTween) {
    auto a = FloatTween(1.0f, 1.0f);
    auto b = FloatTween(2.0f, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 2u);
    // The return value is the number of tweens stopped, and the handles held here stay valid to
    // query.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_FALSE(a->IsActive());
    EXPECT_FALSE(b->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweensTest, AnEngineRestartDropsTheOldTweensAndStepsNewOnes) {
    auto old = FloatTween(1.0f, 1.0f)->OnComplete([&] { calls.push_back("old complete"); });
    // The test still holds the old tween, so the restart has to mark it inactive. Dropping it from
    // the list would not be enough.
    RestartEngine();
    EXPECT_FALSE(old->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    // The new engine gets the step from the first tween made on it, without an Init.
    value = 0.0f;
    FloatTween(1.0f, 0.5f);
    engine().Frame(1.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(calls.empty());
    Tweens::Init();  // again on the same engine: still one step, not two
    FloatTween(2.0f, 1.0f)->SetEase(Ease::Linear);
    engine().Frame(0.5f);
    // Half of the way from 1 to 2 is 1.5. A second registered step would advance the tween twice
    // per frame and give 2.
    EXPECT_NEAR(value, 1.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
