// End to end over the sample world: the route's track scenes stream beside the gameplay scene, with the
// loading bar, the saves of the career at the arrival fade and at a portal hit, and a continued route.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "content/Content.hpp"
#include "content/InterfaceProbe.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider.hpp"
#include "game/bus/MachineController.hpp"
#include "engine/serialization/Json.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/core/UIEvent.hpp"
#include "game/route/RouteSceneController.hpp"
#include "game/route/RouteSceneData.hpp"
#include "content/scenes/TrackScenes.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

using Bar = std::tuple<float, float, std::string>;

// Two listeners stay registered for the life of each test and note what can be seen only at the
// moment of an event: the bar steps, the number of arrival fades, and the stored route and game
// state when a fade starts. The tests follow a switch through StartDetectPos(). It turns false
// when a portal hit is taken and true again once the arrival fade is over, so a wait for false
// followed by a wait for true covers one whole switch.
class RouteStreamingTest : public MenuSceneFixture {
protected:
    RouteStreamingTest() {
        // Both listeners are registered under the identity of this fixture, which is the key the
        // destructor needs to take them off again.
        EventManager::AddListener<UIEvent::FullScreenLoading>(
            ListenerIdentity::Of(this), [this](const UIEvent::FullScreenLoading& e) {
                // Only events that show the bar are kept, so hiding it adds no entry to the
                // recorded steps.
                if (e.Show) {
                    bars.emplace_back(e.ProgressMin, e.ProgressMax, e.Message);
                }
            });
        EventManager::AddListener<GameplayEvent::RouteSceneStartFadeOut>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::RouteSceneStartFadeOut&) {
                ++arrivals;
                // Read inside the handler, because a later save could replace the stored text
                // before the test body looks at it. The test can thus tell that the route was
                // already saved when the fade began.
                savedRouteAtArrival = engine::StoredSettings::GetString("cRoute");
                stateAtArrival = GameController::Instance()->GetGameState();
            });
    }
    ~RouteStreamingTest() override {
        // The handlers capture this, so they have to go before the fixture does. An event sent
        // afterwards would otherwise write into a destroyed object.
        EventManager::RemoveListener<UIEvent::FullScreenLoading>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<GameplayEvent::RouteSceneStartFadeOut>(ListenerIdentity::Of(this));
    }

    static RouteSceneController* Route() { return GameController::Instance()->sceneController.get(); }
    static engine::GameObject* Bus() { return GameController::Instance()->playerBus.get(); }

    /// From the main menu through "Career" and `button` to the end of the first arrival fade.
    bool DriveOnto(std::string_view button) {
        // Stops at the first step that fails and returns false, so callers wrap the call in
        // ASSERT_TRUE. The recorded bars are cleared only after the menu is reached, which leaves
        // just the steps of the route's own loading.
        if (!ReachMainMenu() || !OpenRouteSelection()) return false;
        bars.clear();
        // Only "Ready" needs a route picked first; any other button is pressed as the page stands.
        if (button == "Ready" && !PickRoute()) return false;
        if (!InterfaceProbe::Press(button)) return false;
        // The controller is tested before Route() is used, since the pointer is null until the
        // gameplay scene has set it. The wait gives up after 900 steps.
        return StepUntil([] { return GameController::Instance()->sceneController && Route()->StartDetectPos(); }, 900);
    }

    /// Puts the bus into the trigger box of `gateId`'s portal of the loaded track.
    void MoveBusInto(const std::string& gateId) {
        // A failed assertion in a void helper leaves only the helper, not the test that called it.
        // The caller's next wait for StartDetectPos() to change is then what ends the test.
        auto gate = Route()->CurrentSceneData()->GetGate(gateId);
        ASSERT_TRUE(gate && gate->portal);
        Bus()->transform().SetPosition(gate->portal->transform().position() + engine::Vector3{0.0f, 0.5f, 0.0f});
    }

    /// Releases the parking brake and waits until the bus body is free, as a player driving off.
    void ReleaseBus() {
        MachineController* machine = Bus()->GetComponent<MachineController>();
        // A brake that is already off gets no key press; the wait below then only concerns the
        // pause of the body.
        if (machine->isParkingBrakeOn()) {
            Keys().Tap(machine->parkingKey);
        }
        // Both conditions count: callers set a velocity on the body right afterwards, so the pause
        // must have ended as well as the brake being off.
        ASSERT_TRUE(StepUntil(
            [machine] { return !machine->isParkingBrakeOn() && !machine->vBodyPause->PausedState(); }, 600));
    }

    /// Sets the bus on the loaded track's road at `z`, facing `yaw`, rolling along its facing at `speed`.
    void SetBusRolling(float z, float yaw, float speed) {
        engine::Transform& bus = Bus()->transform();
        // Only x and z are replaced. The height is kept, so the bus stays at the level where it
        // already stands on the road.
        bus.SetPosition({TrackScenes::kRoadX + 3.5f, bus.position().y, z});
        bus.SetEulerAngles({0.0f, yaw, 0.0f});
        // The angles must be set before this line, because forward() is read from the turned
        // transform. With yaw 180 and speed 8 the velocity points along -z with length 8; in the
        // old order the bus would roll along its former heading.
        Bus()->GetComponent<engine::Rigidbody>()->SetVelocity(bus.forward() * speed);
        // Clears spin left over from earlier movement, which would turn the bus away from the
        // heading just given.
        Bus()->GetComponent<engine::Rigidbody>()->SetAngularVelocity(engine::Vector3::zero());
    }

    static float Speed() { return Bus()->GetComponent<MachineController>()->vController->speed(); }

    std::vector<Bar> bars;
    int arrivals = 0;
    std::string savedRouteAtArrival;
    // Stays null until the first arrival fade. States are compared by pointer, so a test checks
    // for the very object GameState::ON_GOING points to.
    GameState* stateAtArrival = nullptr;
};

