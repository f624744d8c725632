/*
 * Exercises the game's states from two sides: what entering a state does to the clock, the bus
 * body, the driving controls, the audio listener and the history, and how GameController moves
 * between states. The states are shared objects with one common history, so a test that depends on
 * the history clears it or builds on the clearing in the fixture's constructor. Most tests call
 * Enter directly with the fixture's interface and body pause. The controller tests go through
 * SetGameState, which enters a state only when it differs from the current one.
 */
#include "game/route/GameState.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/bus/MachineController.hpp"
#include "game/bus/VehicleStateEngine.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/bus/ZORVEKVehicleStandardInput.hpp"
#include "game/core/GameController.hpp"
#include "game/core/RemoteConfigManager.hpp"
#include "game/route/UIController.hpp"
#include "support/EngineFixture.hpp"

namespace {

// Builds a small scene with an interface whose two control objects can be hidden, and a bus that
// carries the pause, engine and input components the states act on.
class GameStateTest : public busgame::test::EngineFixture {
protected:
    GameStateTest() {
        // The history is static and outlives a test, so entries from an earlier test would
        // otherwise change the sizes and tops checked here.
        GameState::NOT_STARTED->Clear();
        // With this flag false the states leave the time scale alone, so the tests of the clock
        // need it true.
        RemoteConfigManager::GameTime = true;
        engine::GameObject* uiObject = engine::GameObject::Create("UI");
        ui = uiObject->AddComponent<UIController>();
        ui->controllerRig = engine::GameObject::Create("Rig", &uiObject->transform());
        ui->dashboardCanvas = engine::GameObject::Create("Dashboard", &uiObject->transform());
        bus = engine::GameObject::Create("Bus");
        bus->AddComponent<ZORVEKVehicleStandardInput>();
        pause = bus->AddComponent<ZORVEKRigidbodyPause>();
        machine = bus->AddComponent<MachineController>();
        Step();
    }
    // One test turns the flag off; turning it on again keeps that from reaching tests outside this
    // fixture.
    ~GameStateTest() override { RemoteConfigManager::GameTime = true; }

    // True only when both objects are active, so a false result does not tell which of them is
    // hidden.
    bool ControlsShown() const { return ui->controllerRig->activeSelf() && ui->dashboardCanvas->activeSelf(); }

    UIController* ui = nullptr;
    engine::GameObject* bus = nullptr;
    ZORVEKRigidbodyPause* pause = nullptr;
    MachineController* machine = nullptr;
};

TEST_F(GameStateTest, EntryEffectsPerState) {
    struct Row {
        GameState* state;
        float timeScale;
        // Together with engineOn this decides the result for ON_GOING: a running engine releases a
        // frozen body, while a stopped engine leaves the body as it was, frozen or free.
        bool pausedBefore;
        bool engineOn;
        bool pausedAfter;
        bool controlsShownAfter;  // from shown
        // NOT_STARTED replaces the history with itself, ON_LOADING adds nothing, ON_GOING is
        // already on top and is not added twice, and ON_PAUSED goes on top of it.
        std::vector<GameState*> historyAfter;  // from [going]
        bool audioPausedAfter;  // from the opposite
    };
    const std::vector<Row> rows = {
        {GameState::NOT_STARTED, 1.0f, false, true, true, true, {GameState::NOT_STARTED}, false},
        {GameState::ON_LOADING, 1.0f, false, true, true, true, {GameState::ON_GOING}, true},
        {GameState::ON_GOING, 1.0f, true, true, false, true, {GameState::ON_GOING}, false},
        {GameState::ON_GOING, 1.0f, true, false, true, true, {GameState::ON_GOING}, false},
        {GameState::ON_GOING, 1.0f, false, false, false, true, {GameState::ON_GOING}, false},
        {GameState::ON_PAUSED, 0.0f, false, true, true, false, {GameState::ON_GOING, GameState::ON_PAUSED}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state->ClassName());
        // Each row starts from a history of exactly one ON_GOING, whatever the row before it left
        // behind.
        GameState::NOT_STARTED->Clear();
        GameState::NOT_STARTED->Push(GameState::ON_GOING);
        // Half speed is neither of the expected values 0 and 1, so a state that failed to set the
        // clock would be noticed.
        engine::Time::SetTimeScale(0.5f);
        ui->controllerRig->SetActive(true);
        ui->dashboardCanvas->SetActive(true);
        pause->pause = row.pausedBefore;
        // The cast gives both branches of the conditional one common pointer type.
        machine->SetEngineState(row.engineOn ? static_cast<VehicleState*>(VehicleState::ENGINE_ON)
                                             : VehicleState::ENGINE_OFF,
                                false);
        // Starting from the opposite value proves that Enter sets the listener itself.
        engine::AudioListener::SetPause(!row.audioPausedAfter);

        row.state->Enter(ui, pause);

        EXPECT_EQ(engine::Time::timeScale(), row.timeScale);
        EXPECT_EQ(pause->pause, row.pausedAfter);
        EXPECT_EQ(ControlsShown(), row.controlsShownAfter);
        EXPECT_EQ(GameState::History(), row.historyAfter);
        EXPECT_EQ(engine::AudioListener::pause(), row.audioPausedAfter);
    }
}

// A menu over the drive holds every sound where it is; closing it lets them go on.
TEST_F(GameStateTest, PausedGameHoldsItsSoundsUntilItGoesOnAgain) {
    engine::GameObject* speaker = engine::GameObject::Create("Speaker");
    auto* source = speaker->AddComponent<engine::AudioSource>();
    // 8000 samples on one channel at 8000 per second last one second. The two playing spells add
    // up to about half of that, so the position does not wrap round and the comparisons hold.
    source->SetClip(engine::AudioClip::Create("hum", std::vector<float>(8000, 0.1f), 1, 8000));
    source->loop = true;
    GameController* controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    // Entering ON_GOING unpauses the listener, so the sound can advance as soon as it plays.
    controller->SetGameState(GameState::ON_GOING);
    source->Play();
    StepSeconds(0.25f);
    const float playedBefore = source->time();
    EXPECT_GT(playedBefore, 0.2f);

    controller->SetGameState(GameState::ON_PAUSED);
    // Twice the earlier playing time passes here, and the position must not move at all.
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(source->time(), playedBefore);

    controller->SetGameState(GameState::ON_GOING);
    StepSeconds(0.25f);
    EXPECT_GT(source->time(), playedBefore + 0.2f);
}

TEST_F(GameStateTest, WithoutNetworkTheClockIsLeftAlone) {
    RemoteConfigManager::GameTime = false;
    // Both states in the loop would normally set the scale to 1, so starting at 0 shows that they
    // leave it. ON_PAUSED would set 0 and is therefore tried from 1.
    engine::Time::SetTimeScale(0.0f);
    for (GameState* state : {static_cast<GameState*>(GameState::ON_GOING), static_cast<GameState*>(GameState::NOT_STARTED)}) {
        state->Enter(ui, pause);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f) << state->ClassName();
    }
    engine::Time::SetTimeScale(1.0f);
    GameState::ON_PAUSED->Enter(ui, pause);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameStateTest, MissingInterfaceAndBodyAreSkipped) {
    for (GameState* state : {static_cast<GameState*>(GameState::NOT_STARTED), static_cast<GameState*>(GameState::ON_LOADING),
                             static_cast<GameState*>(GameState::ON_GOING), static_cast<GameState*>(GameState::ON_PAUSED)}) {
        // Both arguments may be null: a state then skips the controls and the body but still does
        // the rest of its work, such as the history.
        state->Enter(nullptr, nullptr);
    }
    EXPECT_EQ(GameState::History().back(), GameState::ON_PAUSED);
    // ON_PAUSED hides only the controls of the interface it is given, so the fixture's own stay
    // visible.
    EXPECT_TRUE(ControlsShown());
}

