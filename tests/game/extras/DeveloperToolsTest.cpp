// The small developer tools placed in test scenes by hand, on what a developer sees of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/packages/traffic/TSMainManager.hpp"
#include "engine/ui/ImmediateGui.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/extras/CityDataDump.hpp"
#include "game/extras/DebugGuiTools.hpp"
#include "game/extras/DecorEventCollection.hpp"
#include "game/extras/FindWrongSignPost.hpp"
#include "game/extras/TestCameraCinematic.hpp"
#include "game/extras/TrafficTools.hpp"
#include "game/route/SignPostController.hpp"
#include "support/EngineFixture.hpp"

namespace {

using busgame::test::EngineFixture;
using Strings = std::vector<std::string>;

// Each test adds a tool to a bare object with AddComponent, runs frames with Step or StepSeconds,
// then reads the tool's public fields, the recorded GUI calls, the moved objects or the log. The
// scene is built inside the test body, so what exists when a tool is added, and how many frames
// follow, is part of what is tested.
class DeveloperToolsTest : public EngineFixture {
protected:
    // The time scale is static on engine::Time, so it outlives the objects of one test. Without
    // this reset the slider test would leave 0.02 behind and slow later tests in the same process.
    // A destructor also runs when an ASSERT leaves the test body early.
    ~DeveloperToolsTest() override { engine::Time::SetTimeScale(1.0f); }
};

TEST_F(DeveloperToolsTest, UnfinishedSignPostsAreListedOnce) {
    // The wanted result keeps the table's order. Two placeholder labels still give one entry,
    // spaces around "New Text" do not hide it, and "New Text 2" is not a match, so the whole
    // trimmed text is what counts.
    const std::vector<std::pair<const char*, Strings>> signs = {
        {"Finished", {"Cendana", "Tol Barat"}},
        {"TwoPlaceholders", {"New Text", "New Text"}},
        {"Padded", {"Cendana", "  New Text  "}},
        {"Numbered", {"New Text 2"}},
    };
    for (const auto& [name, labels] : signs) {
        engine::GameObject* sign = engine::GameObject::Create(name);
        sign->AddComponent<SignPostController>();
        for (const std::string& label : labels) {
            engine::GameObject::Create("Label", &sign->transform())->AddComponent<engine::Text>()->SetText(label);
        }
    }
    // The signs must exist before the finder is added: its list is read straight after
    // AddComponent, with no frame in between.
    auto* finder = engine::GameObject::Create("Finder")->AddComponent<FindWrongSignPost>();
    Strings found;
    for (const auto& sign : finder->wrongSign) found.push_back(sign->name());
    EXPECT_EQ(found, (Strings{"TwoPlaceholders", "Padded"}));
}

TEST_F(DeveloperToolsTest, TheFrameCounterShowsZeroUntilTheFirstFullSecond) {
    auto* overlay = engine::GameObject::Create("Fps")->AddComponent<FpsOverlay>();
    // Yields "?" unless the pass made exactly one call, so a missing or doubled label fails the
    // comparison instead of indexing an empty list.
    const auto shown = [] {
        const auto calls = engine::ImmediateGui::Pass();
        return calls.size() == 1 ? calls[0].text : std::string("?");
    };
    // Thirty frames are about half a second, too short for a first count. The second that follows
    // takes the total to about 1.5 s, past the first full one.
    Step(30);
    EXPECT_EQ(shown(), "0");
    StepSeconds(1.0f);
    EXPECT_EQ(shown(), std::to_string(overlay->lastFPS));
    EXPECT_NEAR(overlay->lastFPS, 60, 2);
    engine::Destroy(&overlay->gameObject());
    // The frame after Destroy lets the removal take effect before the next pass is drawn.
    Step();
    EXPECT_TRUE(engine::ImmediateGui::Pass().empty()) << "a removed overlay draws nothing";
}

TEST_F(DeveloperToolsTest, TheTimeSliderRunsTheGameSlowerWhileItIsOn) {
    auto* gui = engine::GameObject::Create("RainGUI")->AddComponent<RainGUI>();
    Step();
    // No frame runs between the two passes, so the label and slider must be produced by each pass
    // and not just once per Step.
    for (int pass = 0; pass < 2; ++pass) {
        const auto calls = engine::ImmediateGui::Pass();
        ASSERT_EQ(calls.size(), 2u) << "drawn in every pass";
        EXPECT_EQ(calls[0].text, "Time");
        EXPECT_EQ(calls[1].kind, "HorizontalSlider");
        EXPECT_EQ(calls[1].value, 1.0f);
    }
    // The slider is found by its rectangle. A drag to -5 is held at the left end, 0.02, which
    // keeps the time scale above zero.
    engine::ImmediateGui::MoveSlider(RainGUI::kSliderRect, -5.0f);  // dragged past its left end
    EXPECT_EQ(engine::ImmediateGui::Pass()[1].value, 0.02f);
    const float before = engine::Time::time();
    // Sixty frames are one second unscaled, so at 0.02 the game clock moves on by only 1 x 0.02 =
    // 0.02 s.
    Step(60);
    EXPECT_NEAR(engine::Time::time() - before, 0.02f, 1e-3f);
    // Changes the scale behind the slider's back. One frame brings 0.02 back, so the tool must
    // write its value again even when nobody moves the slider.
    engine::Time::SetTimeScale(1.0f);
    Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.02f) << "held at the slider's value";
    EXPECT_EQ(gui->currentTime, 0.02f);
}

