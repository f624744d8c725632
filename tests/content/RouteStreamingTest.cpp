// End to end over the sample world: the route's track scenes stream beside the gameplay scene, with the
// loading bar, the saves of the career at the arrival fade and at a portal hit, and a continued route.
#include <gtest/gtest.h>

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
#include "tests/content/MenuSceneFixture.hpp"

namespace {

using Bar = std::tuple<float, float, std::string>;

class RouteStreamingTest : public MenuSceneFixture {
protected:
    RouteStreamingTest() {
        EventManager::AddListener<UIEvent::FullScreenLoading>(
            ListenerIdentity::Of(this), [this](const UIEvent::FullScreenLoading& e) {
                if (e.Show) {
                    bars.emplace_back(e.ProgressMin, e.ProgressMax, e.Message);
                }
            });
        EventManager::AddListener<GameplayEvent::RouteSceneStartFadeOut>(
            ListenerIdentity::Of(this), [this](const GameplayEvent::RouteSceneStartFadeOut&) {
                ++arrivals;
                savedRouteAtArrival = engine::StoredSettings::GetString("cRoute");
                stateAtArrival = GameController::Instance()->GetGameState();
            });
    }
    ~RouteStreamingTest() override {
        EventManager::RemoveListener<UIEvent::FullScreenLoading>(ListenerIdentity::Of(this));
        EventManager::RemoveListener<GameplayEvent::RouteSceneStartFadeOut>(ListenerIdentity::Of(this));
    }

    static RouteSceneController* Route() { return GameController::Instance()->sceneController.get(); }
    static engine::GameObject* Bus() { return GameController::Instance()->playerBus.get(); }

    /// From the main menu through "Career" and `button` to the end of the first arrival fade.
    bool DriveOnto(std::string_view button) {
        if (!ReachMainMenu() || !OpenRouteSelection()) return false;
        bars.clear();
        if (!InterfaceProbe::Press(button)) return false;
        return StepUntil([] { return GameController::Instance()->sceneController && Route()->StartDetectPos(); }, 900);
    }

    /// Puts the bus into the trigger box of `gateId`'s portal of the loaded track.
    void MoveBusInto(const std::string& gateId) {
        auto gate = Route()->CurrentSceneData()->GetGate(gateId);
        ASSERT_TRUE(gate && gate->portal);
        Bus()->transform().SetPosition(gate->portal->transform().position() + engine::Vector3{0.0f, 0.5f, 0.0f});
    }

    std::vector<Bar> bars;
    int arrivals = 0;
    std::string savedRouteAtArrival;
    GameState* stateAtArrival = nullptr;
};

TEST_F(RouteStreamingTest, FirstTrackLoadsWithTheBarStepsThenGoesOnAndSavesTheRoute) {
    ASSERT_TRUE(DriveOnto("Ready"));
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
    EXPECT_NE(savedRouteAtArrival.find("\"trackIndex\":0"), std::string::npos) << savedRouteAtArrival;
    EXPECT_NE(savedRouteAtArrival.find("\"enterGate\":[\"S-01\"]"), std::string::npos) << savedRouteAtArrival;
    const auto state = engine::JsonUtility::FromJson<JsonDatabase::GameplayState>(engine::StoredSettings::GetString("cState"));
    ASSERT_TRUE(state.has_value());
    EXPECT_LT(engine::Vector3::Distance(state->worldPosition, terminal->position), 0.5f);
    EXPECT_FALSE(GameMode::CAREER_MODE->IsFinished());
}

TEST_F(RouteStreamingTest, PortalHitSavesTheStateAndSwitchesToTheNextTrack) {
    ASSERT_TRUE(DriveOnto("Ready"));
    const std::string next = Route()->CurrentTracks()[1]->Name();
    bars.clear();
    // Cendana heads to Tirtapura: its gate towards Karangsegara is closed, the one towards Tirtapura open.
    EXPECT_FALSE(Route()->CurrentSceneData()->GetGate("G-01")->portal->GetComponent<engine::BoxCollider>()->isTrigger());
    MoveBusInto("G-02");
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10)) << "the portal hit starts a switch";
    EXPECT_TRUE(Logged("go to next scene"));
    EXPECT_EQ(Route()->GetGateVisited().GetExitGateArray(), std::vector<std::string>{"G-02"});
    const auto state = engine::JsonUtility::FromJson<JsonDatabase::GameplayState>(engine::StoredSettings::GetString("cState"));
    ASSERT_TRUE(state.has_value());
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
    EXPECT_NEAR(bus.z, portal.z + 0.7f * 11.0f, 0.5f);
    EXPECT_NEAR(std::fabs(bus.x - portal.x), 3.5f, 0.3f);
    EXPECT_LT(engine::Vector3::Distance(Route()->restorePoint->Get()->position(), portal + engine::Vector3{0.0f, 0.0f, 7.7f}),
              0.01f)
        << "the restore point is set at the gate of arrival";
    EXPECT_NE(engine::StoredSettings::GetString("cRoute").find("\"trackIndex\":1"), std::string::npos);
    EXPECT_EQ(Route()->GetGateVisited().GetEnterGateArray(), (std::vector<std::string>{"S-01", "G-01"}));
}

TEST_F(RouteStreamingTest, SecondStartContinuesTheSavedRouteAtTheSavedPosition) {
    ASSERT_TRUE(DriveOnto("Ready"));
    MoveBusInto("G-02");
    ASSERT_TRUE(StepUntil([] { return !Route()->StartDetectPos(); }, 10));
    ASSERT_TRUE(StepUntil([] { return Route()->StartDetectPos(); }, 900));
    const engine::Vector3 saved = Bus()->transform().position();
    GameController::Instance()->EndGame(content::kMainScene);
    ASSERT_TRUE(ReachMainMenu());

    RestartEngine();
    GameMode::CAREER_MODE->LastRoute().Reset();
    GameMode::CAREER_MODE->LastState().Reset();
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(InterfaceProbe::IsOpen("popup")) << "the route selection offers the saved career";
    ASSERT_TRUE(InterfaceProbe::Press("Continue"));
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->sceneController && Route()->StartDetectPos(); }, 900));
    EXPECT_EQ(Route()->TrackIndex(), 1);
    EXPECT_NE(engine::SceneManager::GetSceneByName(Route()->CurrentTracks()[1]->Name()), nullptr);
    EXPECT_LT(engine::Vector3::Distance(Bus()->transform().position(), saved), 1.0f);
    EXPECT_FALSE(Route()->CurrentSceneData()->GetGate("G-01")->portal->GetComponent<engine::BoxCollider>()->isTrigger())
        << "the gate it came in by is closed again";
}

}  // namespace
