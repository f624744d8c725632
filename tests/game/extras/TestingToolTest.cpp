// End to end: the developer overlay of the gameplay scene, shown with the back-quote key on the first
// track of a career and worked through its own buttons as the runner's --testing-tool steps do.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "content/InterfaceProbe.hpp"
#include "content/TestingToolSteps.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/GameController.hpp"
#include "game/extras/SceneTestingTool.hpp"
#include "game/extras/TestingTool.hpp"
#include "game/route/HUDController.hpp"
#include "game/route/PassengerController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"
#include "game/route/UIController.hpp"
#include "game/traffic/ZORVEKTrafficCar.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

// Both helpers below go through this pointer without a null check, so call them only after
// OnTheFirstTrack() has succeeded.
GameController* Gc() { return GameController::Instance(); }
engine::GameObject& Bus() { return *Gc()->playerBus; }
PassengerController& Passengers() { return *Gc()->passengerController; }

using ToolStep = TestingToolSteps::Step;

class TestingToolTest : public MenuSceneFixture {
protected:
    // The && chain stops at the first step that fails, so no later press lands on a screen that
    // was not reached. The closing wait checks sceneController before using it, because the route
    // scene may not be up yet when "Ready" has been pressed.
    bool OnTheFirstTrack() {
        return ReachMainMenu() && OpenRouteSelection() && PickRoute("Cendana", "Tirtapura") &&
               InterfaceProbe::Press("Ready") &&
               StepUntil([] { return Gc()->sceneController && Gc()->sceneController->StartDetectPos(); }, 900);
    }

    // The runner drives the fixture's own keys, writes its report to `out` and advances the scene
    // through the callback. That callback holds `this`, so a runner must not outlive its test.
    TestingToolSteps Steps() { return TestingToolSteps(Keys(), out, [this] { Step(); }); }

    // A text that does not parse is recorded as a failure with the parser's error, then a default
    // step is returned, so the caller needs no optional. Use it for well-formed steps only;
    // refusals are tested on Parse directly.
    static ToolStep Read(const std::string& text) {
        std::string error;
        const auto step = TestingToolSteps::Parse(text, error);
        EXPECT_TRUE(step) << error;
        return step.value_or(ToolStep{});
    }

    // Shared by every runner a test makes; it is searched for report lines and printed when a step
    // fails.
    std::ostringstream out;
};

// Brings an angle into 0 up to, but not including, 360. The inner fmod keeps the sign, hence the
// added turn: -450 gives -90, then 270, and 450 gives 90, then 450, then 90 again.
float Heading(float degrees) { return std::fmod(std::fmod(degrees, 360.0f) + 360.0f, 360.0f); }

TEST_F(TestingToolTest, TheBackQuoteKeyShowsAndHidesThePanels) {
    ASSERT_TRUE(OnTheFirstTrack());
    TestingTool* tool = TestingToolSteps::Tool();
    ASSERT_NE(tool, nullptr);
    // True only when all three panels are active. The check for the hidden state joins them with
    // "or" instead, since negating this one would pass with a single panel still open.
    const auto panelsShown = [tool] {
        return tool->teleportObj->activeInHierarchy() && tool->passengerObj->activeInHierarchy() &&
               tool->timeObj->activeInHierarchy();
    };
    EXPECT_FALSE(tool->teleportObj->activeInHierarchy() || tool->passengerObj->activeInHierarchy() ||
                 tool->timeObj->activeInHierarchy())
        << "hidden once the scene has started";
    Keys().Tap(engine::KeyCode::BackQuote);
    // The tap is only queued input until the scene steps, so the panels are looked at afterwards.
    Step(2);
    EXPECT_TRUE(panelsShown());
    Keys().Tap(engine::KeyCode::BackQuote);
    Step(2);
    EXPECT_FALSE(TestingToolSteps::Shown());
    EXPECT_FALSE(InterfaceProbe::Press("Go To Gate")) << "a hidden panel's button cannot be tapped";
}

