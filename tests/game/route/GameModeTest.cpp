/*
 * Exercises the career mode's saved game: writing and reading its stored keys, deciding whether a
 * career is still open, and offering to continue or restart it. The mode keeps its state in memory
 * through LastState, LastRoute and LastFuel, while SaveState and SaveRoute copy that into
 * StoredSettings and LoadGameplayState reads it back. Popups are not drawn; the fixture collects
 * their parameters from the event, and the tests press a button by calling its action. The last
 * tests cover SetState, which takes over the bus's pose, fuel and driving time, and needs Enter to
 * be called first for the time to be counted from the right base.
 */
#include "game/route/GameMode.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "game/bus/MachineController.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/UIEvent.hpp"
#include "support/GameFixture.hpp"

namespace {

using engine::StoredSettings;

// Together these are what SaveState and SaveRoute write, so the restart test can check that all of
// them are kept or all are gone.
const char* const kCareerKeys[] = {"cRoute", "cState", "cFuelSecure", "cRain", "cPassengerData"};

class GameModeTest : public GameFixture {
protected:
    // The controller is available only once the menu scene has loaded, so the scene comes first.
    // The selected bus matches the one DriveSomewhere saves; a different id would bring up the
    // reset popup instead of the continue one.
    GameModeTest() {
        RegisterTestMenuScene("TestMain");
        EXPECT_TRUE(LoadMenuScene("TestMain"));
        controller = GameController::Instance();
        controller->gameMode = mode;
        controller->player->selectedBusID = "JB-001";
        EventManager::AddListener<UIEvent::ShowPopup>(
            ListenerIdentity::Of(this), [this](const UIEvent::ShowPopup& e) { popups.push_back(e.parameter); });
    }
    // The listener captures this fixture, so leaving it registered would let a later popup event
    // write into a destroyed object.
    ~GameModeTest() override { EventManager::RemoveListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this)); }

    /// Gives the mode a saved career in memory: a position away from the origin and a track.
    void DriveSomewhere() {
        // A position off the origin and a track index other than -99 are both needed for the
        // career to count as unfinished.
        mode->LastState().worldPosition = {10.0f, 0.0f, 5.0f};
        mode->LastState().vehicleId = "JB-001";
        mode->LastRoute().trackIndex = 2;
        mode->LastRoute().sourceCity = "A";
        mode->LastRoute().destinationCity = "C";
    }

    void SaveAll() {
        mode->SaveRoute();
        mode->SaveState();
    }

    // Dereferences the lookup directly, so the key has to exist in the language data.
    std::string Text(const std::string& key) const { return *controller->GetLanguage(key); }

    // This is the game's one shared career mode, not an object made for each test.
    CareerMode* mode = GameMode::CAREER_MODE;
    GameController* controller = nullptr;
    std::vector<std::shared_ptr<PopupParam>> popups;
};

TEST_F(GameModeTest, CareerKeysAndNotice) {
    mode->Save("cFuelSecure");
    EXPECT_TRUE(StoredSettings::HasKey("cFuelSecure"));
    // With no fuel recorded, the stored value is the marker -99.
    EXPECT_EQ(StoredSettings::GetFloat("cFuelSecure"), -99.0f);
    EXPECT_EQ(mode->KEY_PASSENGER_DATA(), "cPassengerData");
    EXPECT_EQ(mode->popupNotice, "warning_contCareer");
    // An unknown key is ignored and leaves no entry behind.
    mode->Save("cSomethingElse");
    EXPECT_FALSE(StoredSettings::HasKey("cSomethingElse"));
}

TEST_F(GameModeTest, SaveStateWritesEverythingButTheRouteAndSaveRouteOnlyTheRoute) {
    DriveSomewhere();
    mode->SaveState();
    for (const char* key : {"cFuelSecure", "cState", "cRain", "cPassengerData"}) {
        EXPECT_TRUE(StoredSettings::HasKey(key)) << key;
    }
    EXPECT_FALSE(StoredSettings::HasKey("cRoute"));
    mode->SaveRoute();
    EXPECT_NE(StoredSettings::GetString("cRoute").find("\"trackIndex\":2"), std::string::npos);
}

