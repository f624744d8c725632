// Traffic density: the level from the settings, caps by area, steps up and cuts down.
#include <gtest/gtest.h>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/packages/traffic/TSTrafficSpawner.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/route/GameState.hpp"
#include "game/traffic/TrafficAutomater.hpp"
#include "game/traffic/TrafficController.hpp"

namespace {

// Steps a real engine in fixed 0.02 s frames and reads the automater's effect from the spawner's
// amount. Automater() builds the controller, the automater and the spawner and starts the
// automation. The tests that use it then choose a density, let time pass through Run and compare
// the amount with the cap for city or county. The first test does without that helper and checks
// only how the player's setting becomes a density. The controller and spawner pointers stay null
// until a test or the helper fills them.
class TrafficAutomaterTest : public ::testing::Test {
protected:
    TrafficAutomaterTest() : engine_(Options()) {}
    static engine::Engine::Options Options() {
        engine::Engine::Options o;
        o.inMemoryStore = true;
        return o;
    }

    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame, so 5.0 s gives 250 frames even
        // if the float quotient falls just short.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) engine_.Frame(0.02f);
    }

    /// A going game, an automater with small levels, and a spawner without a network.
    TrafficAutomater* Automater(bool county) {
        controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        controller->SetGameState(GameState::ON_GOING);
        controller->isPlayerInCounty = county;
        auto* automater = engine::GameObject::Create("Traffic")->AddComponent<TrafficAutomater>();
        automater->trafficOnStart = 2;
        automater->trafficIncrement = 2;
        // The second number is the county cap and the third the city cap: the tests expect 6 for
        // Low in the city and 6 for Medium in the county.
        automater->low = {10, 4, 6, 1.0f};
        automater->medium = {10, 6, 8, 1.0f};
        automater->high = {10, 8, 12, 1.0f};
        // Comes after the levels are filled in; the Auto test calls it again once it has replaced
        // autoLevel.
        automater->SetupDensities();
        spawner = engine::GameObject::Create("Spawner")->AddComponent<engine::TSTrafficSpawner>();
        spawner->amount = automater->trafficOnStart;
        automater->StartAutomation(spawner);
        return automater;
    }

    engine::Engine engine_;
    GameController* controller = nullptr;
    engine::TSTrafficSpawner* spawner = nullptr;
};

TEST_F(TrafficAutomaterTest, DensityComesFromThePlayersSettingAndIsHighWithoutAPlayer) {
    // No GameController has been created yet, so there is no player whose setting could be read.
    EXPECT_EQ(TrafficController::DensityFromSettings(), TrafficDensity::High);
    engine::GameObject* object = engine::GameObject::Create("GameController");
    controller = object->AddComponent<GameController>();
    if (controller->player == nullptr) controller->player = object->AddComponent<Player>();
    ASSERT_NE(controller->player, nullptr);
    ASSERT_TRUE(controller->player->settings);
    for (int value : {0, 1, 2, 3}) {
        controller->player->settings->trafficDensity = value;
        EXPECT_EQ(TrafficController::DensityFromSettings(), static_cast<TrafficDensity>(value));
    }
    controller->player->settings->trafficDensity = 9;
    EXPECT_EQ(TrafficController::DensityFromSettings(), TrafficDensity::High) << "a damaged setting";
}

TEST_F(TrafficAutomaterTest, AFixedLevelStepsUpToItsCapAndALowerLevelCutsAtOnce) {
    TrafficAutomater* automater = Automater(false);
    automater->SetDensity(TrafficDensity::High);
    Run(1.05f);
    EXPECT_EQ(spawner->amount, 4) << "one increment per adjustment";
    // Four more steps of 2 take the amount from 4 to 12, which leaves about a second spare at the
    // cap.
    Run(5.0f);
    EXPECT_EQ(spawner->amount, 12) << "the city cap of High";
    Run(2.0f);
    EXPECT_EQ(spawner->amount, 12);
    automater->SetDensity(TrafficDensity::Low);
    // One adjustment takes 12 straight to 6; steps of 2 would need three.
    Run(1.05f);
    EXPECT_EQ(spawner->amount, 6) << "cut to the city cap of Low";
}

TEST_F(TrafficAutomaterTest, CountyCapsApplyAndNothingChangesOutsideTheGoingState) {
    TrafficAutomater* automater = Automater(true);
    automater->SetDensity(TrafficDensity::Medium);
    // Two steps lead from 2 to 6. The city cap of Medium is 8, so stopping at 6 shows that the
    // county cap was used.
    Run(10.0f);
    EXPECT_EQ(spawner->amount, 6) << "the county cap of Medium";
    controller->SetGameState(GameState::ON_PAUSED);
    // Low allows 4 in the county, so a running automater would cut the 6 here.
    automater->SetDensity(TrafficDensity::Low);
    Run(3.0f);
    EXPECT_EQ(spawner->amount, 6);
}

TEST_F(TrafficAutomaterTest, AutoLevelHoldsWhileTheFrameRateStaysBetweenItsLimits) {
    TrafficAutomater* automater = Automater(false);
    automater->autoLevel = {10, 8, 10, 1.0f};
    automater->SetupDensities();
    automater->SetDensity(TrafficDensity::Auto);
    automater->maxFrameRate = 1000.0;  // 50 frames a second lie between the limits
    automater->minFrameRate = 10.0;
    Run(5.0f);
    EXPECT_EQ(spawner->amount, 2);
    automater->maxFrameRate = 40.0;  // now above: cars are added after the threshold's frames
    automater->switchThreshold = 5;
    Run(1.0f);
    EXPECT_GT(spawner->amount, 2);
    EXPECT_LE(spawner->amount, 10);
}

}  // namespace
