/*
 * Pins down which lifecycle calls a behaviour receives, in what order and in which frame.
 * Recorders append a line for each call to one shared static journal, and the tests drain it after
 * an action or a step and compare it with the expected sequence. An expectation therefore covers
 * just what happened since the last drain, so calls from the setup must be drained before the part
 * under test. Creation, activation and disabling act at once, while Start, the frame calls and
 * ordinary destruction wait for a step.
 */
#include "engine/core/Behaviour.hpp"

#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "support/EngineFixture.hpp"
#include "LifecycleRecorder.hpp"

using namespace engine;
using busgame::test::AddRecorder;
using busgame::test::Journal;
using busgame::test::LifecycleRecorder;

namespace {

class BehaviourTest : public busgame::test::EngineFixture {
protected:
    // The journal is static and outlives a test, so lines written while an earlier engine was torn
    // down could still be in it.
    BehaviourTest() { journal().clear(); }
    Journal& journal() { return *LifecycleRecorder::journal; }
    // Returns a copy and empties the journal, so a call seen once cannot satisfy a later
    // expectation.
    Journal Take() {
        Journal j = journal();
        journal().clear();
        return j;
    }
};

TEST_F(BehaviourTest, SceneObjectsWakeThenNotificationThenStartInOrder) {
    SceneManager::RegisterScene("Lifecycle.A", [](Scene&) {
        GameObject* a = GameObject::Create("a");
        a->AddComponent<LifecycleRecorder>()->label = "a";  // fields are set before the tree wakes
        a->GetComponent<LifecycleRecorder>()->recordFrames = true;
        GameObject* b = GameObject::Create("b", &a->transform());
        b->AddComponent<LifecycleRecorder>()->label = "b";
        // Left silent in frames, so the frame part of the expected journal lists a alone, while b
        // still shows the order of waking and starting.
        b->GetComponent<LifecycleRecorder>()->recordFrames = false;
    });
    // The handler writes into the same journal, which places the notification exactly between
    // OnEnable and Start.
    SceneManager::sceneLoaded.Add([this](Scene& s, LoadSceneMode) { journal().push_back("loaded " + s.name()); });
    SceneManager::LoadScene("Lifecycle.A");
    EXPECT_TRUE(journal().empty()) << "a load completes in the next frame, not inside the call";

    Step();
    // Waking goes through the whole tree before enabling begins, so b.Awake comes ahead of
    // a.OnEnable. There is no FixedUpdate because one frame of 1/60 s, about 0.0167 s, is shorter
    // than the 0.02 s step.
    EXPECT_EQ(Take(), (Journal{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "loaded Lifecycle.A", "a.Start",
                               "b.Start", "a.Update", "a.LateUpdate"}));
    Step();  // 2/60 s of accumulated time holds one fixed step of 0.02 s
    EXPECT_EQ(Take(), (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    GameObject* a = GameObject::Find("a");
    // The child b was not switched off itself; it gets OnDisable because its parent went inactive.
    a->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"a.OnDisable", "b.OnDisable"})) << "deactivating disables at once";
    Step(3);
    EXPECT_TRUE(Take().empty()) << "inactive objects get no frame or physics calls";
    a->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a.OnEnable", "b.OnEnable"}));
    Step();
    // This is the sixth frame, where the total time reaches 0.1 s, right on the edge of a fixed
    // step. Searching for single entries keeps the test independent of whether that step falls in
    // this frame.
    Journal j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a.Start"), 0) << "Start runs once only";
    EXPECT_NE(std::find(j.begin(), j.end(), "a.Update"), j.end());
}

TEST_F(BehaviourTest, AddComponentOnLiveObjectWakesBeforeReturning) {
    GameObject* live = GameObject::Create("live");
    AddRecorder(*live, "live");
    // Outside a scene load there is no tree to wait for, so Awake and OnEnable have run when
    // AddComponent returns. Start still waits for the next frame.
    EXPECT_EQ(Take(), (Journal{"live.Awake", "live.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (Journal{"live.Start"}));

    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    AddRecorder(*off, "off");
    EXPECT_TRUE(Take().empty()) << "an inactive object's component wakes on its first activation";
    off->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"off.Awake", "off.OnEnable"}));
}