// By the time DriveOnto returns the first arrival fade has ended, so the values noted by the
// listeners describe that arrival, while the stored state and the scene are read as they are now.
TEST_F(RouteStreamingTest, FirstTrackLoadsWithTheBarStepsThenGoesOnAndSavesTheRoute) {
    ASSERT_TRUE(DriveOnto("Ready"));
    // The whole list is compared, so a missing, repeated or reordered step fails. Each range
    // starts where the one before it ended: 0 to 50, 50 to 80, 80 to 90, 90 to 100.
    EXPECT_EQ(bars, (std::vector<Bar>{{0.0f, 50.0f, "Loading Scene"},
                                      {50.0f, 80.0f, "Setup Scene"},
                                      {80.0f, 90.0f, "set player position"},
                                      {90.0f, 100.0f, "finishing"}}));
    EXPECT_NE(engine::SceneManager::GetSceneByName("Cendana"), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Cendana");
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(stateAtArrival, GameState::ON_GOING) << "the game goes on when the arrival fade starts";
    EXPECT_FALSE(Route()->IsLoading());
    EXPECT_TRUE(Bus()->GetComponent<MachineController>()->isEngineOn()) << "the first arrival starts the engine";

    // The bus stands on the terminal with its angles, and the restore point takes that pose.
    auto terminal = Route()->CurrentSceneData()->GetGate("S-01");
    ASSERT_TRUE(terminal);
    EXPECT_FALSE(terminal->portal->activeSelf()) << "the terminal is no way out in the career";
    EXPECT_LT(engine::Vector3::Distance(Route()->restorePoint->Get()->position(), terminal->position), 0.01f);
    // The stored JSON is searched as plain text, so these checks depend on the key names and on
    // there being no space after the colon.
    EXPECT_NE(savedRouteAtArrival.find("\"trackIndex\":0"), std::string::npos) << savedRouteAtArrival;
    EXPECT_NE(savedRouteAtArrival.find("\"enterGate\":[\"S-01\"]"), std::string::npos) << savedRouteAtArrival;
    const auto state = engine::JsonUtility::FromJson<JsonDatabase::GameplayState>(engine::StoredSettings::GetString("cState"));
    ASSERT_TRUE(state.has_value());
    // Looser than the 0.01 allowed for the restore point, because the saved position need only be
    // close to the terminal.
    EXPECT_LT(engine::Vector3::Distance(state->worldPosition, terminal->position), 0.5f);
    EXPECT_FALSE(GameMode::CAREER_MODE->IsFinished());
}

TEST_F(RouteStreamingTest, PortalHitSavesTheStateAndSwitchesToTheNextTrack) {
    ASSERT_TRUE(DriveOnto("Ready"));
    // The name is taken from the route's list before the switch, so the scene found afterwards is
    // checked against what the route had planned.
    const std::string next = Route()->CurrentTracks()[1]->Name();
    // Drops the steps of the first load, so that bars.front() below is the first step of this
    // switch.
    bars.clear();
    // Cendana heads to Tirtapura: its gate towards Karangsegara is closed, the one towards Tirtapura open.
    EXPECT_FALSE(Route()->CurrentSceneData()->GetGate("G-01")->portal->GetComponent<engine::BoxCollider>()->isTrigger());
    MoveBusInto("G-02");
    // Detection going off within 10 steps is the sign that the hit was taken; the new track is
    // waited for separately below.
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10)) << "the portal hit starts a switch";
    EXPECT_TRUE(Logged("go to next scene"));
    // Exactly one entry: the terminal S-01 counts as a gate of entry and must not turn up among
    // the exits.
    EXPECT_EQ(Route()->GetGateVisited().GetExitGateArray(), std::vector<std::string>{"G-02"});
    const auto state = engine::JsonUtility::FromJson<JsonDatabase::GameplayState>(engine::StoredSettings::GetString("cState"));
    ASSERT_TRUE(state.has_value());
    // The margin of 2 units leaves room for movement of the bus between the save and this reading.
    EXPECT_LT(engine::Vector3::Distance(state->worldPosition, Bus()->transform().position()), 2.0f)
        << "the state is saved at the hit";

    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 900));
    EXPECT_TRUE(Logged("Unload:0"));
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Cendana"), nullptr) << "only one track is loaded";
    ASSERT_NE(engine::SceneManager::GetSceneByName(next), nullptr);
    EXPECT_EQ(Route()->TrackIndex(), 1);
    EXPECT_EQ(bars.front(), (Bar{0.0f, 50.0f, "Loading Scene"}));
    EXPECT_EQ(arrivals, 2);
    // Placed beside the entry gate, 0.7 bus lengths into the track, facing along it.
    const engine::Vector3 portal = Route()->CurrentSceneData()->GetGate("G-01")->portal->transform().position();
    const engine::Vector3 bus = Bus()->transform().position();
    // 0.7 times the bus length of 11 is 7.7 units past the portal, the same offset the restore
    // point has below. The bus also stands 3.5 units to one side, while the restore point is in
    // line with the portal.
    EXPECT_NEAR(bus.z, portal.z + 0.7f * 11.0f, 0.5f);
    EXPECT_NEAR(std::fabs(bus.x - portal.x), 3.5f, 0.3f);
    EXPECT_LT(engine::Vector3::Distance(Route()->restorePoint->Get()->position(), portal + engine::Vector3{0.0f, 0.0f, 7.7f}),
              0.01f)
        << "the restore point is set at the gate of arrival";
    EXPECT_NE(engine::StoredSettings::GetString("cRoute").find("\"trackIndex\":1"), std::string::npos);
    // Gates of entry add up over the route in the order they were used, the starting terminal
    // included.
    EXPECT_EQ(Route()->GetGateVisited().GetEnterGateArray(), (std::vector<std::string>{"S-01", "G-01"}));
}

