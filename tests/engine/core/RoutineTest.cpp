/*
 * Drives coroutine sequences and delayed calls frame by frame and checks when they resume and what
 * ends them. `StartRoutine` runs a `Host` sequence up to its first wait; later `Step` calls let
 * the scheduler resume it once that wait is over. Progress goes into `steps`, where the "late"
 * entry from `LateUpdate` marks a fixed point in each frame to compare against. The later tests
 * turn to lifetime: stopping by handle, deactivation, destruction and scene loads, with
 * `runningCount` showing what is left.
 */
#include "engine/core/Routine.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/RoutineScheduler.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

// Hosts the sequences under test; each writes its progress into `steps`.
class Host : public Behaviour {
public:
    std::vector<std::string> steps;
    bool flag = false;
    WaitForSeconds blink{0.1f};  // one wait object awaited again and again
    // Must be set before `Operation` is started, because that sequence awaits it in its first
    // segment.
    std::shared_ptr<AsyncOperation> op;

    Routine FirstSegment() {
        steps.push_back("before");
        co_await NextFrame();
        steps.push_back("after");
    }
    Routine GameAndRealTime() {
        co_await WaitForSeconds(1.0f);
        steps.push_back("game");
    }
    Routine RealTime() {
        co_await WaitForSecondsRealtime(1.0f);
        steps.push_back("real");
    }
    Routine Blink(int times) {
        for (int i = 0; i < times; ++i) {
            co_await blink;
            steps.push_back("blink" + std::to_string(i));
        }
    }
    Routine Child() {
        steps.push_back("child start");
        co_await NextFrame();
        steps.push_back("child end");
    }
    Routine Parent() {
        steps.push_back("parent start");
        co_await Child();
        steps.push_back("parent end");
    }
    // Needs the flag to go true and then false again; while it stays true the second wait holds.
    Routine UntilFlag() {
        co_await WaitUntil([this] { return flag; });
        steps.push_back("until");
        co_await WaitWhile([this] { return flag; });
        steps.push_back("while");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        steps.push_back("eof");
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate();
        steps.push_back("fixed");
    }
    Routine Operation() {
        co_await op;
        steps.push_back("op done");
    }
    // The tag is taken by value so that it lives in the coroutine frame; a reference to the
    // caller's temporary would dangle after the first wait.
    Routine Forever(std::string tag) {
        // Owns heap memory in its frame: a frame that is never destroyed shows up as a leak.
        std::vector<std::string> payload(8, tag);
        for (;;) {
            co_await NextFrame();
            steps.push_back(payload.front());
        }
    }
    // Stops itself while its own frame is executing. The body still runs on to the next
    // `co_await`, so the scheduler can't destroy the frame inside `StopAllRoutines`; it has to
    // wait until control has left it.
    Routine StopsItself() {
        steps.push_back("stopping");
        StopAllRoutines();
        co_await NextFrame();
        steps.push_back("not reached");
    }
    // Marks where `LateUpdate` falls, so the order of entries shows whether a sequence resumed
    // before or after it.
    void LateUpdate() override { steps.push_back("late"); }
};