TEST_F(TestingToolTest, TeleportPutsTheBusAtRestAtEveryGateOfTheTrack) {
    ASSERT_TRUE(OnTheFirstTrack());
    RouteSceneData& data = *Gc()->sceneController->CurrentSceneData();
    std::vector<std::string> ids;
    for (const auto& gate : data.gates) ids.push_back(gate->id);
    // Compared in order as well as content, which the gate list in the refusal message at the end
    // also relies on.
    ASSERT_EQ(ids, TestingToolSteps::GatesOf("Cendana")) << "the runner checks gates against the scene's own";
    TestingToolSteps steps = Steps();
    Keys().Tap(engine::KeyCode::BackQuote);
    Step(2);
    for (const auto& gate : data.gates) {
        SCOPED_TRACE(gate->id);
        // Driving off first, so that the bus is neither at the gate nor at rest beforehand.
        Bus().GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 8.0f});
        // These steps let the velocity just set carry the bus off; without them a teleport that
        // did nothing could pass for a gate where the bus already stood.
        Step(5);
        // An assertion, because the position checks mean nothing if the step did not run.
        ASSERT_TRUE(steps.Run(Read("teleport=" + gate->id))) << out.str();
        const engine::Vector3 forward = gate->portal->transform().forward();
        // S-01 puts the bus on the gate's own position, the other gates 15 units out along the
        // portal's forward. With a gate at z = 100 facing +z, the bus is expected at z = 115.
        const engine::Vector3 expected = gate->id == "S-01" ? gate->position : gate->position + forward * 15.0f;
        const engine::Vector3 at = Bus().transform().position();
        EXPECT_NEAR(at.x, expected.x, 0.3f);
        EXPECT_NEAR(at.z, expected.z, 0.3f);
        EXPECT_NEAR(at.y, expected.y, 1.5f);
        // The bus faces opposite to the gate's active angle. Both sides are normalised first: a
        // gate at 270 gives 450, which has to equal a bus heading of 90.
        EXPECT_NEAR(Heading(Bus().transform().eulerAngles().y), Heading(gate->activeEulerAngles.y + 180.0f), 1.0f);
        EXPECT_LT(Bus().GetComponent<engine::Rigidbody>()->velocity().magnitude(), 0.5f) << "at rest";
    }
    std::string error;
    // "teleport=G-03" is well formed, so the refusal comes from ParseAll, which is also given the
    // track and can look the gate up.
    EXPECT_FALSE(TestingToolSteps::ParseAll({"teleport=G-03"}, "Cendana", error));
    EXPECT_NE(error.find("has no gate \"G-03\" (its gates: S-01, G-01, G-02)"), std::string::npos) << error;
}

TEST_F(TestingToolTest, RidersOfACityPairGoOnBoardAndAreCountedTillCleared) {
    ASSERT_TRUE(OnTheFirstTrack());
    TestingToolSteps steps = Steps();
    // Riders may already be on board on arrival, so later counts are measured from this number.
    const int riding = static_cast<int>(Passengers().passengerOnBus.size());
    // The pair named the other way round finds the same row; the riders go from the route's source.
    ASSERT_TRUE(steps.RunAll({Read("passengers=Tirtapura>Cendana:3"), Read("passengers=Cendana>Tirtapura:2")}))
        << out.str();
    EXPECT_EQ(static_cast<int>(Passengers().passengerOnBus.size()), riding + 5) << "the typed count was added once";
    int counted = 0;
    // `counted` stays 0 if the trip is absent. Expecting riding + 5 also requires that the riders
    // present at the start belong to this same city pair.
    for (const auto& [trip, count] : Passengers().tripInfo.passengerLookup()) {
        if (trip->sourceCity == "Cendana" && trip->destinationCity == "Tirtapura") counted = count;
    }
    EXPECT_EQ(counted, riding + 5);
    // The report line is that of the second step: with 4 riders at first, the first step makes 7
    // and the second reads "7 -> 9".
    EXPECT_NE(out.str().find("row Cendana-Tirtapura: riders on board " + std::to_string(riding + 3) + " -> " +
                             std::to_string(riding + 5)),
              std::string::npos)
        << out.str();
    // Fares are paid for riders bound for the current track: none of them is.
    ASSERT_TRUE(steps.RunAll({Read("drop")}));
    EXPECT_EQ(static_cast<int>(Passengers().passengerOnBus.size()), riding + 5);
    ASSERT_TRUE(steps.RunAll({Read("clear")}));
    Step();
    EXPECT_TRUE(Passengers().passengerOnBus.empty());
    EXPECT_NE(out.str().find("riders on board 0, trips counted 0"), std::string::npos) << out.str();
    // The text parses, so Read records no failure; it is Run that returns false when it finds no
    // row for the pair.
    EXPECT_FALSE(steps.Run(Read("passengers=Cendana>Batugading:1"))) << "a city off the route has no row";
}

