// End to end over the sample menu scene's own pages: the exit prompt, the settings page and the side jobs.
#include <gtest/gtest.h>

#include "engine/core/Application.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/core/GameController.hpp"
#include "game/route/GameState.hpp"
#include "tests/content/MenuSceneFixture.hpp"

namespace {

using Lines = std::vector<std::string>;

// Plays the sample menu scene through its own buttons and checks what a player would see or keep:
// page and popup text, the game state, the cash and the stored settings. Each test first waits for
// the main menu, then alternates taps with checks. Taps by label run two frames, so a popup they
// ask for is already open when the next line reads it, while an advertisement's popup is waited
// for separately. Opening a prompt or the settings pauses the game, and the tests check that
// closing restores the earlier state.
class MenuSceneTest : public MenuSceneFixture {
protected:
    // Tests compare this pointer with the GameState constants, so equality means the same state
    // object, not similar contents.
    GameState* State() const { return GameController::Instance()->GetGameState(); }

    /// Taps the toggle at a path below the menu canvas.
    static bool TapToggle(const std::string& path) {
        // False when nothing lies at the path. An object that is found must carry a Toggle. Unlike
        // Tap, no frame runs afterwards, so a caller that needs one must step.
        engine::GameObject* object = engine::GameObject::Find("Menus/" + path);
        return object != nullptr && object->GetComponent<engine::Toggle>()->Click();
    }
};

// Cancelling comes before leaving because the second round ends the engine's run.
TEST_F(MenuSceneTest, BackButtonOnTheMainMenuAsksWhetherToLeaveTheGame) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_EQ(State(), GameState::NOT_STARTED);
    ASSERT_TRUE(Tap("Navigator")) << "the device's back button presses the navigator";
    EXPECT_EQ(InterfaceProbe::Find("popup").lines,
              (Lines{"Are you sure?", "Do you want to leave the game?", "[Yes]", "[Cancel]"}));
    EXPECT_EQ(State(), GameState::ON_PAUSED);
    EXPECT_TRUE(InterfaceProbe::IsOpen("page MainMenu")) << "the prompt lies over the main menu";

    ASSERT_TRUE(Tap("Cancel"));
    EXPECT_FALSE(InterfaceProbe::IsOpen("popup"));
    EXPECT_TRUE(Logged("Cancel"));
    EXPECT_EQ(State(), GameState::NOT_STARTED) << "closing returns to the earlier state";
    // Checked before the prompt is opened again, so the quit seen at the end can only come from
    // "Yes".
    EXPECT_FALSE(engine::Application::isQuitRequested());

    ASSERT_TRUE(Tap("Navigator"));
    ASSERT_TRUE(Tap("Yes"));
    EXPECT_TRUE(Logged("Exit game"));
    EXPECT_TRUE(Engine().hasQuit());
}

TEST_F(MenuSceneTest, SettingsPagePausesAndItsCloseButtonSavesAndReturnsToTheMainMenu) {
    ASSERT_TRUE(ReachMainMenu());
    ASSERT_TRUE(Tap("Settings"));
    ASSERT_TRUE(InterfaceProbe::IsOpen("page SettingsMenu"));
    EXPECT_FALSE(InterfaceProbe::IsOpen("page MainMenu"));
    EXPECT_EQ(State(), GameState::ON_PAUSED);
    ASSERT_TRUE(TapToggle("SettingsMenu/SteerType/Tilt"));
    ASSERT_TRUE(TapToggle("SettingsMenu/Schedule/Night"));
    // Both toggles have been clicked by now, yet the store still holds the earlier steering value;
    // the write is expected only after "Close".
    EXPECT_EQ(engine::StoredSettings::GetString("sSteerId"), "SW") << "nothing is stored while the page is open";

    ASSERT_TRUE(Tap("Close"));
    EXPECT_TRUE(InterfaceProbe::IsOpen("page MainMenu"));
    EXPECT_EQ(State(), GameState::NOT_STARTED);
    EXPECT_EQ(engine::StoredSettings::GetString("sSteerId"), "ST");
    EXPECT_EQ(engine::StoredSettings::GetInt("sMorning"), 0);
}

