/*
 * Checks loading, replacing, adding and unloading scenes, and the notifications sent on the way.
 * The fixture registers three scenes by name, each with a builder that creates its objects; a load
 * request takes effect during later `Step` calls, not at once. Recorders on the objects write
 * their lifecycle calls to a static journal, which `Take` reads and empties, so a test can compare
 * the exact order. Asynchronous loads return an operation through which activation can be held
 * back.
 */
#include "engine/core/SceneManager.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Time.hpp"
#include "support/EngineFixture.hpp"
#include "LifecycleRecorder.hpp"

using namespace engine;
using busgame::test::AddRecorder;
using busgame::test::Journal;
using busgame::test::LifecycleRecorder;

namespace {

class SceneManagerTest : public busgame::test::EngineFixture {
protected:
    SceneManagerTest() {
        // The journal is static and outlives a single test, so entries from an earlier one are
        // dropped here.
        journal().clear();
        SceneManager::RegisterScene("Menu", [](Scene&) { AddRecorder(*GameObject::Create("menuObject"), "menu"); });
        SceneManager::RegisterScene("Play", [](Scene&) {
            GameObject* spawner = GameObject::Create("spawner");
            spawner->SetTag("Spawner");
            AddRecorder(*spawner, "play");
        });
        SceneManager::RegisterScene("Track", [](Scene&) { GameObject::Create("trackObject"); });
    }
    Journal& journal() { return *LifecycleRecorder::journal; }
    // Copies before clearing, so each comparison sees just what happened since the previous
    // `Take`.
    Journal Take() {
        Journal j = journal();
        journal().clear();
        return j;
    }
};

TEST_F(SceneManagerTest, HeldActivationStopsAtNineTenthsAndCompletesWhenAllowed) {
    auto op = SceneManager::LoadSceneAsync("Play");
    ASSERT_TRUE(op);
    // Set before the first step, while the load has not yet had a frame in which it could
    // activate.
    op->SetAllowSceneActivation(false);
    float last = op->progress();
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_GT(op->progress(), last) << "progress rises over frames";
        last = op->progress();
    }
    // More frames than the load needs, to show that progress stops at 0.9 and the scene's objects
    // are not built while activation is held.
    Step(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::FindWithTag("Spawner"), nullptr);

    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::FindWithTag("Spawner"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Play");
}

TEST_F(SceneManagerTest, HeldLoadNobodyCanAllowAnyMoreIsDroppedAndNoLongerBlocksLaterLoads) {
    // `held` is the caller's handle on the operation, and the activation can be allowed through it
    // alone; this is why resetting it below decides the load's fate.
    auto held = SceneManager::LoadSceneAsync("Play");
    ASSERT_TRUE(held);
    held->SetAllowSceneActivation(false);
    auto kept = SceneManager::LoadSceneAsync("Menu");
    Step(3);
    EXPECT_FALSE(kept->isDone()) << "a held load holds back the loads behind it";

    held.reset();  // its waiter is gone: nothing can ever allow the activation
    Step(12);
    EXPECT_TRUE(kept->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
    EXPECT_EQ(GameObject::FindWithTag("Spawner"), nullptr) << "the dropped load never activates";

    // A load whose operation the caller simply drops still activates: it is not held.
    ASSERT_TRUE(SceneManager::LoadSceneAsync("Track", LoadSceneMode::Additive));
    Step(12);
    EXPECT_NE(SceneManager::GetSceneByName("Track"), nullptr);
}

TEST_F(SceneManagerTest, SingleLoadReplacesOldScenesButKeepsPersistentObjects) {
    SceneManager::LoadScene("Menu");
    Step();
    GameObject* keeper = GameObject::Create("keeper");
    AddRecorder(*keeper, "keeper");
    DontDestroyOnLoad(keeper);
    Step();
    Ref<GameObject> menuObject(GameObject::Find("menuObject"));
    // Throws away the entries from setup, so the comparison below starts at the second load.
    Take();
    // Writes into the recorders' journal, which fixes the notification's place among the lifecycle
    // calls.
    SceneManager::sceneLoaded.Add([this](Scene& s, LoadSceneMode) { journal().push_back("loaded " + s.name()); });

    SceneManager::LoadScene("Play");
    Step();
    // The old scene is torn down before the new one is built, and the notification comes after
    // `OnEnable` but before `Start`. The keeper adds no entry, so the load neither disables nor
    // wakes it again.
    EXPECT_EQ(Take(), (Journal{"menu.OnDisable", "menu.OnDestroy", "play.Awake", "play.OnEnable", "loaded Play",
                               "play.Start"}));
    EXPECT_FALSE(menuObject);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Play");
}

TEST_F(SceneManagerTest, AdditiveLoadAndAsyncUnload) {
    SceneManager::LoadScene("Play");
    Step();
    const float loadedAt = Time::time();
    auto add = SceneManager::LoadSceneAsync("Track", LoadSceneMode::Additive);
    Step(3);
    ASSERT_TRUE(add->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Play") << "an additive load keeps the active scene";
    EXPECT_NE(GameObject::Find("trackObject"), nullptr);
    // The level time still counts from the single load of "Play"; the additive load doesn't
    // restart it.
    EXPECT_NEAR(Time::timeSinceLevelLoad(), Time::time() - loadedAt, 1e-4f);

    std::string unloaded;
    SceneManager::sceneUnloaded.Add([&unloaded](Scene& s) { unloaded = s.name(); });
    auto remove = SceneManager::UnloadSceneAsync("Track");
    ASSERT_TRUE(remove);
    // The request merely queues the unload; objects go and the handler runs in the next step.
    EXPECT_FALSE(remove->isDone());
    Step();
    EXPECT_TRUE(remove->isDone());
    EXPECT_EQ(unloaded, "Track");
    EXPECT_EQ(GameObject::Find("trackObject"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Play"), nullptr) << "the only loaded scene stays";
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
}

// Registers itself for the loaded notification and removes itself inside it, as a one-shot handler.
class OneShot : public Behaviour {
public:
    int calls = 0;
    // The handler is identified by the object and method pair, so `Remove` must be given the same
    // pair.
    void Awake() override { SceneManager::sceneLoaded.Add(this, &OneShot::OnLoaded); }
    void OnLoaded(Scene&, LoadSceneMode) {
        ++calls;
        // Changes the handler list while it is being called, which must not skip or repeat the
        // handlers after it.
        SceneManager::sceneLoaded.Remove(this, &OneShot::OnLoaded);
    }
};

TEST_F(SceneManagerTest, HandlerRemovedInsideTheNotification) {
    auto* shot = GameObject::Create("shot")->AddComponent<OneShot>();
    // Without this the single load of "Play" would destroy the object along with its scene.
    DontDestroyOnLoad(&shot->gameObject());
    int others = 0;
    SceneManager::sceneLoaded.Add([&others](Scene&, LoadSceneMode) { ++others; });
    SceneManager::LoadScene("Play");
    Step();
    SceneManager::LoadScene("Track", LoadSceneMode::Additive);
    Step();
    EXPECT_EQ(shot->calls, 1);
    EXPECT_EQ(others, 2) << "the other handlers still run";
    // The counting lambda is the one handler left.
    EXPECT_EQ(SceneManager::sceneLoaded.size(), 1u);
}

TEST_F(SceneManagerTest, UnknownSceneLogsAnErrorAndLoadsNothing) {
    EXPECT_EQ(SceneManager::LoadSceneAsync("Missing"), nullptr);
    SceneManager::LoadScene("Missing");
    Step();
    EXPECT_TRUE(log.Contains("Scene 'Missing' couldn't be loaded"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "");
}

// The title flow's pattern: hold the activation, poll once a frame, allow it at 0.9.
class Loader : public Behaviour {
public:
    std::vector<float> seen;
    // The local `op` lives in the coroutine frame and keeps the held load alive between frames.
    // The loop relies on progress reaching exactly `0.9f`; a cap just below it would never let the
    // loop end.
    Routine Load() {
        auto op = SceneManager::LoadSceneAsync("Play");
        op->SetAllowSceneActivation(false);
        while (op->progress() < 0.9f) {
            seen.push_back(op->progress());
            co_await NextFrame();
        }
        op->SetAllowSceneActivation(true);
    }
};

TEST_F(SceneManagerTest, SequenceHoldingActivationSeesTheSceneArriveAfterAllowing) {
    SceneManager::LoadScene("Menu");
    Step();
    // The loader sits in the scene being replaced, so its sequence must have allowed the
    // activation before its own object is destroyed.
    auto* loader = GameObject::Find("menuObject")->AddComponent<Loader>();
    loader->StartRoutine(loader->Load());
    EXPECT_EQ(loader->seen, (std::vector<float>{0.0f})) << "progress is read in the same frame first";
    // After three frames the new scene isn't there yet; the fourth brings it in.
    Step(3);
    EXPECT_EQ(GameObject::FindWithTag("Spawner"), nullptr);
    Step();
    EXPECT_NE(GameObject::FindWithTag("Spawner"), nullptr);
    EXPECT_EQ(GameObject::Find("menuObject"), nullptr) << "the menu scene goes when the new one activates";
}

}  // namespace