TEST_F(DeveloperToolsTest, TheThrottleSwitchRaisesItsMessageOncePerSetting) {
    std::vector<float> raised;
    // The lambda holds a reference to the local vector, so the listener has to be removed under
    // the same identity before the test returns.
    EventManager::AddListener<GameplayEvent::CarForceThrottle>(
        ListenerIdentity::Of(this), [&raised](const GameplayEvent::CarForceThrottle& e) { raised.push_back(e.forcedThrottle); });
    auto* tester = engine::GameObject::Create("Tester")->AddComponent<TrafficSceneTester>();
    Step(3);
    // Set once and followed by three frames, the switch may raise only one message. The first
    // carries 1000, the amount the tool has before the test sets its own.
    tester->testCarThrottle = true;
    Step(3);
    tester->throttleAmount = 250.0f;
    tester->testCarThrottle = true;
    Step(3);
    EventManager::RemoveListener<GameplayEvent::CarForceThrottle>(ListenerIdentity::Of(this));
    EXPECT_EQ(raised, (std::vector<float>{1000.0f, 250.0f}));
}

TEST_F(DeveloperToolsTest, TheLaneViewerKeepsTheChosenLaneOfItsManager) {
    auto* manager = engine::GameObject::Create("Lanes")->AddComponent<engine::TSMainManager>();
    manager->lanes.resize(2);
    manager->lanes[1].points.resize(3);
    auto* viewer = engine::GameObject::Create("Viewer")->AddComponent<GPSRouteViewer>();
    viewer->trafficManager = manager;
    const struct {
        // Lane 0 exists but has no points, so its 0 differs from the -1 of no lane. Index 7 lies
        // beyond the two lanes and comes after valid ones, so a lane kept from an earlier step
        // must be dropped.
        int lane;
        int points;  // -1: no lane kept
    } cases[] = {{-1, -1}, {1, 3}, {0, 0}, {7, -1}};
    for (const auto& c : cases) {
        viewer->activeLane = c.lane;
        Step();
        EXPECT_EQ(viewer->laneActive ? static_cast<int>(viewer->laneActive->points.size()) : -1, c.points) << c.lane;
        // The previous index follows the chosen one even when that index names no lane.
        EXPECT_EQ(viewer->prevActiveLane, c.lane);
    }
}

TEST_F(DeveloperToolsTest, TheTestCameraBacksOffFromAnObstacleButNoFurtherThanItsPoint) {
    engine::GameObject* target = engine::GameObject::Create("Bus");
    target->transform().SetPosition({0.0f, 0.0f, 0.0f});
    // The box reaches from z -2 to 2 around the target's position, so it lies on the way from the
    // camera to the target and has to be left out of the obstacle check.
    target->AddComponent<engine::BoxCollider>()->SetSize({2.0f, 2.0f, 4.0f});
    engine::GameObject* camera = engine::GameObject::Create("Camera");
    camera->transform().SetPosition({0.0f, 3.0f, -20.0f});
    auto* tool = engine::GameObject::Create("TestCamera")->AddComponent<TestCameraCinematic>();
    tool->MainCamera = camera;
    tool->Target = target;
    Step(5);
    EXPECT_EQ(camera->transform().position().z, -20.0f) << "the bus's own body is no obstacle";

    engine::GameObject* wall = engine::GameObject::Create("Wall");
    // With its size of 10 x 10 x 1 the wall covers y -3 to 7 and z -10.5 to -9.5, squarely between
    // the camera at z -20 and the bus at 0.
    wall->transform().SetPosition({0.0f, 2.0f, -10.0f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({10.0f, 10.0f, 1.0f});
    StepSeconds(1.0f);
    EXPECT_NEAR(camera->transform().position().z, -30.0f, 0.5f) << "ten units a second";
    EXPECT_TRUE(log.Contains("Obstacle in front, go foward"));
    // Ten units a second for twelve more seconds would carry the camera from -30 to about -150. It
    // must stop at exactly -100 instead, with its height untouched.
    StepSeconds(12.0f);
    const engine::Vector3 at = camera->transform().position();
    EXPECT_EQ(at.z, -100.0f);
    EXPECT_EQ(at.y, 3.0f);
}

TEST_F(DeveloperToolsTest, DecorationsAreGatheredOffAndDisabledWithTheirParent) {
    engine::GameObject* main = engine::GameObject::Create("Lebaran");
    for (const char* name : {"Lamps", "Banner", "Ketupat"}) engine::GameObject::Create(name, &main->transform());
    DecorEventCollection decor{"lebaran", main, std::nullopt};
    Strings names;
    // Gathering the children also switches each one off, while the parent stays active until
    // Disable is called.
    for (const auto& child : decor.GetAllChildren()) {
        names.push_back(child->name());
        EXPECT_FALSE(child->activeSelf());
    }
    EXPECT_EQ(names, (Strings{"Lamps", "Banner", "Ketupat"}));
    EXPECT_TRUE(main->activeSelf());
    decor.Disable();
    EXPECT_FALSE(main->activeSelf());
    // A second call that gathered again on top of the first would return six.
    EXPECT_EQ(decor.GetAllChildren().size(), 3u) << "gathered once";
}

TEST_F(DeveloperToolsTest, TheCityDumpKeepsCopiesOfTheCatalogue) {
    auto city = std::make_shared<City>();
    // The city is held by a shared pointer, so copying the list alone would still share the City
    // itself. The later change of id and the pointer comparison both catch that.
    city->id = "CND";
    VehicleGroup group;
    group.GroupId = "city-cars";
    CityDataDump dump;
    dump.Clone({city}, {group});
    city->id = "changed";
    group.GroupId = "changed";
    ASSERT_EQ(dump.data.cities.size(), 1u);
    EXPECT_EQ(dump.data.cities[0]->id, "CND");
    EXPECT_NE(dump.data.cities[0], city);
    ASSERT_EQ(dump.data.vehicleGroups.size(), 1u);
    EXPECT_EQ(dump.data.vehicleGroups[0].GroupId, "city-cars");
}

}  // namespace