// One switch is made first, so the saved route is on track index 1. A continue that simply started
// the route again would end on index 0 and fail.
TEST_F(RouteStreamingTest, SecondStartContinuesTheSavedRouteAtTheSavedPosition) {
    ASSERT_TRUE(DriveOnto("Ready"));
    MoveBusInto("G-02");
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10));
    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 900));
    // Taken after the second arrival and before the game ends, as the pose the continued route has
    // to bring back.
    const engine::Vector3 saved = Bus()->transform().position();
    GameController::Instance()->EndGame(content::kMainScene);
    ASSERT_TRUE(ReachMainMenu());

    RestartEngine();
    // Resets the route and state held by the career mode, as a fresh start of the program would
    // have them, so Continue has to work from what was stored.
    GameMode::CAREER_MODE->LastRoute().Reset();
    GameMode::CAREER_MODE->LastState().Reset();
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(InterfaceProbe::IsOpen("popup")) << "the route selection offers the saved career";
    ASSERT_TRUE(InterfaceProbe::Press("Continue"));
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->sceneController && Route()->StartDetectPos(); }, 900));
    EXPECT_EQ(Route()->TrackIndex(), 1);
    EXPECT_NE(engine::SceneManager::GetSceneByName(Route()->CurrentTracks()[1]->Name()), nullptr);
    // Compared with the position from before the restart. Being on the right track is not enough,
    // as a bus put at the terminal or at another gate would be too far off.
    EXPECT_LT(engine::Vector3::Distance(Bus()->transform().position(), saved), 1.0f);
    EXPECT_FALSE(Route()->CurrentSceneData()->GetGate("G-01")->portal->GetComponent<engine::BoxCollider>()->isTrigger())
        << "the gate it came in by is closed again";
}

