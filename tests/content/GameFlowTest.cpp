// End to end over the sample world, as a player plays it: the title flow, the main menu's career button,
// the route selection's Ready, the prepared gameplay scene, the way back, and the continue popup of a
// saved career on a second start of the same storage folder.
#include <gtest/gtest.h>

#include "content/Content.hpp"
#include "content/InterfaceProbe.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/packages/ServiceScript.hpp"
#include "engine/render/Shader.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/bus/CameraFade.hpp"
#include "engine/vehicle/VehicleViewConfig.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/route/TriggerMonitor.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

// Counts the PlayerLoaded events over the life of the fixture, so a test can tell a bus announced
// once from one announced twice.
class GameFlowTest : public MenuSceneFixture {
protected:
    GameFlowTest() {
        // The listener captures this fixture, so it must not outlive it. The destructor removes it
        // under the same identity, which is why both sides derive it from this.
        EventManager::AddListener<GameplayEvent::PlayerLoaded>(ListenerIdentity::Of(this),
                                                               [this](const GameplayEvent::PlayerLoaded&) {
                                                                   ++playerLoaded;
                                                               });
    }
    ~GameFlowTest() override { EventManager::RemoveListener<GameplayEvent::PlayerLoaded>(ListenerIdentity::Of(this)); }

    // The bus reference turns true once the gameplay scene has been prepared. That is earlier than
    // the arrival on the track, which needs a wait of its own.
    bool WaitForBus() {
        return StepUntil([] { return static_cast<bool>(GameController::Instance()->playerBus); });
    }

    int playerLoaded = 0;
};

TEST_F(GameFlowTest, CareerStartsFromTheMenusAndEndGameReturnsToTheMenu) {
    // The counter belongs to the shader class and not to this test, so its value is noted first
    // and just the increase is checked.
    const int warmups = engine::Shader::warmupCount();
    ASSERT_TRUE(ReachMainMenu());
    EXPECT_EQ(engine::Shader::warmupCount(), warmups + 1) << "the menu scene prepares its shaders once";
    const InterfaceProbe::Section header = InterfaceProbe::Find("header");
    EXPECT_EQ(header.lines, (std::vector<std::string>{"New Player", "Rp. 1,500,000", "[Side Jobs]", "3", "[+]"}));
    GameController* controller = GameController::Instance();

    ASSERT_TRUE(OpenRouteSelection());
    EXPECT_EQ(controller->gameMode, GameMode::CAREER_MODE) << "the career button enters the career mode";
    EXPECT_FALSE(InterfaceProbe::IsOpen("page MainMenu"));
    EXPECT_FALSE(InterfaceProbe::IsOpen("popup")) << "a first start has no career to continue";
    ASSERT_TRUE(PickRouteAndPressReady());
    // The route picked by the fixture joins two cities directly, so its path holds the source and
    // the destination and nothing between.
    ASSERT_EQ(controller->shortestPath->size(), 2u);
    ASSERT_EQ(GameMode::CAREER_MODE->LastPassengerData().passengerDestination.size(), 1u);
    EXPECT_GT(GameMode::CAREER_MODE->LastPassengerData().passengerDestination[0].amount, 0);
    EXPECT_TRUE(engine::SceneManager::GetActiveScene().name() == content::kMainScene)
        << "the menu stays while the gameplay scene loads";
    // The streaming screen and the advertisement are looked for one step after Ready, while the
    // old scene is still the active one.
    Step();
    EXPECT_TRUE(InterfaceProbe::IsOpen("streaming"));
    EXPECT_TRUE(InterfaceProbe::IsOpen("advertisement")) << "Ready requests an interstitial";

    ASSERT_TRUE(WaitForBus());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), content::kGameplayScene);
    EXPECT_EQ(TitleScreenController::Instance(), nullptr) << "the menu scene went with the activation";
    // The game controller outlives the scene change; the pointer taken in the menu is used for the
    // rest of the test.
    EXPECT_EQ(GameController::Instance(), controller);

    engine::GameObject* bus = controller->playerBus.get();
    engine::GameObject* spawner = engine::GameObject::FindWithTag("Spawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(bus->transform().parent(), &spawner->transform());
    EXPECT_EQ(controller->player->selectedBusID, "JB-001");
    EXPECT_TRUE(Logged("busid - JB-001"));
    // Exactly one event: a second one would mean that the bus was announced twice.
    EXPECT_EQ(playerLoaded, 1);
    EXPECT_TRUE(bus->GetComponent<TriggerMonitor>()->enabled());
    ASSERT_TRUE(controller->passengerController);
    EXPECT_EQ(controller->passengerController->targetBus.get(), bus);
    ASSERT_TRUE(controller->sceneController && controller->todController && controller->uiController);
    auto* camera = engine::GameObject::FindWithTag("MainCamera")->GetComponent<ZORVEKVehicleCameraController>();
    // The game controller hands the bus over; the bus's view configuration puts its look-at point in its place.
    EXPECT_EQ(camera->target.get(), &bus->GetComponent<engine::VehicleViewConfig>()->lookAtPoint->gameObject());
    // The route is already stored at this point, before any driving. The stored text is searched
    // for the source city alone, so other fields may change without breaking this check.
    EXPECT_NE(engine::StoredSettings::GetString("cRoute").find("\"sourceCity\":\"" + (*controller->shortestPath)[0] + "\""),
              std::string::npos);

    ASSERT_NE(CameraFade::CameraFadeObj(), nullptr);
    // The preparation's half-second fade, then the first track's load and its arrival fade.
    ASSERT_TRUE(StepUntil([] { return GameController::Instance()->sceneController->StartDetectPos(); }, 600));
    EXPECT_FALSE(CameraFade::Instance()->IsFading());

    // Ends the game from the middle of a drive; ReachMainMenu() then steps until the menu is back.
    controller->EndGame(content::kMainScene);
    ASSERT_TRUE(ReachMainMenu());
    EXPECT_EQ(GameController::Instance(), controller);
    EXPECT_FALSE(controller->playerBus) << "the gameplay objects went with their scene";
    // One entry from the first start and one from the return, so the menu was built anew the
    // second time.
    EXPECT_EQ(CountLogged("ShowStartMenu & load ui"), 2);
    EXPECT_EQ(GameMode::CAREER_MODE->LastState().vehicleId, "JB-001") << "EndGame records the state";
}

