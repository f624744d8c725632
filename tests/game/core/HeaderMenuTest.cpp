// The header bar: the daily reset of the side jobs, the money line and the badge's shakes.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/render/Camera.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "tests/game/core/MenuPageFixture.hpp"

namespace busgame::test {
namespace {

using engine::StoredSettings;

// AddHeader() leaves the header inactive, and it loads when a test activates it. Stored values,
// cash and intervals that loading should see must therefore be set before SetActive(true).
class HeaderMenuTest : public MenuPageFixture {
protected:
    HeaderMenuTest() { WakeHolder(); }
};

// Only the day of the month is stored and compared. With 5 stored, the 6th brings the jobs back to
// 3, but the 5th of the next month counts as the same day and leaves them at 0.
TEST_F(HeaderMenuTest, SideJobsResetOnANewDayOfTheMonthOnly) {
    struct Case {
        const char* what;
        bool stored;
        int storedDay;
        int storedJobs;
        int month;
        int today;
        int expectedJobs;
    };
    const Case cases[] = {
        {"first run", false, 0, 0, 3, 5, 3},
        {"later the same day", true, 5, 1, 3, 5, 1},
        {"the 5th of the next month", true, 5, 0, 4, 5, 0},
        {"the next day", true, 5, 0, 3, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The header of the previous round has stored its own day and job count, which would spoil
        // the first-run case and the seeded ones.
        StoredSettings::DeleteAll();
        if (c.stored) {
            StoredSettings::SetInt("Day", c.storedDay);
            StoredSettings::SetInt("AvalibleJob", c.storedJobs);
        }
        SetDate(2026, c.month, c.today);
        AddHeader();
        header->gameObject().SetActive(true);  // loaded
        EXPECT_EQ(HeaderMenu::jobid, c.expectedJobs);
        EXPECT_EQ(StoredSettings::GetInt("AvalibleJob"), c.expectedJobs);
        EXPECT_EQ(StoredSettings::GetInt("Day"), c.today);
        EXPECT_EQ(header->AvailableSideJobsText->text(), std::to_string(c.expectedJobs));
        EXPECT_TRUE(header->Notif->activeSelf());
        // Removed at once, so that the next round's AddHeader() does not stand beside an old
        // header.
        engine::DestroyImmediate(&header->gameObject());
    }
}

TEST_F(HeaderMenuTest, MoneyLineFollowsSetPlayerDataUIInTheDeviceCulture) {
    player->cash = 1500000;
    AddHeader();
    header->gameObject().SetActive(true);
    EXPECT_EQ(header->playerName->text(), "New Player");
    EXPECT_EQ(header->playerMoney->text(), "Rp. 1,500,000");

    // The culture is read when the line is written, so the next event already groups digits with a
    // point where the first line had commas.
    engine::Application::SetCultureName("id-ID");
    EventManager::TriggerEvent(UIEvent::SetPlayerDataUI(2500));
    EXPECT_EQ(player->cash, 2500);
    EXPECT_EQ(header->playerMoney->text(), "Rp. 2.500");
    EventManager::TriggerEvent(UIEvent::SetPlayerDataUI(-1));
    EXPECT_EQ(header->playerMoney->text(), "Rp. 2.500") << "-1 leaves the line as it was";

    engine::DestroyImmediate(&header->gameObject());
    // The cash still becomes 10 with the header gone, so it is not the header that sets it.
    EventManager::TriggerEvent(UIEvent::SetPlayerDataUI(10));  // no handler left behind
    EXPECT_EQ(player->cash, 10);
}

TEST_F(HeaderMenuTest, BadgeShakesOneFrameEachIntervalAndStopsCountingWhileHidden) {
    AddHeader();
    header->intervalSideJob = 1.0f;
    header->intervalSideJobSound = 3.0f;
    header->gameObject().SetActive(true);
    Step();
    int shakeFrames = 0;
    // 210 frames at 60 a second. Each frame with the flag set is counted, so a shake lasting
    // longer than one frame would push the total above 4.
    for (int frame = 0; frame < 210; ++frame) {  // 3.5 s
        Step();
        shakeFrames += sideJobAnimator->GetBool("isShake") ? 1 : 0;
    }
    // At 1 s and 2 s one frame each; at 3 s the sound shake, and the silent one again a frame later.
    EXPECT_EQ(shakeFrames, 4);

    // Hiding the badge sets both timers back to zero at the next step instead of pausing them.
    header->Notif->SetActive(false);
    Step();
    EXPECT_EQ(header->sideJobTimerSilent(), 0.0f);
    EXPECT_EQ(header->sideJobTimerSound(), 0.0f);
}

// Leaves out the WakeHolder() call of the fixture above, since its test sets up the menus with
// BuildMenus().
class HeaderChimeTest : public MenuPageFixture {};

// The chime plays on the main camera's sound source, with the sound shake only, and only over the main menu.
TEST_F(HeaderChimeTest, BadgeChimesOnTheMainCameraOnlyOverTheMainMenu) {
    BuildMenus();
    header->intervalSideJob = 1.0f;
    header->intervalSideJobSound = 3.0f;
    // 800 samples at 8000 a second last 0.1 s.
    header->sideJobSound = engine::AudioClip::Create("chime", std::vector<float>(800, 0.1f), 1, 8000);
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    // The sound source sits on a child of the camera, so it has to be found below the tagged
    // object and not only on it.
    auto* speaker = engine::GameObject::Create("Speaker", &camera->transform())->AddComponent<engine::AudioSource>();
    Step();

    // Covers the silent shakes at 1 s and 2 s and stops short of the sound shake at 3 s.
    StepSeconds(2.5f);
    EXPECT_EQ(speaker->oneShotCount(), 0) << "the silent shakes make no sound";
    // Now at about 3.05 s: the chime began at 3 s and is still playing. oneShotCount() covers only
    // sounds still playing, so 0.2 s later it is back at 0.
    StepSeconds(0.55f);
    EXPECT_EQ(speaker->oneShotCount(), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(speaker->oneShotCount(), 0) << "a 0.1 s chime";

    holder->Goto(sideJobs->MenuId);
    StepSeconds(3.1f);
    EXPECT_EQ(speaker->oneShotCount(), 0) << "no chime over another page";
}

}  // namespace
}  // namespace busgame::test
