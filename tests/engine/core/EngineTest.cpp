/*
 * Checks the frame loop's clocks and fixed steps, the posted calls and stored settings, and what
 * an engine leaves behind when it is destroyed. Tests of a running engine use the fixture and
 * drive it with exact frame lengths. Tests of its lifetime build their own engine in an inner
 * block, so that the destructor runs before the last checks. Much of the state is reached through
 * static classes, which is why resetting it matters to whatever engine comes next.
 */
#include "engine/core/Engine.hpp"

#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/QualitySettings.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Time.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "support/EngineFixture.hpp"
#include "LifecycleRecorder.hpp"

using namespace engine;
using busgame::test::AddRecorder;
using busgame::test::LifecycleRecorder;

namespace {

class EngineTest : public busgame::test::EngineFixture {};

// Counts fixed steps and checks what the clock answers inside one.
class FixedCounter : public Behaviour {
public:
    int steps = 0;
    float dtInside = 0.0f;
    void FixedUpdate() override {
        ++steps;
        // Inside a fixed step the clock answers with the step length, 0.02 s, and not with the
        // length of the frame.
        dtInside = Time::deltaTime();
    }
};

TEST_F(EngineTest, ClocksFollowTheSteppedDeltaAndTheScale) {
    Step(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0f, 1e-4f);
    EXPECT_NEAR(Time::smoothDeltaTime(), kDt, 1e-6f);
    Time::SetTimeScale(0.5f);
    Step(60);
    // The second 60 frames add half a second of scaled time to the first second, while unscaled
    // time goes on to 2 s.
    EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);
    EXPECT_NEAR(Time::deltaTime(), kDt * 0.5f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), kDt, 1e-6f);
    // A negative scale is held at zero, so game time can stop but not run backwards.
    Time::SetTimeScale(-3.0f);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(EngineTest, FixedStepsComeFromScaledTimeAndAreClampedPerFrame) {
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    Step();  // Start runs before the fixed steps of the same frame
    Step(59);
    EXPECT_EQ(counter->steps, 50) << "one second holds fifty 0.02 s steps";
    EXPECT_FLOAT_EQ(counter->dtInside, 0.02f);
    std::vector<float> physics;
    engine().SetPhysicsStep([&physics](float dt) { physics.push_back(dt); });
    Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_TRUE(physics.empty()) << "no fixed steps while the game clock stands still";
    Time::SetTimeScale(1.0f);
    // One second would owe 50 steps of 0.02 s. Capping them keeps a long frame from causing even
    // more work in the frames after it.
    engine().Frame(1.0f);  // a stall: at most 8 steps
    EXPECT_EQ(physics.size(), 8u);
    // A frame of zero length adds no time, so any step seen here would be left over from the
    // stall.
    engine().Frame(0.0f);
    EXPECT_EQ(physics.size(), 8u) << "the rest of the stall is dropped";
}

TEST_F(EngineTest, PostedCallsRunAtTheStartOfTheNextFrame) {
    int calls = 0;
    engine().Post([&calls] { ++calls; });
    EXPECT_EQ(calls, 0);
    Step();
    EXPECT_EQ(calls, 1);
    // A second frame shows that a posted call is removed from the queue once it has run.
    Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, StoredSettingsReachTheEnginesStore) {
    StoredSettings::SetInt("coins", 12);
    Step();
    EXPECT_EQ(engine().settings().GetInt("coins"), 12);
}

TEST(EngineLifetimeTest, DestructorDestroysEverythingAndResetsStatics) {
    LifecycleRecorder::journal->clear();
    busgame::test::LogCapture log;
    // Declared outside the block so that the handle outlives the engine and can be asked about the
    // object afterwards.
    Ref<GameObject> kept;
    {
        Engine::Options options;
        options.inMemoryStore = true;
        Engine engine(options);
        GameObject* o = GameObject::Create("kept");
        AddRecorder(*o, "k");
        // Keeping an object across scene loads does not keep it past the end of the engine.
        DontDestroyOnLoad(o);
        kept = o;
        // Each static is moved off its default first; otherwise the checks after the block would
        // pass without any reset.
        Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
        QualitySettings::SetQualityLevel(3);
        Application::SetSystemLanguage("Indonesian");
        Application::SetTargetFrameRate(60);
        SceneManager::sceneLoaded.Add([](Scene&, LoadSceneMode) {});
        engine.Frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(kept);
    EXPECT_EQ(LifecycleRecorder::journal->back(), "k.OnDestroy");
    EXPECT_FALSE(Engine::HasCurrent());
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Application::systemLanguage(), "English");
    EXPECT_EQ(Application::cultureName(), "en-US");
    EXPECT_EQ(Application::targetFrameRate(), -1);
    EXPECT_EQ(SceneManager::sceneLoaded.size(), 0u);
    EXPECT_EQ(StoredSettings::Current(), nullptr);
}

TEST(EngineLifetimeTest, FileStoreInTheStorageFolderKeepsValuesAcrossEngines) {
    // Declared first and so destroyed last, after both engines that keep their store in it.
    busgame::test::TempFolder folder;
    Engine::Options options;
    options.storageFolder = folder.path();
    {
        // The block ends the first engine before the second opens the same folder, so the value
        // must come from the file.
        Engine engine(options);
        EXPECT_EQ(Application::persistentDataPath(), folder.path());
        StoredSettings::SetString("player", "ok");
        engine.Frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "settings.db"));
    Engine again(options);
    EXPECT_EQ(StoredSettings::GetString("player"), "ok");
}

TEST(ApplicationTest, InjectedClockAndDeviceFacts) {
    Engine::Options options;
    options.inMemoryStore = true;
    Engine engine(options);
    const auto fixed = Application::Clock::time_point(std::chrono::seconds(1700000000));
    Application::SetClock([fixed] { return fixed; });
    EXPECT_EQ(Application::Now(), fixed);
    Application::SetSystemMemorySize(2048);
    EXPECT_EQ(Application::systemMemorySize(), 2048);
    // A null clock brings back a running one, whose time differs from the fixed instant.
    Application::SetClock(nullptr);
    EXPECT_NE(Application::Now(), fixed);
}

}  // namespace