TEST_F(BehaviourTest, InstantiatedThenDeactivatedStartsOnlyWhenActivated) {
    ObjectTemplate passenger("Passenger/Test", [](GameObject& root) { AddRecorder(root, "p"); });
    GameObject* p = Instantiate(passenger);
    // Deactivated before any frame ran, so Start is still owed. It stays pending through the two
    // idle frames and comes in the first frame after activation, while Awake is not repeated.
    p->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    Step(2);
    EXPECT_TRUE(Take().empty());
    p->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Journal{"p.OnEnable", "p.Start"}));
}

// Spawns a recorder in its first Update; the spawned one must not start or update in that frame.
class Spawner : public Behaviour {
public:
    void Update() override {
        // The flag limits this to one spawn; without it a new recorder would join in every frame
        // and spoil the journal.
        if (!spawned) AddRecorder(*GameObject::Create("spawned"), "s", true);
        spawned = true;
    }
    bool spawned = false;
};

TEST_F(BehaviourTest, ObjectsCreatedDuringUpdateStartNextFrame) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Step();
    // Waking happens inside the spawner's Update, but even the LateUpdate pass that follows in the
    // same frame leaves the new object out.
    EXPECT_EQ(Take(), (Journal{"s.Awake", "s.OnEnable"}));
    Step();
    // The second frame is also the first with enough time for a fixed step, and Start precedes it.
    EXPECT_EQ(Take(), (Journal{"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

// Destroys its target in Update, then checks that the target still ran its own Update.
class Destroyer : public Behaviour {
public:
    // A Ref turns false once the object is gone, so the next frame's Update passes null to Destroy
    // instead of a dangling pointer.
    Ref<GameObject> target;
    void Update() override {
        Destroy(target.get());
        Destroy(target.get());  // twice is harmless
        // Read after both requests, so true means that the object outlived them within the frame.
        // The next Update overwrites it, so the test must read it after the first step.
        stillThere = static_cast<bool>(target);
    }
    bool stillThere = false;
};

TEST_F(BehaviourTest, DestroyTakesEffectAtEndOfFrame) {
    // Created before the victim, so its Update runs first and the victim's own Update comes after
    // the destroy request.
    auto* destroyer = GameObject::Create("destroyer")->AddComponent<Destroyer>();
    GameObject* victim = GameObject::Create("victim");
    auto* recorder = AddRecorder(*victim, "v", true);
    destroyer->target = victim;
    Ref<LifecycleRecorder> ref(recorder);
    // Drops the victim's Awake and OnEnable, leaving the journal for the frame under test.
    Take();

    Step();
    EXPECT_TRUE(destroyer->stillThere);
    EXPECT_EQ(Take(), (Journal{"v.Start", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}))
        << "the destroyed object's later calls in the frame still run";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(destroyer->target);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
    EXPECT_EQ(FindObjectOfType<LifecycleRecorder>(), nullptr);
    Step();  // destroying what is gone is harmless
}

TEST_F(BehaviourTest, DestroyImmediateDelayedAndComponentDestroy) {
    GameObject* now = GameObject::Create("now");
    AddRecorder(*now, "now");
    Take();
    DestroyImmediate(now);
    // No step was made, so the object goes without ever getting Start; OnDisable still precedes
    // OnDestroy.
    EXPECT_EQ(Take(), (Journal{"now.OnDisable", "now.OnDestroy"}));
    EXPECT_EQ(GameObject::Find("now"), nullptr);

    GameObject* later = GameObject::Create("later");
    Destroy(later, 0.5f);
    // The delay is 0.5 s: after 0.4 s the object must still be found, and after 0.6 s in total it
    // must not.
    StepSeconds(0.4f);
    EXPECT_NE(GameObject::Find("later"), nullptr);
    StepSeconds(0.2f);
    EXPECT_EQ(GameObject::Find("later"), nullptr);

    GameObject* holder = GameObject::Create("holder");
    auto* part = AddRecorder(*holder, "part");
    Take();
    Destroy(part);
    Step();
    // The request came before the first frame, yet Start still runs, because the component is
    // removed at the end of that frame.
    EXPECT_EQ(Take(), (Journal{"part.Start", "part.OnDisable", "part.OnDestroy"}));
    EXPECT_EQ(holder->GetComponent<LifecycleRecorder>(), nullptr);
    EXPECT_NE(GameObject::Find("holder"), nullptr) << "destroying a component leaves its object";
}

TEST_F(BehaviourTest, DisablingABehaviourStopsItsFrameCalls) {
    auto* r = AddRecorder(*GameObject::Create("r"), "r", true);
    Step();
    Take();
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Journal{"r.OnDisable"}));
    Step(2);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    // Enabling again brings OnEnable alone, with no second Awake and no call from a frame.
    EXPECT_EQ(Take(), (Journal{"r.OnEnable"}));
}

TEST_F(BehaviourTest, ApplicationCallsReachActiveBehavioursOnly) {
    AddRecorder(*GameObject::Create("on"), "on");
    GameObject* off = GameObject::Create("off");
    AddRecorder(*off, "off");
    off->SetActive(false);
    Take();

    // Focus and pause are delivered inside these calls, so no step is needed before reading the
    // journal.
    engine().SetFocus(false);
    engine().SetPause(true);
    EXPECT_EQ(Take(), (Journal{"on.Focus(false)", "on.Pause(true)"}));
    EXPECT_FALSE(Application::isFocused());

    // Quit leaves a request that the next frame carries out, so the rest of the current frame can
    // finish.
    Application::Quit();
    EXPECT_FALSE(engine().hasQuit());
    Step();
    EXPECT_TRUE(engine().hasQuit());
    Journal j = Take();
    // The frame may write other calls too, so the Quit entries are counted rather than the whole
    // journal compared.
    EXPECT_EQ(std::count(j.begin(), j.end(), "on.Quit"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "off.Quit"), 0);
}

}  // namespace

