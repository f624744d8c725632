/*
 * Tests sequences, which own their appended tweens and play them one after another on engine
 * frames. The steps all drive the same x and log their completion in calls, so the tests can see
 * both the motion and the order. Time that one step does not use passes to the next within the
 * same frame, and each step reads its start value only when its turn comes.
 */
#include "engine/tween/Sequence.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

class SequenceTest : public busgame::test::EngineFixture {
protected:
    // Linear easing keeps the expected midpoints simple. The log entry holds x as std::to_string
    // prints it, with six decimals, so it also proves that the end value was set before the
    // callback ran.
    std::shared_ptr<Tween> Move(float end, float duration, const std::string& name) {
        return Tweens::To<float>([this] { return x; }, [this](float v) { x = v; }, end, duration)
            ->SetEase(Ease::Linear)
            ->OnComplete([this, name] { calls.push_back(name + " at " + std::to_string(x)); });
    }

    float x = 0.0f;
    std::vector<std::string> calls;
};

TEST_F(SequenceTest, AZeroTimeStepAndTheSlideAfterItStartInTheSameFrame) {
    // The chat bubble's slide: a jump by the offset in zero time, then a slide back to 0.
    x = -10.0f;
    auto sequence = Tweens::CreateSequence()->Append(Move(-20.0f, 0.0f, "jump"))->Append(Move(0.0f, 0.4f, "slide"));
    EXPECT_EQ(Tweens::ActiveCount(), 1u);  // the steps belong to the sequence now
    engine().Frame(0.1f);
    // The jump uses no time, so the slide gets the full 0.1 of its 0.4 seconds: -20 + 20 * 0.25 =
    // -15. Had it taken its start when it was made, it would have begun at -10.
    EXPECT_NEAR(x, -15.0f, 1e-4f);
    EXPECT_EQ(calls, std::vector<std::string>{"jump at -20.000000"});
    engine().Frame(0.3f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(calls.back(), "slide at 0.000000");
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_TRUE(sequence->IsComplete());
}

TEST_F(SequenceTest, TimeLeftOverByOneStepCarriesIntoTheNext) {
    auto sequence = Tweens::CreateSequence()->Append(Move(1.0f, 0.5f, "first"))->Append(Move(3.0f, 1.0f, "second"));
    sequence->OnComplete([this] { calls.push_back("sequence"); });
    engine().Frame(0.75f);
    // The first step ends at 0.5 seconds and leaves 0.25 for the second, which runs from 1 to 3: 1
    // + 2 * 0.25 = 1.5.
    EXPECT_NEAR(x, 1.5f, 1e-4f);
    engine().Frame(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first at 1.000000", "second at 3.000000", "sequence"}));
}

TEST_F(SequenceTest, KillTrueCompletesTheRemainingStepsInOrderAndKillStopsThem) {
    auto done = Tweens::CreateSequence()->Append(Move(1.0f, 1.0f, "a"))->Append(Move(2.0f, 1.0f, "b"));
    // No frame has run yet, so both steps are completed from the start, each with its own
    // callback.
    done->Kill(true);
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a at 1.000000", "b at 2.000000"}));

    calls.clear();
    x = 0.0f;
    auto stopped = Tweens::CreateSequence()->Append(Move(1.0f, 1.0f, "c"));
    engine().Frame(0.5f);
    stopped->Kill();
    engine().Frame(1.0f);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(SequenceTest, AStepWhoseTargetIsDestroyedIsSkipped) {
    GameObject* object = GameObject::Create("Panel");
    auto gone = Move(5.0f, 1.0f, "gone")->SetTarget(object);
    // The step whose target is gone must not use up its time. If it still took its 1 second,
    // "after" would end at 1.5 seconds, but the two frames below add up to only 1.
    auto sequence = Tweens::CreateSequence()->Append(gone)->Append(Move(2.0f, 0.5f, "after"));
    DestroyImmediate(object);
    engine().Frame(0.5f);
    EXPECT_FALSE(gone->IsActive());
    EXPECT_FALSE(gone->IsComplete());
    engine().Frame(0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"after at 2.000000"});
}

TEST_F(SequenceTest, AppendRefusesFinishedOrAlreadyNestedTweens) {
    auto step = Move(1.0f, 1.0f, "step");
    // A tween can belong to one sequence only. A refused Append still returns the sequence, so
    // chaining goes on and only stepCount shows that nothing was added.
    auto first = Tweens::CreateSequence()->Append(step);
    auto second = Tweens::CreateSequence()->Append(step);
    auto killed = Move(1.0f, 1.0f, "killed");
    killed->Kill();
    second->Append(killed);
    EXPECT_EQ(first->stepCount(), 1u);
    EXPECT_EQ(second->stepCount(), 0u);
}

}  // namespace
}  // namespace engine
