/*
 * Runs the GameController singleton inside a live engine: the fixture loads a menu scene called
 * TestMain and keeps the pointer from GameController::Instance() for the test. Destruction and
 * waiting routines advance only with the engine's frames, so tests call Step() between an action
 * and the check of its delayed result. The controller, its game mode and the state history outlast
 * a single call, which is why tests that set gameMode put it back to nullptr at the end, and why
 * the order of SetGameState() calls matters.
 */
#include "game/core/GameController.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/core/Time.hpp"
#include "game/bus/ZORVEKRigidbodyPause.hpp"
#include "game/garage/PlayerAudio.hpp"
#include "support/GameFixture.hpp"

namespace {

class GameControllerTest : public GameFixture {
protected:
    // The scene is registered before it is loaded by name, and Instance() is read only after the
    // load. EXPECT is used because the ASSERT macros return from the function, which a constructor
    // does not allow.
    GameControllerTest() {
        RegisterTestMenuScene("TestMain");
        EXPECT_TRUE(LoadMenuScene("TestMain"));
        controller = GameController::Instance();
    }

    /// A bus object in the active scene carrying the body pause, as the spawn would leave it.
    engine::GameObject* MakeBus() {
        // The controller sees the bus through playerBus; tests that need the state before any bus
        // exists must do that part before calling this.
        engine::GameObject* bus = engine::GameObject::Create("Bus");
        bus->AddComponent<ZORVEKRigidbodyPause>();
        controller->playerBus = bus;
        return bus;
    }