TEST_F(GameModeTest, StoredCareerIsReadBackOnlyForKeysThatExist) {
    DriveSomewhere();
    SaveAll();
    const std::string state = StoredSettings::GetString("cState");
    StoredSettings::DeleteKey("cRoute");
    // Memory is changed after saving so that the two outcomes differ: the route's key is gone, so
    // 7 stays, while the position's x of 1 is replaced by the stored 10.
    mode->LastRoute().trackIndex = 7;
    mode->LastState().worldPosition = {1.0f, 2.0f, 3.0f};

    mode->LoadGameplayState();

    EXPECT_EQ(mode->LastRoute().trackIndex, 7) << "absent key leaves the record";
    EXPECT_EQ(mode->LastState().worldPosition.x, 10.0f);
    EXPECT_EQ(mode->LastFuel(), -99.0f);
    EXPECT_TRUE(Logged("::: load passengers state..."));
    // Loading only reads; the stored text must come out unchanged.
    EXPECT_EQ(StoredSettings::GetString("cState"), state);
}

TEST_F(GameModeTest, IsFinishedWhenAtTheOriginOrWithoutTrack) {
    struct Row {
        engine::Vector3 position;
        int trackIndex;
        bool finished;
    };
    // The first two rows have a valid track, so position alone decides, and 0.00001 shows that the
    // origin is matched with a tolerance. The third is away from the origin but has no track. In
    // the last, index 0 is a real track and the career stays open.
    const Row rows[] = {
        {{0, 0, 0}, 3, true},
        {{0.00001f, 0, 0}, 3, true},
        {{4, 0, 1}, -99, true},
        {{4, 0, 1}, 0, false},
    };
    for (const Row& row : rows) {
        mode->LastState().worldPosition = row.position;
        mode->LastRoute().trackIndex = row.trackIndex;
        EXPECT_EQ(mode->IsFinished(), row.finished) << "row " << (&row - rows);
    }
}

TEST_F(GameModeTest, NoContinuePopupWithoutASavedCareer) {
    mode->LoadGameplayState();
    EXPECT_TRUE(mode->IsFinished());
    mode->ShowContinueGamePopup();
    EXPECT_TRUE(popups.empty());
}

TEST_F(GameModeTest, ContinuePopupOffersContinueAndRestart) {
    DriveSomewhere();
    int continued = 0;
    mode->OnContinue = [&continued] { ++continued; };
    mode->ShowContinueGamePopup();
    ASSERT_EQ(popups.size(), 1u);
    // The popup is held by a shared pointer, so this reference stays valid when a second popup
    // makes the vector grow.
    const PopupParam& popup = *popups[0];
    EXPECT_EQ(popup.mode, PopupMode::Notification);
    EXPECT_EQ(popup.title, Text("fbwarning_title"));
    EXPECT_EQ(popup.message, Text("warning_contCareer"));
    ASSERT_EQ(popup.actions.size(), 2u);
    EXPECT_EQ(popup.actions[0].Message, Text("popup_contCareer"));
    EXPECT_EQ(popup.actions[1].Message, Text("popup_restartCareer"));
    for (const PopupAction& action : popup.actions) {
        EXPECT_FALSE(action.IsStayOnCurrentGameState);
        EXPECT_FALSE(action.bigButton);
    }
    EXPECT_TRUE(popup.showCloseButton);
    ASSERT_TRUE(popup.closeAction);

    popup.actions[0].Action();
    EXPECT_EQ(continued, 1);
    // Restart does not delete anything yet; it asks for confirmation with a second popup.
    popup.actions[1].Action();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1]->title, Text("confirmationdialogue_areyousure"));
    EXPECT_EQ(popups[1]->message, Text("popup_resethistory"));
}

TEST_F(GameModeTest, RestartConfirmationYesDeletesTheCareerAndNoKeepsIt) {
    DriveSomewhere();
    SaveAll();
    mode->ShowConfirm();
    ASSERT_EQ(popups.size(), 1u);
    ASSERT_EQ(popups[0]->actions.size(), 2u);
    EXPECT_EQ(popups[0]->actions[0].Message, Text("popup_yes"));
    EXPECT_EQ(popups[0]->actions[1].Message, Text("popup_no"));

    // Refusing and closing are tried first, because accepting deletes the very keys they must
    // leave alone.
    popups[0]->actions[1].Action();
    popups[0]->closeAction();
    for (const char* key : kCareerKeys) {
        EXPECT_TRUE(StoredSettings::HasKey(key)) << key;
    }
    EXPECT_FALSE(mode->IsFinished());

    popups[0]->actions[0].Action();
    for (const char* key : kCareerKeys) {
        EXPECT_FALSE(StoredSettings::HasKey(key)) << key;
    }
    EXPECT_TRUE(mode->IsFinished());
    EXPECT_EQ(mode->LastFuel(), -99.0f);
    EXPECT_TRUE(mode->LastState().vehicleId.empty());
}

