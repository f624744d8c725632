// End to end over the sample world: the runner's flow from the menu scene through a career start
// to the prepared gameplay scene and back.
#include <gtest/gtest.h>

#include "content/RouteChoice.hpp"
#include "content/Content.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Shader.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/bus/CameraFade.hpp"
#include "game/bus/ZORVEKVehicleCameraController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameplayEvent.hpp"
#include "game/garage/LoadBusModel.hpp"
#include "game/route/TriggerMonitor.hpp"
#include "support/GameFixture.hpp"

namespace {

class GameFlowTest : public GameFixture {
protected:
    GameFlowTest() : GameFixture(true) {
        content::RegisterAll();
        EventManager::AddListener<GameplayEvent::PlayerLoaded>(ListenerIdentity::Of(this),
                                                               [this](const GameplayEvent::PlayerLoaded&) {
                                                                   ++playerLoaded;
                                                               });
    }
    ~GameFlowTest() override { EventManager::RemoveListener<GameplayEvent::PlayerLoaded>(ListenerIdentity::Of(this)); }

    /// As the main menu, its career button and the route selection do before a career starts.
    void StartCareer() {
        GameController* controller = GameController::Instance();
        LoadBusModel::ReloadCurrentSelectedBus();
        controller->gameMode = GameMode::CAREER_MODE;
        GameMode::CAREER_MODE->LoadGameplayState();
        route = RouteChoice::FirstNeighbours(*controller->database);
        *controller->shortestPath = route.shortestPath;
        *controller->playerTracks = route.playerTracks;
        *controller->minimapIDs = route.minimapIDs;
        GameMode::CAREER_MODE->StartGame(false, [this] { ++started; }, {});
    }

    bool WaitForBus() {
        return StepUntil([] { return static_cast<bool>(GameController::Instance()->playerBus); });
    }

    RouteChoice route;
    int playerLoaded = 0;
    int started = 0;
};

TEST_F(GameFlowTest, CareerStartPreparesTheGameplaySceneAndEndGameReturnsToTheMenu) {
    const int warmups = engine::Shader::warmupCount();
    ASSERT_TRUE(LoadMenuScene(content::kMainScene));
    EXPECT_EQ(engine::Shader::warmupCount(), warmups + 1) << "the menu scene prepares its shaders once";
    GameController* controller = GameController::Instance();
    StartCareer();
    ASSERT_EQ(route.shortestPath.size(), 2u);
    EXPECT_EQ(started, 1);
    ASSERT_EQ(GameMode::CAREER_MODE->LastPassengerData().passengerDestination.size(), 1u);
    EXPECT_GT(GameMode::CAREER_MODE->LastPassengerData().passengerDestination[0].amount, 0);
    EXPECT_TRUE(engine::SceneManager::GetActiveScene().name() == content::kMainScene)
        << "the menu stays while the gameplay scene loads";

    ASSERT_TRUE(WaitForBus());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), content::kGameplayScene);
    EXPECT_EQ(TitleScreenController::Instance(), nullptr) << "the menu scene went with the activation";
    EXPECT_EQ(GameController::Instance(), controller);

    engine::GameObject* bus = controller->playerBus.get();
    engine::GameObject* spawner = engine::GameObject::FindWithTag("Spawner");
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(bus->transform().parent(), &spawner->transform());
    EXPECT_EQ(bus->transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(controller->player->selectedBusID, "JB-001");
    EXPECT_TRUE(Logged("busid - JB-001"));
    EXPECT_EQ(playerLoaded, 1);
    EXPECT_TRUE(bus->GetComponent<TriggerMonitor>()->enabled());
    EXPECT_TRUE(Logged("livery texture null"));
    ASSERT_TRUE(controller->passengerController);
    EXPECT_EQ(controller->passengerController->gameObject().name(), "PassengerController");
    EXPECT_EQ(controller->passengerController->targetBus.get(), bus);
    ASSERT_TRUE(controller->sceneController && controller->todController && controller->uiController);
    EXPECT_TRUE(controller->todController->rainGenerator);
    auto* camera = engine::GameObject::FindWithTag("MainCamera")->GetComponent<ZORVEKVehicleCameraController>();
    EXPECT_EQ(camera->target.get(), bus);

    // The route was recorded and saved when the route scene controller was made.
    EXPECT_NE(engine::StoredSettings::GetString("cRoute").find("\"sourceCity\":\"" + route.shortestPath[0] + "\""),
              std::string::npos);

    // The preparation's fade: a transparent overlay faded to transparent over half a second.
    ASSERT_NE(CameraFade::CameraFadeObj(), nullptr);
    EXPECT_TRUE(CameraFade::Instance()->IsFading());
    Step(31);
    EXPECT_FALSE(CameraFade::Instance()->IsFading());
    EXPECT_EQ(CameraFade::Instance()->OverlayTint().a, 0.0f);

    controller->EndGame(content::kMainScene);
    ASSERT_TRUE(LoadMenuScene(content::kMainScene));
    EXPECT_EQ(GameController::Instance(), controller);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), content::kMainScene);
    EXPECT_FALSE(controller->playerBus) << "the gameplay objects went with their scene";
    EXPECT_EQ(CountLogged("ShowStartMenu & load ui"), 2);
    EXPECT_EQ(GameMode::CAREER_MODE->LastState().vehicleId, "JB-001") << "EndGame records the state";
}

TEST_F(GameFlowTest, SecondRunReadsThePlayerAndTheRouteTheFirstStored) {
    ASSERT_TRUE(LoadMenuScene(content::kMainScene));
    StartCareer();
    ASSERT_TRUE(WaitForBus());
    GameController::Instance()->EndGame(content::kMainScene);
    ASSERT_TRUE(LoadMenuScene(content::kMainScene));
    Player* player = GameController::Instance()->player;
    player->cash = 1234;
    player->SaveToPlayerPref();  // as a purchase in the garage would

    RestartEngine();
    GameMode::CAREER_MODE->LastRoute().Reset();
    ASSERT_TRUE(LoadMenuScene(content::kMainScene));
    EXPECT_EQ(GameController::Instance()->player->cash, 1234) << "no first-start money on the second run";
    EXPECT_EQ(GameController::Instance()->player->selectedBusID, "JB-001");

    GameMode::CAREER_MODE->LoadGameplayState();
    EXPECT_EQ(GameMode::CAREER_MODE->LastRoute().sourceCity, route.shortestPath[0]);
    EXPECT_EQ(GameMode::CAREER_MODE->LastRoute().destinationCity, route.shortestPath[1]);
    EXPECT_EQ(GameMode::CAREER_MODE->LastRoute().trackIndex, 0);
    EXPECT_TRUE(GameMode::CAREER_MODE->IsFinished()) << "no bus position was saved, so nothing to continue";
}

}  // namespace