TEST_F(GameStateTest, HistoryPushAndBack) {
    GameState::ON_PAUSED->PushMe();
    GameState::ON_PAUSED->PushMe();
    EXPECT_EQ(GameState::History().size(), 1u) << "the top is not pushed twice";
    EXPECT_EQ(GameState::ON_PAUSED->Back(), GameState::ON_PAUSED) << "a single entry returns the state itself";

    GameState::NOT_STARTED->Clear();
    GameState::NOT_STARTED->Push(GameState::NOT_STARTED);
    GameState::NOT_STARTED->Push(GameState::ON_GOING);
    // ON_LOADING is never in the history itself, so its Back returns the top entry and leaves the
    // list as it is.
    EXPECT_EQ(GameState::ON_LOADING->Back(), GameState::ON_GOING);
    EXPECT_EQ(GameState::History().size(), 2u) << "loading steps back without popping";

    GameState::ON_PAUSED->PushMe();
    // ON_PAUSED is on top here, so Back removes it and returns the entry below: [not started,
    // going, paused] becomes [not started, going].
    EXPECT_EQ(GameState::ON_PAUSED->Back(), GameState::ON_GOING);
    EXPECT_EQ(GameState::History(), (std::vector<GameState*>{GameState::NOT_STARTED, GameState::ON_GOING}));

    GameState::NOT_STARTED->Clear();
    // With an empty history Back falls back to the state it was called on, not to null.
    EXPECT_EQ(GameState::ON_LOADING->Back(), GameState::ON_LOADING);
}

TEST_F(GameStateTest, ControllerIgnoresSettingTheCurrentStateAgain) {
    engine::GameObject* holder = engine::GameObject::Create("GameController");
    auto* controller = holder->AddComponent<GameController>();
    controller->playerBus = bus;
    controller->SetGameState(GameState::ON_GOING);
    controller->SetGameState(GameState::ON_PAUSED);
    ASSERT_EQ(GameState::History().size(), 2u);
    // Entering ON_PAUSED froze the body; releasing it by hand makes a second entry visible, since
    // that would freeze it again.
    pause->pause = false;

    controller->SetGameState(GameState::ON_PAUSED);
    EXPECT_FALSE(pause->pause) << "not entered again";
    // Back has already taken ON_PAUSED off the list, and entering ON_GOING does not add it twice,
    // so one entry is left.
    controller->SetGameState(GameState::ON_PAUSED->Back());
    EXPECT_EQ(controller->GetGameState(), GameState::ON_GOING);
    EXPECT_EQ(GameState::History().size(), 1u);
}

}  // namespace