TEST_F(GameModeTest, CareerDrivenWithAnotherBusOffersAReset) {
    DriveSomewhere();
    mode->LastState().vehicleId = "JB-002";
    mode->ShowContinueGamePopup();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->message, Text("popup_mod_vehicle_reset_career"));
    ASSERT_EQ(popups[0]->actions.size(), 2u);
    // The first button leads to the same confirmation as a restart.
    popups[0]->actions[0].Action();
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1]->title, Text("confirmationdialogue_areyousure"));

    // Clearing the list makes index 0 the popup of the next call.
    popups.clear();
    mode->LastState().vehicleId.clear();
    mode->ShowContinueGamePopup();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->title, Text("fbwarning_title")) << "an empty saved id shows the continue popup";
}

TEST_F(GameModeTest, SetStateTakesTheBusPoseFuelAndTheTimeDrivenOnce) {
    mode->Enter();
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    bus->transform().SetPosition({5.0f, 1.0f, -3.0f});
    auto* machine = bus->AddComponent<MachineController>();
    machine->SetFuel(42.5f);
    Step(30);
    // Time moves only with frames, and none runs between here and the two saves, so both see the
    // same value.
    const float sinceLoad = engine::Time::timeSinceLevelLoad();

    mode->SetState(nullptr, bus, nullptr, nullptr);
    // The repeat is the point of the test: adding the elapsed time on every save would give twice
    // sinceLoad.
    mode->SetState(nullptr, bus, nullptr, nullptr);

    EXPECT_EQ(mode->LastState().worldPosition.x, 5.0f);
    EXPECT_EQ(mode->LastState().vehicleId, "JB-001");
    EXPECT_EQ(mode->LastFuel(), 42.5f);
    EXPECT_FLOAT_EQ(mode->LastState().travelDur, sinceLoad) << "a second save counts the same seconds once";
    EXPECT_FLOAT_EQ(mode->TravelTime(), sinceLoad);
    EXPECT_EQ(mode->LastState().maxSpeed, -99.0f) << "no speed sampler on the bus";
}

TEST_F(GameModeTest, AContinuedDriveAddsItsTimeToTheSavedTravelTime) {
    DriveSomewhere();
    mode->LastState().travelDur = 100.0f;
    mode->Enter();
    engine::GameObject* bus = engine::GameObject::Create("Bus");
    for (int save = 1; save <= 3; ++save) {
        Step(60);
        mode->SetState(nullptr, bus, nullptr, nullptr);
        // Each save adds the time since loading to the 100 seconds read at Enter, not to the
        // previous total. With saves at t1 and t2 the second gives 100 + t2, where a running sum
        // would give 100 + t1 + t2.
        EXPECT_FLOAT_EQ(mode->LastState().travelDur, 100.0f + engine::Time::timeSinceLevelLoad()) << "save " << save;
    }
    // None of these can be a real duration, and infinity or NaN would spoil every later sum. Enter
    // has to drop them, which leaves only the time since loading.
    for (const float damaged : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -5.0f}) {
        mode->LastState().travelDur = damaged;
        mode->LastState().avgSpeed = damaged;
        mode->Enter();
        EXPECT_FLOAT_EQ(mode->TravelTime(), engine::Time::timeSinceLevelLoad()) << "a stored " << damaged << " counts as none";
        // With no usable earlier time or average, the current speed of 30 is the whole average.
        EXPECT_FLOAT_EQ(mode->AverageSpeed(30.0f), 30.0f);
    }
    // The last pass left a damaged duration behind; the reset clears it before Enter takes its new
    // base.
    mode->ResetState();
    mode->Enter();
    EXPECT_FLOAT_EQ(mode->TravelTime(), engine::Time::timeSinceLevelLoad()) << "a new route starts from nothing";
}

}  // namespace