TEST_F(MenuSceneTest, SideJobRewardThroughTheAdvertisementAndItsPopup) {
    ASSERT_TRUE(ReachMainMenu());
    // The advertising networks load once the remote values, the referrer and the plugin have answered.
    Step(300);
    ASSERT_TRUE(Tap("Side Jobs"));
    const Lines page = InterfaceProbe::Find("page SideJobMenu").lines;
    EXPECT_EQ(page, (Lines{"Side Jobs", "Watch an advertisement for a cash reward", "Reward", "Rp. 30,000",
                           "Jobs left today", "3", "[Watch Ad]", "[Close]"}));
    // Read before the advertisement starts, so the reward is tested as a difference: the header's
    // 1,530,000 later means 1,500,000 here plus 30,000.
    const int before = GameController::Instance()->player->cash;
    ASSERT_TRUE(Tap("Watch Ad"));
    ASSERT_TRUE(StepUntil([] { return InterfaceProbe::IsOpen("popup"); }, 600));
    EXPECT_EQ(InterfaceProbe::Find("popup").lines,
              (Lines{"Side Job", "Thank you for watching! Your reward has been added to your money.", "[Yes]"}));
    EXPECT_EQ(GameController::Instance()->player->cash, before + 30000);
    EXPECT_EQ(InterfaceProbe::Find("header").lines[1], "Rp. 1,530,000");

    ASSERT_TRUE(Tap("Yes"));
    // One tap on "Yes" dismisses the popup and the side job page beneath it.
    EXPECT_FALSE(InterfaceProbe::IsOpen("page SideJobMenu"));
    EXPECT_TRUE(InterfaceProbe::IsOpen("page MainMenu"));
    EXPECT_EQ(InterfaceProbe::Find("header").lines[3], "2");
}

// The thank-you popup has no close cross: the back key closes it as its button does, so the game is
// not left paused and the next offer (whose delay runs on game time) completes and pays.
TEST_F(MenuSceneTest, BackKeyOnTheRewardPopupLeavesTheNextOfferWorking) {
    ASSERT_TRUE(ReachMainMenu());
    Step(300);
    ASSERT_TRUE(Tap("Side Jobs"));
    const int before = GameController::Instance()->player->cash;
    ASSERT_TRUE(Tap("Watch Ad"));
    ASSERT_TRUE(StepUntil([] { return InterfaceProbe::IsOpen("popup"); }, 600));
    // Confirms the pause first; otherwise NOT_STARTED after the back key would not show that
    // closing the popup ended it.
    ASSERT_EQ(State(), GameState::ON_PAUSED);

    ASSERT_TRUE(Tap("Navigator"));
    EXPECT_FALSE(InterfaceProbe::IsOpen("popup"));
    EXPECT_EQ(State(), GameState::NOT_STARTED);
    // Closing with the back key keeps the reward and does not pay it a second time.
    EXPECT_EQ(GameController::Instance()->player->cash, before + 30000);

    ASSERT_TRUE(Tap("Side Jobs"));
    ASSERT_TRUE(InterfaceProbe::IsOpen("page SideJobMenu"));
    EXPECT_EQ(InterfaceProbe::Find("page SideJobMenu").lines[2], "Rp. 20,000") << "the second job of the day";
    ASSERT_TRUE(Tap("Watch Ad"));
    ASSERT_TRUE(StepUntil([] { return InterfaceProbe::IsOpen("popup"); }, 600));
    // Both rewards count from the same starting cash: 30,000 for the first job plus 20,000 for the
    // second.
    EXPECT_EQ(GameController::Instance()->player->cash, before + 50000);
    ASSERT_TRUE(Tap("Yes"));
    EXPECT_EQ(State(), GameState::NOT_STARTED);
}

}  // namespace