class RoutineTest : public busgame::test::EngineFixture {
protected:
    Host* MakeHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
    static int Count(const Host& h, const std::string& s) {
        return static_cast<int>(std::count(h.steps.begin(), h.steps.end(), s));
    }
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStartThenOncePerFrame) {
    Host* h = MakeHost();
    RoutineHandle handle = h->StartRoutine(h->FirstSegment());
    EXPECT_EQ(h->steps, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(handle);
    Step();
    EXPECT_EQ(h->steps, (std::vector<std::string>{"before", "after", "late"})) << "resumes after Update";
    // The body has run to its end, so the handle no longer counts as running.
    EXPECT_FALSE(engine().routines().IsRunning(handle));
}

TEST_F(RoutineTest, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeGoesOn) {
    Host* h = MakeHost();
    h->StartRoutine(h->GameAndRealTime());
    h->StartRoutine(h->RealTime());
    Time::SetTimeScale(0.0f);
    // 1.5 s of real time is enough for the 1 s real-time wait, while game time gains nothing at
    // scale 0.
    StepSeconds(1.5f);
    EXPECT_EQ(Count(*h, "real"), 1);
    EXPECT_EQ(Count(*h, "game"), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    Time::SetTimeScale(1.0f);
    // Game time is now about 0.9 s, short of the 1 s wait; the next 0.2 s takes it past.
    StepSeconds(0.9f);
    EXPECT_EQ(Count(*h, "game"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(Count(*h, "game"), 1);
}

TEST_F(RoutineTest, OneWaitObjectServesManyAwaitsAndSeveralSequences) {
    Host* h = MakeHost();
    // Both sequences await the same `blink` member, so the deadline must belong to each await and
    // not to the wait object.
    h->StartRoutine(h->Blink(3));
    h->StartRoutine(h->Blink(1));
    StepSeconds(0.12f);
    EXPECT_EQ(Count(*h, "blink0"), 2);
    // About 0.34 s in total covers the three 0.1 s waits of the first sequence; the second ended
    // after "blink0".
    StepSeconds(0.22f);
    EXPECT_EQ(Count(*h, "blink1"), 1);
    EXPECT_EQ(Count(*h, "blink2"), 1);
}

TEST_F(RoutineTest, NestedSequenceRunsAtOnceAndParentResumesWhenItEnds) {
    Host* h = MakeHost();
    h->StartRoutine(h->Parent());
    // The child runs to its first wait before `StartRoutine` returns, with no extra frame for the
    // nesting.
    EXPECT_EQ(h->steps, (std::vector<std::string>{"parent start", "child start"}));
    Step();
    // The parent goes on in the same frame in which the child ends.
    EXPECT_EQ(h->steps, (std::vector<std::string>{"parent start", "child start", "child end", "parent end", "late"}));
}

TEST_F(RoutineTest, ConditionsEndOfFrameFixedStepAndOperations) {
    Host* h = MakeHost();
    h->op = std::make_shared<AsyncOperation>();
    h->StartRoutine(h->UntilFlag());
    h->StartRoutine(h->EndOfFrame());
    h->StartRoutine(h->Operation());
    Step();
    EXPECT_EQ(h->steps, (std::vector<std::string>{"late", "eof"})) << "end-of-frame waits resume after LateUpdate";
    // The true flag releases `WaitUntil`, but the `WaitWhile` right behind it now holds, so
    // "while" must wait for the flag to drop.
    h->flag = true;
    Step();
    EXPECT_EQ(Count(*h, "until"), 1);
    EXPECT_EQ(Count(*h, "while"), 0);
    h->flag = false;
    h->op->Complete();
    Step();
    EXPECT_EQ(Count(*h, "while"), 1);
    EXPECT_EQ(Count(*h, "op done"), 1);

    h->StartRoutine(h->Fixed());
    Step();  // 1/60 s added to a 1/60 s remainder: one 0.02 s step is due
    EXPECT_EQ(Count(*h, "fixed"), 1);
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
    Host* a = MakeHost("a");
    RoutineHandle first = a->StartRoutine(a->Forever("a1"));
    a->StartRoutine(a->Forever("a2"));
    Step();
    EXPECT_EQ(Count(*a, "a1"), 1);
    // Ends one sequence of the host; "a2" on the same behaviour goes on and reaches 2.
    a->StopRoutine(first);
    Step();
    EXPECT_EQ(Count(*a, "a1"), 1);
    EXPECT_EQ(Count(*a, "a2"), 2);

    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    Step(2);
    EXPECT_EQ(Count(*a, "a2"), 2) << "deactivation ends the object's sequences for good";

    a->SetEnabled(false);
    // Started while the behaviour is already disabled: being disabled neither prevents a start nor
    // stops the frames, unlike an inactive object.
    a->StartRoutine(a->Forever("disabled"));
    Step();
    EXPECT_EQ(Count(*a, "disabled"), 1) << "a disabled behaviour's sequences keep running";

    Host* b = MakeHost("b");
    b->StartRoutine(b->Forever("b"));
    Destroy(&b->gameObject());
    Step(2);
    // The one left is the "disabled" sequence of `a`; that of `b` went with its object.
    EXPECT_EQ(engine().routines().runningCount(), 1u);

    // `StopAllRoutines` also ends the "disabled" sequence, which is why the count below falls to
    // 0.
    a->StartRoutine(a->StopsItself());
    Step(2);
    EXPECT_EQ(Count(*a, "stopping"), 1);
    EXPECT_EQ(Count(*a, "not reached"), 0);
    EXPECT_EQ(engine().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, InactiveHostStartsNothing) {
    Host* h = MakeHost();
    h->gameObject().SetActive(false);
    // The sequence object is made before `StartRoutine` refuses it, yet "before" isn't recorded:
    // calling a `Routine` function runs none of its body.
    EXPECT_FALSE(h->StartRoutine(h->FirstSegment()));
    EXPECT_TRUE(h->steps.empty());
    EXPECT_TRUE(log.Contains("is inactive"));
}

TEST_F(RoutineTest, PersistentHostOutlivesSingleSceneLoads) {
    SceneManager::RegisterScene("Routine.Empty", [](Scene&) {});
    Host* keeper = MakeHost("keeper");
    DontDestroyOnLoad(&keeper->gameObject());
    Host* local = MakeHost("local");
    keeper->StartRoutine(keeper->Forever("kept"));
    local->StartRoutine(local->Forever("lost"));
    SceneManager::LoadScene("Routine.Empty");
    Step(3);
    // Three frames give three entries, so the scene change doesn't cost the keeper a frame.
    EXPECT_EQ(Count(*keeper, "kept"), 3);
    EXPECT_EQ(engine().routines().runningCount(), 1u);
}

class Timer : public Behaviour {
public:
    int once = 0;
    int repeats = 0;
};

TEST_F(RoutineTest, DelayedAndRepeatingCallsOnGameTime) {
    auto* t = GameObject::Create("timer")->AddComponent<Timer>();
    t->Invoke([t] { ++t->once; }, 0.5f);
    // The first call is due after 1 s, and later ones follow at 1 s intervals.
    t->InvokeRepeating([t] { ++t->repeats; }, 1.0f, 1.0f);
    EXPECT_TRUE(t->IsInvoking());
    StepSeconds(0.55f);
    EXPECT_EQ(t->once, 1);
    Time::SetTimeScale(0.0f);
    StepSeconds(2.0f);
    EXPECT_EQ(t->repeats, 0) << "delayed calls stand still with game time";
    Time::SetTimeScale(1.0f);
    StepSeconds(2.0f);  // game time now about 2.57 s: calls at 1 s and 2 s
    EXPECT_EQ(t->repeats, 2);
    t->CancelInvoke();
    StepSeconds(2.0f);
    EXPECT_EQ(t->repeats, 2);
    EXPECT_FALSE(t->IsInvoking());
}

// Sequences and delayed calls that ended, were stopped or fired earlier must not hide the ones still
// pending when the host is destroyed.
TEST_F(RoutineTest, DestructionEndsWhatIsLeftAfterEarlierStopsEndsAndCalls) {
    Host* h = MakeHost();
    RoutineHandle forever = h->StartRoutine(h->Forever("p"));
    h->StartRoutine(h->FirstSegment());
    Step();
    // Leaves a handle whose sequence is gone, next to `FirstSegment`, which ended by itself during
    // the step.
    h->StopRoutine(forever);
    h->StopRoutine(forever);  // twice is harmless
    h->StartRoutine(h->Forever("q"));
    int calls = 0;
    h->Invoke([&calls] { ++calls; }, 0.01f);
    // A frame lasts 1/60 s, longer than the 0.01 s delay, so one step is enough for the call to
    // fire.
    Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h->IsInvoking());
    h->InvokeRepeating([&calls] { ++calls; }, 0.01f, 0.01f);
    // Cancels the repeat just set up; the one added after it must be unaffected.
    h->CancelInvoke();
    h->InvokeRepeating([&calls] { ++calls; }, 0.01f, 0.01f);
    EXPECT_TRUE(h->IsInvoking());
    // Only "q" is counted: "p" was stopped, `FirstSegment` has ended, and the pending repeat is
    // not a running sequence.
    EXPECT_EQ(engine().routines().runningCount(), 1u);

    Destroy(&h->gameObject());
    Step();
    // Read after the step that carries out the destruction, so a call that still fires during that
    // frame is not held against the test.
    const int callsAtDestruction = calls;
    Step(3);
    EXPECT_EQ(engine().routines().runningCount(), 0u);
    EXPECT_EQ(calls, callsAtDestruction);
}

}  // namespace