TEST_F(GameFlowTest, SecondStartOffersToContinueTheSavedCareerAndContinuesIt) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    ASSERT_TRUE(PickRouteAndPressReady());
    ASSERT_TRUE(WaitForBus());
    // A copy, not a reference: it is compared after the engine has been restarted, when the path
    // it came from may be gone.
    const std::vector<std::string> route = *GameController::Instance()->shortestPath;
    // The career as the career mode saves it further along the road.
    GameMode::CAREER_MODE->LastState().worldPosition = {40.0f, 0.0f, 120.0f};
    // Written to storage before the game ends, so the later start has a career to find.
    GameMode::CAREER_MODE->SaveState();
    GameController::Instance()->EndGame(content::kMainScene);
    ASSERT_TRUE(ReachMainMenu());

    RestartEngine();
    // The career mode object is reached statically and can keep its data across the restart within
    // this process. Clearing route and state means that the popup below can come only from what
    // was read back from storage.
    GameMode::CAREER_MODE->LastRoute().Reset();
    GameMode::CAREER_MODE->LastState().Reset();
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(OpenRouteSelection());
    const InterfaceProbe::Section popup = InterfaceProbe::Find("popup");
    // An empty key is how the probe reports that no popup is open.
    ASSERT_FALSE(popup.key.empty()) << "the route selection offers the saved career";
    EXPECT_EQ(popup.lines, (std::vector<std::string>{"Warning",
                                                     "You have a career route in progress.\nDo you want to continue it?",
                                                     "[Continue]", "[Restart]", "[X]"}));
    EXPECT_EQ(GameController::Instance()->GetGameState(), GameState::ON_PAUSED) << "the popup pauses the game";

    ASSERT_TRUE(InterfaceProbe::Press("Continue"));
    EXPECT_TRUE(Logged("TriggerEvent  True")) << "the career starts as a continued one";
    // The saved route laid out again on the map, from its source to its destination.
    const auto& tracks = *GameController::Instance()->playerTracks;
    // Guards the front() and back() calls that follow, which are undefined on an empty list.
    ASSERT_FALSE(tracks.empty());
    // Just the two ends are compared with the saved route, which also shows that it was not laid
    // out in reverse.
    EXPECT_EQ(tracks.front()->Name(), route.front());
    EXPECT_EQ(tracks.back()->Name(), route.back());
    ASSERT_TRUE(WaitForBus());
    // The continued mark has to survive the change of scene: it was set in the menu and is read
    // here from the controller of the gameplay scene.
    EXPECT_TRUE(GameController::Instance()->sceneController->IsContinue());
}

}  // namespace