namespace {

// Writes the object's name at the time of the call, so a clone renamed after its creation can be
// told from its original.
class UpdatesItself : public Behaviour {
public:
    void Update() override { LifecycleRecorder::journal->push_back(name() + ".Update"); }
};
// Takes its Update from the class above.
class InheritsItsUpdate : public UpdatesItself {};
class LateOnly : public Behaviour {
public:
    void Start() override { LifecycleRecorder::journal->push_back(name() + ".Start"); }
    void LateUpdate() override { LifecycleRecorder::journal->push_back(name() + ".LateUpdate"); }
};
// Access does not affect virtual dispatch, so overrides declared private must still be reached.
class HidesItsHooks : public Behaviour {
private:
    void FixedUpdate() override { LifecycleRecorder::journal->push_back(name() + ".FixedUpdate"); }
    void Update() override { LifecycleRecorder::journal->push_back(name() + ".Update"); }
};

}  // namespace

// Each frame call reaches exactly the behaviours whose class (or a base between it and Behaviour)
// overrides it, in the order they were added, clones included.
TEST_F(BehaviourTest, FrameCallsReachEveryOverrideInOrderOfAddition) {
    GameObject::Create("a")->AddComponent<UpdatesItself>();
    GameObject::Create("b")->AddComponent<LateOnly>();
    GameObject* c = GameObject::Create("c");
    c->AddComponent<InheritsItsUpdate>();
    GameObject::Create("d")->AddComponent<HidesItsHooks>();
    // The copy joins after d, so it comes last in the Update pass although its original is third.
    Instantiate(*c)->SetName("e");
    Step();
    // Calls are grouped by phase, not by object: every Update precedes the LateUpdate of b, which
    // was added second. Objects without an override for a phase leave no line in it.
    EXPECT_EQ(Take(), (Journal{"b.Start", "a.Update", "c.Update", "d.Update", "e.Update", "b.LateUpdate"}));
    c->GetComponent<InheritsItsUpdate>()->SetEnabled(false);
    Step();  // the first fixed step falls in this frame
    EXPECT_EQ(Take(), (Journal{"d.FixedUpdate", "a.Update", "d.Update", "e.Update", "b.LateUpdate"}));
}