// No step is run between the two presses in the test, so the second one arrives before the first
// load has had a frame to go on. It has to be turned away without stopping the load already under
// way.
TEST_F(RouteStreamingTest, ReadyTappedTwiceInOneFrameLoadsTheRouteOnce) {
    ASSERT_TRUE(ReachMainMenu() && OpenRouteSelection());
    ASSERT_TRUE(PickRouteAndPressReady());
    ASSERT_TRUE(InterfaceProbe::Press("Ready"));
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->sceneController && Route()->StartDetectPos(); }, 900))
        << "the second start must not hold the first load back for good";
    EXPECT_TRUE(Logged("The gameplay scene is already loading"));
    EXPECT_EQ(arrivals, 1);
    EXPECT_NE(engine::SceneManager::GetSceneByName("Cendana"), nullptr);
    // Two loads of the gameplay scene would leave two controllers, even if the route itself seemed
    // to work.
    EXPECT_EQ(engine::FindObjectsOfType<RouteSceneController>().size(), 1u);
}

// Speed is sampled in every step of two waits, first up to the portal hit and then through the
// switch. A single jump in between is therefore caught, even if the speed is right again at the
// end.
TEST_F(RouteStreamingTest, TheBusKeepsItsSpeedThroughAWholeSwitchWithoutAJumpInSpeedOrFuel) {
    ASSERT_TRUE(DriveOnto("Ready"));
    ReleaseBus();
    MachineController* machine = Bus()->GetComponent<MachineController>();
    SetBusRolling(168.0f, 0.0f, 10.0f);
    const float fuelBefore = machine->FuelLevel();
    float speedAtHit = 0.0f;
    float fastest = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&] {
            fastest = std::max(fastest, std::fabs(Speed()));
            // Updated only while detection is on, so it ends up holding the speed from the last
            // check before the switch began.
            if (Route()->StartDetectPos()) speedAtHit = Speed();
            return !Route()->StartDetectPos();
        },
        120))
        << "the bus rolls into the exit portal";
    // Guards the checks below: with a bus that had come to a halt, a speed near speedAtHit would
    // prove nothing.
    ASSERT_GT(speedAtHit, 8.0f);
    // Every frame of the leaving fade, the load, the placement and the arrival fade.
    ASSERT_TRUE(StepUntil(
        [&] {
            // The maximum carries on from the first wait. If the bus hit the portal at 9.8, any
            // step of the switch above 10.8 fails the limit below.
            fastest = std::max(fastest, std::fabs(Speed()));
            return Route()->StartDetectPos();
        },
        900));
    EXPECT_EQ(Route()->TrackIndex(), 1);
    EXPECT_LT(fastest, speedAtHit + 1.0f) << "a frozen bus moved by its placement stands still";
    EXPECT_NEAR(Speed(), speedAtHit, 1.0f) << "the speed is given back in the new heading";
    EXPECT_GT(Bus()->transform().forward().z, 0.99f);
    Step(30);
    EXPECT_GT(Speed(), 5.0f) << "it drives on into the new track";
    EXPECT_GT(Bus()->transform().position().z, 30.0f);
    // The bus is moved a long way between the two tracks, and that distance must not be charged as
    // driven; the small allowance covers the real driving before and after.
    EXPECT_LT(fuelBefore - machine->FuelLevel(), 0.05f) << "fuel is used by the metres driven, no more";
}