TEST_F(TestingToolTest, SwitchesHideTheTracksHousesAndTrafficAndTheFloatingButton) {
    ASSERT_TRUE(OnTheFirstTrack());
    SceneTestingTool* scene = engine::FindObjectOfType<SceneTestingTool>();
    ASSERT_NE(scene, nullptr);
    // With no houses listed, the later count of 0 would pass without anything having been hidden.
    ASSERT_FALSE(scene->Buildings.empty());
    // The lambda below dereferences VehicleSpawner, so it must be set before any cars are counted.
    ASSERT_TRUE(StepUntil([scene] { return static_cast<bool>(scene->VehicleSpawner); }, 60))
        << "the track's spawner names its cars' container";
    const auto housesShown = [scene] {
        int shown = 0;
        for (const auto& b : scene->Buildings) shown += b->activeInHierarchy() ? 1 : 0;
        return shown;
    };
    const auto carsShown = [scene] {
        return scene->VehicleSpawner->GetComponentsInChildren<ZORVEKTrafficCar>().size();
    };
    // At least one car must be there first, or the check that "traffic=off" leaves none would
    // prove nothing.
    ASSERT_TRUE(StepUntil([&] { return carsShown() > 0; }, 600)) << "traffic on the road";
    TestingToolSteps steps = Steps();
    ASSERT_TRUE(steps.RunAll({Read("buildings=off"), Read("traffic=off"), Read("ads-button")})) << out.str();
    EXPECT_EQ(housesShown(), 0);
    EXPECT_EQ(carsShown(), 0u);
    UIController* ui = Gc()->uiController.get();
    EXPECT_FALSE(ui->CarInput()->floatHudButton->activeInHierarchy());
    ASSERT_TRUE(steps.RunAll({Read("buildings=on"), Read("buildings=on"), Read("traffic=on")})) << out.str();
    EXPECT_EQ(housesShown(), static_cast<int>(scene->Buildings.size())) << "asking twice switches once";
    EXPECT_GT(carsShown(), 0u);
}

TEST_F(TestingToolTest, AnEmptiedTankOpensTheRunOutPopup) {
    ASSERT_TRUE(OnTheFirstTrack());
    MachineController& machine = *Bus().GetComponent<MachineController>();
    // Waits until the machine is calculating fuel, so the tank is emptied under a running engine.
    ASSERT_TRUE(StepUntil([&machine] { return machine.fuelCalculation; }, 600)) << "the engine runs";
    // Shows that the zero read further down comes from the step and not from a tank that was empty
    // all along.
    ASSERT_GT(machine.FuelLevel(), 0.0f);
    ASSERT_TRUE(Steps().RunAll({Read("fuel=empty")})) << out.str();
    EXPECT_EQ(machine.FuelLevel(), 0.0f);
    // The popup is given up to 120 steps to appear, as emptying the tank does not have to open it
    // at once.
    ASSERT_TRUE(StepUntil([] { return InterfaceProbe::PopupShows("popupmessage_fuelrunout"); }, 120));
    EXPECT_FALSE(InterfaceProbe::PopupButton("popup_exit").empty());
}

// Parse is static and takes only text, so this needs no scene or fixture. The list covers an
// unknown name, missing and empty values, a pair without a count, the same city at both ends, a
// count of 0, a wrong separator and a value where none is taken.
TEST(TestingToolStepsTest, UnknownOrMalformedStepsAreRefused) {
    for (const char* text : {"warp", "teleport", "teleport=", "passengers=Cendana>Tirtapura", "passengers=A>A:1",
                             "passengers=Cendana>Tirtapura:0", "passengers=Cendana-Tirtapura:2", "fuel=full",
                             "buildings=maybe", "drop=1", "traffic"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(TestingToolSteps::Parse(text, error));
        // The message must quote the whole text, value included, and not just the step's name.
        EXPECT_NE(error.find(std::string("unknown step \"") + text + "\""), std::string::npos) << error;
    }
}

}  // namespace