    GameController* controller = nullptr;
};

/// A game mode that counts the route-leaving calls and can call back into EndGame.
class CountingMode : public GameMode {
public:
    // reenter stays true during the nested call, so if EndGame() let that call through, SetState()
    // would be entered again and again without end.
    void SetState(RouteSceneController*, engine::GameObject*, DayNightController*, PassengerController*) override {
        ++setStates;
        if (reenter) {
            GameController::Instance()->EndGame("TestMain");
        }
    }
    int setStates = 0;
    bool reenter = false;
};

// Loading the scene a second time brings a second controller. The copy has to remove itself:
// Instance() must still be the first, exactly one may remain, and the first one's object must
// still be active.
TEST_F(GameControllerTest, DuplicateControllerDestroysItsOwnObjectAndLeavesTheFirst) {
    ASSERT_NE(controller, nullptr);
    engine::SceneManager::LoadScene("TestMain");
    Step();
    EXPECT_EQ(GameController::Instance(), controller);
    EXPECT_EQ(engine::FindObjectsOfType<GameController>().size(), 1u);
    EXPECT_TRUE(controller->gameObject().activeInHierarchy());
    // The copy's catalogue went with it; the catalogue still answers for the rest of the run.
    Step();
    EXPECT_EQ(GameController::GetAllBuses(), (std::vector<std::string>{"JB-001", "JB-002"}));
    EXPECT_NE(Database::GetCity("B"), nullptr);
}

// Counts once before the first wait, so after n frames the counter stands at n + 1. The counter is
// held by reference and must still exist whenever the routine resumes.
engine::Routine CountFrames(int& frames) {
    while (true) {
        ++frames;
        co_await engine::NextFrame();
    }
}

TEST_F(GameControllerTest, ChildSequencesOutliveTheMenuSceneAndStopBySequenceOrByHandle) {
    int bySequence = 0;
    int byHandle = 0;
    int other = 0;
    engine::Routine sequence = CountFrames(bySequence);
    // The coroutine handle is taken before the move, since the moved-from Routine can no longer be
    // relied on to give it. It later serves as the name by which the sequence is stopped.
    const engine::Routine::Handle name = sequence.coroutine();
    controller->StartChildRoutine(std::move(sequence));
    const engine::RoutineHandle handle = controller->StartChildRoutine(CountFrames(byHandle));
    controller->StartChildRoutine(CountFrames(other));
    engine::SceneManager::LoadScene("TestMain");  // the scene that asked goes; the controller stays
    Step(3);
    // One count at the start and one for each of the three steps, across the scene change.
    EXPECT_EQ(bySequence, 4);

    controller->StopChildRoutine(name);
    controller->StopChildRoutine(handle);
    controller->StopChildRoutine(name);  // already stopped: nothing
    Step(3);
    EXPECT_EQ(bySequence, 4);
    EXPECT_EQ(byHandle, 4);
    // The unstopped routine goes on from 4 by three more steps, while the two stopped ones stay at
    // 4.
    EXPECT_EQ(other, 7) << "only the named sequences stop";
}

TEST_F(GameControllerTest, SettingTheCurrentStateAgainDoesNotEnterIt) {
    controller->SetGameState(GameState::NOT_STARTED);
    // Pushing straight onto the history leaves the controller's current state at NOT_STARTED but
    // makes the history two entries long, so a second entry into the state would show as a changed
    // size.
    GameState::NOT_STARTED->Push(GameState::ON_PAUSED);
    ASSERT_EQ(GameState::History().size(), 2u);

    controller->SetGameState(GameState::NOT_STARTED);  // entering again would empty the history

    EXPECT_EQ(GameState::History().size(), 2u);
    EXPECT_EQ(controller->GetGameState(), GameState::NOT_STARTED);
}

TEST_F(GameControllerTest, SettingAStateHandsItTheBusBodyPause) {
    // The bus is set before the states change, so that entering ON_PAUSED has a body pause to act
    // on. Pausing must both set that flag and stop engine time.
    engine::GameObject* bus = MakeBus();
    controller->SetGameState(GameState::ON_GOING);
    controller->SetGameState(GameState::ON_PAUSED);
    EXPECT_TRUE(bus->GetComponent<ZORVEKRigidbodyPause>()->pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(GameControllerTest, SecondEndGameWhileOneRunsReturnsAtOnce) {
    CountingMode mode;
    mode.reenter = true;
    controller->gameMode = &mode;

    controller->EndGame("TestMain");
    EXPECT_EQ(mode.setStates, 1) << "the nested call returned before recording";

    mode.reenter = false;
    controller->EndGame("TestMain");
    EXPECT_EQ(mode.setStates, 2) << "the guard is cleared once EndGame has run";
    // mode lives on this test's stack while the controller lives on, so the pointer is cleared
    // before mode goes away.
    controller->gameMode = nullptr;
}

// The conditions are met one after another: career mode, a running route and a bus. Each focus
// change before the last one is still missing something, so it must store nothing.
TEST_F(GameControllerTest, FocusLossSavesTheCareerOnlyWhileDrivingOrPausedWithABus) {
    using engine::StoredSettings;
    // Any one of the four keys counts, so even a partial save is noticed.
    const auto savedSomething = [] {
        return StoredSettings::HasKey("cState") || StoredSettings::HasKey("cFuelSecure") ||
               StoredSettings::HasKey("cRain") || StoredSettings::HasKey("cPassengerData");
    };

    Engine().SetFocus(false);  // in the menu: no game mode
    EXPECT_FALSE(savedSomething());

    controller->gameMode = GameMode::CAREER_MODE;
    controller->SetGameState(GameState::ON_GOING);
    Engine().SetFocus(false);  // no bus
    EXPECT_FALSE(savedSomething());

    MakeBus()->transform().SetPosition({3.0f, 0.0f, 4.0f});
    controller->SetGameState(GameState::NOT_STARTED);
    Engine().SetFocus(false);  // outside a route
    EXPECT_FALSE(savedSomething());

    controller->SetGameState(GameState::ON_GOING);
    Engine().SetFocus(true);  // regaining focus never saves
    EXPECT_FALSE(savedSomething());

    Engine().SetFocus(false);
    EXPECT_TRUE(StoredSettings::HasKey("cState"));
    EXPECT_TRUE(StoredSettings::HasKey("cFuelSecure"));
    EXPECT_TRUE(StoredSettings::HasKey("cRain"));
    EXPECT_TRUE(StoredSettings::HasKey("cPassengerData"));
    // The search is on the raw JSON, so it also fixes the field order and the way whole numbers
    // are written, with 3 as 3.0.
    EXPECT_NE(StoredSettings::GetString("cState").find("\"worldPosition\":{\"x\":3.0,\"y\":0.0,\"z\":4.0}"),
              std::string::npos);
    EXPECT_NE(StoredSettings::GetString("cState").find("\"vehicleId\":\"ZORVEK_SelectedBusId\""),
              std::string::npos);

    // The store is emptied so that the next cState can only come from the save made while paused.
    StoredSettings::DeleteAll();
    controller->SetGameState(GameState::ON_PAUSED);
    Engine().SetFocus(false);
    EXPECT_TRUE(StoredSettings::HasKey("cState")) << "paused counts as in a route";
    controller->gameMode = nullptr;
}

TEST_F(GameControllerTest, GetAllBusesKeepsCatalogueOrderAndOnlyCatalogueIds) {
    struct Case {
        // No value is passed on as a null pointer and gives the whole catalogue, whereas an empty
        // list gives no buses. The result follows the catalogue and not the purchases: JB-002,
        // XX-999, JB-001 becomes JB-001, JB-002.
        std::optional<std::vector<std::string>> purchased;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, {"JB-001", "JB-002"}},
        {std::vector<std::string>{}, {}},
        {std::vector<std::string>{"JB-002", "XX-999", "JB-001"}, {"JB-001", "JB-002"}},
        {std::vector<std::string>{"XX-999", "JB-002"}, {"JB-002"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameController::GetAllBuses(c.purchased ? &*c.purchased : nullptr), c.expected);
    }
}

TEST_F(GameControllerTest, ClearChildrenDestroysActiveChildrenOrAll) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    // A Ref turns false once its object is destroyed, so the tests can ask about a child that may
    // be gone.
    engine::Ref<engine::GameObject> active = engine::GameObject::Create("Active", &parent->transform());
    engine::Ref<engine::GameObject> inactive = engine::GameObject::Create("Inactive", &parent->transform());
    inactive->SetActive(false);

    GameController::ClearChildren(parent, false);
    EXPECT_TRUE(active) << "destruction takes effect at the end of the frame";
    Step();
    EXPECT_FALSE(active);
    EXPECT_TRUE(inactive);

    GameController::ClearChildren(parent, true);
    Step();
    EXPECT_FALSE(inactive);
    EXPECT_EQ(parent->children().size(), 0u);

    GameController::ClearChildren(nullptr, true);  // nothing happens
}

TEST_F(GameControllerTest, LanguageTableAnswersKeysAndFallsBack) {
    EXPECT_EQ(controller->GetLanguage("popup_no"), "No");
    EXPECT_EQ(controller->GetLanguage("no_such_key"), "no_such_key");
    controller->LoadLanguage("Klingon");  // no such resource: English instead
    EXPECT_EQ(controller->GetLanguage("popup_no"), "No");
    // Without any table the answer is nullopt, which differs from an unknown key in a loaded
    // table: that one comes back as its own text.
    controller->language.reset();
    EXPECT_EQ(controller->GetLanguage("popup_no"), std::nullopt);
}

TEST_F(GameControllerTest, DeveloperSwitchesLogTheStateStackAndClearTheStore) {
    controller->SetGameState(GameState::NOT_STARTED);
    controller->SetGameState(GameState::ON_GOING);
    controller->SetGameState(GameState::ON_PAUSED);
    // Both switches work once: the next step acts on them and sets them back to false. This holds
    // although ON_PAUSED has stopped engine time.
    controller->checkState = true;
    engine::StoredSettings::SetInt("probe", 1);
    controller->clearData = true;
    Step();
    // The newest state comes first and every name is followed by a dash, the last one too.
    EXPECT_TRUE(Logged("GameState:OnPaused-OnGoing-NotStarted-"));
    EXPECT_FALSE(controller->checkState);
    EXPECT_FALSE(engine::StoredSettings::HasKey("probe"));
    EXPECT_FALSE(controller->clearData);
}

TEST_F(GameControllerTest, CachesAreMadeOnceAndHornSlotsStartEmpty) {
    // The addresses are compared, because a cache rebuilt on each call could hold equal contents
    // and still lose what was stored in it.
    EXPECT_EQ(&controller->TextureCache(), &controller->TextureCache());
    PlayerAudio& audio = controller->GetPlayerAudio();
    EXPECT_EQ(&audio, &controller->GetPlayerAudio());
    EXPECT_EQ(audio.GetAudioClip(0), nullptr);
}

}  // namespace
