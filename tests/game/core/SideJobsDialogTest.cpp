// The side-jobs page: the page by count, the rewards of a day through the advertisement, the popup.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/StoredSettings.hpp"
#include "tests/game/core/MenuPageFixture.hpp"

namespace busgame::test {
namespace {

using ButtonType = SideJobsDialog::SideJobButtonType;

// The helpers follow a player's path and depend on that order: open the page from the header,
// watch the advertisement, then confirm the popup, which returns to the main menu from which the
// page can be opened again.
class SideJobsDialogTest : public MenuPageFixture {
protected:
    /// Taps the header's side-job button and lets the page open.
    void OpenSideJobs() {
        ASSERT_TRUE(header->sideJobButton->Click());
        // The page becomes active during the step, not within the click itself.
        Step();
        ASSERT_TRUE(sideJobs->gameObject().activeSelf());
    }

    /// Taps "do a side job" and steps past the 2 s advertisement overlay and the interstitial.
    void WatchAd() {
        ASSERT_TRUE(sideJobs->CeperanTersedia->Click());
        StepSeconds(2.5f);
    }

    /// Runs the confirmation popup's only button, as its click would after closing the popup.
    void ConfirmPopup() {
        ASSERT_FALSE(popups.empty());
        // The newest popup is the one belonging to the reward just paid.
        const auto param = popups.back();
        ASSERT_EQ(param->actions.size(), 1u);
        param->actions.front().Action();
        Step();
    }
};

TEST_F(SideJobsDialogTest, PageShowsRewardCountAndButtonsByCount) {
    BuildMenus();
    struct Case {
        int count;
        const char* reward;
        const char* left;
        ButtonType buttons;
    };
    // The count is the number of jobs left, so 3 stands for the first and best paid job of the
    // day. A count of 7 is shown as 3, with the reward that goes with 3.
    const Case cases[] = {
        {0, "-", "0", ButtonType::Runout},          {1, "Rp. 20,000", "1", ButtonType::Available},
        {2, "Rp. 20,000", "2", ButtonType::Available}, {3, "Rp. 30,000", "3", ButtonType::Available},
        {7, "Rp. 30,000", "3", ButtonType::Available},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // One page serves all the cases, so each call must also undo the buttons and texts of the
        // one before.
        sideJobs->SetUI(c.count);
        EXPECT_EQ(sideJobs->UpahValueText->text(), c.reward);
        EXPECT_EQ(sideJobs->CeperanTersediaText->text(), c.left);
        EXPECT_EQ(Active(sideJobs->CeperanTersedia), c.buttons == ButtonType::Available);
        EXPECT_EQ(Active(sideJobs->CeperanHabis), c.buttons == ButtonType::Runout);
        EXPECT_FALSE(Active(sideJobs->CeperanTunggu));
    }
    sideJobs->SetUI(-1);
    // The text still comes from the last case, 7.
    EXPECT_EQ(sideJobs->UpahValueText->text(), "Rp. 30,000") << "a negative count leaves the reward text";

    // None of the counts above leads to the waiting state, so it is selected directly.
    sideJobs->EnableSideJobButton(ButtonType::Wait);
    EXPECT_FALSE(Active(sideJobs->CeperanTersedia));
    EXPECT_FALSE(Active(sideJobs->CeperanHabis));
    EXPECT_TRUE(Active(sideJobs->CeperanTunggu));
    EXPECT_TRUE(sideJobs->CeperanTungguNoticeText->gameObject().activeSelf());
}

TEST_F(SideJobsDialogTest, ThreeRewardsInADayPay30000Then20000TwiceAndRunOut) {
    BuildMenus();
    AddAdvertising();
    // Indexed by jobs already done: 3 left pays 30000, 2 left and 1 left pay 20000, which makes
    // 70000 for the day.
    const int rewards[] = {30000, 20000, 20000};
    int expected = player->cash;
    for (int job = 0; job < 3; ++job) {
        SCOPED_TRACE(job);
        OpenSideJobs();
        WatchAd();
        expected += rewards[job];
        EXPECT_EQ(player->cash, expected);
        EXPECT_EQ(engine::StoredSettings::GetInt("cash"), expected) << "the player is saved with the reward";
        // The count falls from 3 to 2, 1 and 0, and the header must show the same number as the
        // store.
        EXPECT_EQ(engine::StoredSettings::GetInt("AvalibleJob"), 2 - job);
        EXPECT_EQ(header->AvailableSideJobsText->text(), std::to_string(2 - job));
        EXPECT_EQ(header->playerMoney->text(), HeaderMenu::MoneyText(expected));
        EXPECT_FALSE(sideJobs->DialogObject->activeSelf()) << "the offer panel goes with the reward";
        // One more popup per job; a reward granted twice would add two.
        ASSERT_EQ(popups.size(), static_cast<std::size_t>(job + 1));
        EXPECT_EQ(popups.back()->title, "popuptitle_sidejob");
        EXPECT_EQ(popups.back()->message, "sidejob_rewardprocess_success");
        EXPECT_EQ(popups.back()->actions.front().Message, "popup_yes");
        // Besides checking the button, this closes the page so that the next round can open it
        // from the header.
        ConfirmPopup();
        EXPECT_FALSE(sideJobs->gameObject().activeSelf()) << "the popup's button closes the page";
        EXPECT_EQ(holder->GetCurrentMenu()->Id, "MainMenu");
    }
    OpenSideJobs();
    EXPECT_FALSE(Active(sideJobs->CeperanTersedia));
    EXPECT_TRUE(Active(sideJobs->CeperanHabis));
    EXPECT_EQ(sideJobs->UpahValueText->text(), "-");

    // A reward left pending past the last job of the day adds nothing and keeps the count at 0.
    sideJobs->OnVideoRewarded();
    Step();
    EXPECT_EQ(player->cash, expected);
    EXPECT_EQ(engine::StoredSettings::GetInt("AvalibleJob"), 0);
}

TEST_F(SideJobsDialogTest, AStoredCountOutsideADaysJobsIsClampedSoTheOfferedRewardIsPaid) {
    BuildMenus();
    AddAdvertising();
    // 7 and the largest int both come down to 3 and pay 30000; -5 comes up to 0 and pays nothing.
    const struct {
        int stored;
        int shown;
        int reward;
    } cases[] = {{7, 3, 30000}, {2147483647, 3, 30000}, {-5, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::StoredSettings::SetInt("AvalibleJob", c.stored);
        // The stored count was changed behind the header's back, so it has to read it again before
        // its badge can be checked.
        header->ResetData();
        EXPECT_EQ(header->AvailableSideJobsText->text(), std::to_string(c.shown)) << "the header's badge";
        OpenSideJobs();
        EXPECT_EQ(sideJobs->CeperanTersediaText->text(), std::to_string(c.shown));
        // Taken anew for each case, because the earlier ones have already paid into the same
        // player.
        const int before = player->cash;
        if (c.shown > 0) {
            EXPECT_EQ(sideJobs->UpahValueText->text(), "Rp. 30,000");
            WatchAd();
            ConfirmPopup();
        } else {
            EXPECT_TRUE(Active(sideJobs->CeperanHabis));
            // A reward is forced with no job left. It must pay nothing, and the page is then
            // closed by its own button instead of through a popup.
            sideJobs->OnVideoRewarded();
            Step();
            sideJobs->CloseButtonOnClick();
            Step();
        }
        EXPECT_EQ(player->cash, before + c.reward) << "the reward shown is the reward paid";
        if (c.shown > 0) {
            // Counted down from the clamped number: a stored 7 becomes 2, not 6.
            EXPECT_EQ(engine::StoredSettings::GetInt("AvalibleJob"), c.shown - 1);
        }
    }
}

TEST_F(SideJobsDialogTest, NoRewardWithoutAReadyAdvertisementNorFromALaterPlainOne) {
    // Set before the advertising is added, so there is no interstitial to show from the start.
    engine::ServiceScript::Current().interstitialReady = false;
    BuildMenus();
    AddAdvertising();
    OpenSideJobs();
    const int before = player->cash;
    WatchAd();
    EXPECT_EQ(player->cash, before) << "nothing was shown, so nothing is granted";

    engine::ServiceScript::Current().interstitialReady = true;
    // The network is initialised again after the script changes, and two frames pass before an
    // interstitial is requested.
    InterstitialAdManager::instance->InitInterstitialNetwork();
    Step(2);
    // The failed offer must not leave a claim behind that this unrelated interstitial would
    // settle.
    ads->ShowInterstitial();
    StepSeconds(2.5f);
    EXPECT_EQ(player->cash, before) << "a timed interstitial pays no side job";

    // The page is still open, since no reward was paid and so no popup closed it.
    WatchAd();
    EXPECT_EQ(player->cash, before + 30000) << "the next offer shows its own advertisement and pays";
}

TEST_F(SideJobsDialogTest, CloseButtonAndNavigatorGoBackToTheMainMenu) {
    BuildMenus();
    // Both ways out must have the same effect, so the page is opened afresh for each of them.
    for (engine::Button* leave : {sideJobs->CloseButton.get(), navigatorButton}) {
        OpenSideJobs();
        EXPECT_TRUE(backSign->activeSelf()) << "the page binds the navigator as a back arrow";
        ASSERT_TRUE(leave->Click());
        Step();
        EXPECT_FALSE(sideJobs->gameObject().activeSelf());
        EXPECT_EQ(holder->GetCurrentMenu()->Id, "MainMenu");
    }
}

}  // namespace
}  // namespace busgame::test