// Goes forward one track and back again, so the gate used for the way in the second time is an
// exit gate of the first track.
TEST_F(RouteStreamingTest, GoingBackATrackPlacesTheBusFacingIntoItAndItDrivesOn) {
    ASSERT_TRUE(DriveOnto("Ready"));
    MoveBusInto("G-02");
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10));
    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 900));
    ASSERT_EQ(Route()->TrackIndex(), 1);
    ReleaseBus();

    // Turned round, the bus drives back out through the gate it came in by (which the arrival
    // closed behind it; opened again, it leads back).
    Route()->CurrentSceneData()->GetGate("G-01")->Open();
    // From z 32 with yaw 180 the bus rolls at 8 towards -z, back to the gate near the start of the
    // track.
    SetBusRolling(32.0f, 180.0f, 8.0f);
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 120));
    EXPECT_TRUE(Logged("go to previous scene"));
    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 900));
    EXPECT_EQ(Route()->TrackIndex(), 0);
    // Cendana's gate G-02 faces into the track along -z; the bus stands inside it facing the same way.
    const engine::Transform& portal = Route()->CurrentSceneData()->GetGate("G-02")->portal->transform();
    // The dot product of two unit vectors is the cosine of the angle between them, so a value
    // above 0.99 allows about 8 degrees of difference.
    EXPECT_GT(engine::Vector3::Dot(Bus()->transform().forward(), portal.forward()), 0.99f);
    EXPECT_GT(engine::Vector3::Dot(Route()->restorePoint->Get()->forward(), portal.forward()), 0.99f)
        << "the restore point faces into the track too";
    Step(60);
    EXPECT_EQ(Route()->TrackIndex(), 0) << "its speed carried it into the track, not back out";
    // The one message comes from the first switch. A second would mean the bus had rolled straight
    // back out through G-02.
    EXPECT_EQ(CountLogged("go to next scene"), 1);
    EXPECT_LT(Bus()->transform().position().z, portal.position().z - 10.0f);
    EXPECT_GT(Speed(), 4.0f);
}

TEST_F(RouteStreamingTest, AnInterstitialIsAskedForAtEverySwitchButNotAtTheFirstLoad) {
    const char* shown = "InterstitialAdManager: showing an interstitial";
    ASSERT_TRUE(DriveOnto("Ready"));
    // Gives a request that comes some time after the arrival the chance to be logged before
    // counting; the same wait follows the switch.
    Step(180);
    EXPECT_EQ(CountLogged(shown), 1) << "only the route selection's own";
    MoveBusInto("G-02");
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10));
    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 900));
    Step(180);
    // The count runs over the whole test: one from the route selection and one from the single
    // switch.
    EXPECT_EQ(CountLogged(shown), 2);
}

TEST_F(RouteStreamingTest, APortalHitDuringTheArrivalFadeIsIgnored) {
    ASSERT_TRUE(DriveOnto("Ready"));
    MoveBusInto("G-02");
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10));
    // The second fade starts when arrivals reaches 2, the first load having made it 1. Detection
    // is still off then, which is the window this test needs.
    ASSERT_TRUE(StepUntil([this] { return arrivals == 2; }, 900));
    ASSERT_FALSE(Route()->StartDetectPos()) << "the arrival fade is running";
    MoveBusInto("G-02");
    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 120));
    // Runs on after detection is back, so a hit that was only put off and acted on later would
    // show in the track index or the log.
    Step(60);
    EXPECT_EQ(Route()->TrackIndex(), 1);
    EXPECT_EQ(CountLogged("go to next scene"), 1);
    EXPECT_EQ(arrivals, 2);
}

TEST_F(RouteStreamingTest, ASecondRouteInOneRunComesBackThroughTheMenuAndLoads) {
    ASSERT_TRUE(DriveOnto("Ready"));
    MoveBusInto("G-02");
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10));
    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 900));
    GameController::Instance()->EndGame(content::kMainScene);
    // Waits for the old route controller to be gone as well as for the menu. If it were still
    // there, the later wait for StartDetectPos() could be met by the old route.
    ASSERT_TRUE(StepUntil(
        [] { return InterfaceProbe::IsOpen("page MainMenu") && !GameController::Instance()->sceneController; }, 300));
    EXPECT_EQ(Database::GetAllBus().size(), GameController::Instance()->database->buses.size())
        << "the menu scene's copy of the controller took no catalogue lookups with it";

    Step(2);
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(InterfaceProbe::IsOpen("popup"));
    bars.clear();
    ASSERT_TRUE(InterfaceProbe::Press("Continue"));
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->sceneController && Route()->StartDetectPos(); }, 900));
    // Exactly 4: a second start that added its tracks to those of the first would leave more in
    // the list.
    EXPECT_EQ(GameController::Instance()->playerTracks->size(), 4u);
    EXPECT_EQ(Route()->TrackIndex(), 1);
    EXPECT_NE(engine::SceneManager::GetSceneByName(Route()->CurrentTracks()[1]->Name()), nullptr);
    EXPECT_EQ(bars.back(), (Bar{90.0f, 100.0f, "finishing"}));
    // One arrival for the first load, one for the switch and one for the continued route.
    EXPECT_EQ(arrivals, 3);
}

}  // namespace
