/*
 * Checks how PlayerAudio fills numbered slots from built-in resources and from files, and how it
 * loads a clip for listening without storing it. Resource loads complete inside the call, while
 * file loads complete on later frames, so those tests call Step before they look at results.
 * Completion callbacks are counted in the fixture, which separates a load that ended without a
 * clip from one that never ended.
 */
#include "game/garage/PlayerAudio.hpp"

#include <gtest/gtest.h>

#include "tests/game/garage/GarageFixture.hpp"

namespace {

using Source = PlayerAudio::FileSource;

class PlayerAudioTest : public GarageFixture {
protected:
    PlayerAudio& audio() { return controller->GetPlayerAudio(); }
    int completions = 0;
    // The callback holds the fixture's address, so it must not run after the test has ended.
    std::function<void()> Count() {
        return [this] { ++completions; };
    }
};

TEST_F(PlayerAudioTest, ResourcesFillASlotAtOnceAndMissingOnesLeaveAnEntryWithoutClip) {
    EXPECT_EQ(audio().GetAudioClip(0), nullptr);
    audio().LoadAudio(0, "Sounds/Horn-01", Source::RESOURCE, Count());
    EXPECT_EQ(completions, 1);
    EXPECT_NE(audio().GetAudioClip(0), nullptr);
    audio().LoadAudio(1, "Sounds/NoSuchHorn", Source::RESOURCE, Count());
    EXPECT_EQ(completions, 2);
    // An entry without a clip is a valid state, so AudioExist alone does not promise a playable
    // sound.
    EXPECT_TRUE(audio().AudioExist(1));
    EXPECT_EQ(audio().GetAudioClip(1), nullptr);
    audio().RemoveAudioClip(0);
    EXPECT_FALSE(audio().AudioExist(0));
    EXPECT_EQ(audio().GetAudioClip(0), nullptr);
}

TEST_F(PlayerAudioTest, FilesArriveOnALaterFrameAndWhatIsNoSoundGivesNoClip) {
    const std::string horn = CopySound("Sounds/Horn-02", "horn/G1/Horn-000.wav");
    const std::string fake = WriteBytes("fake.wav", "RIFF....WAVEfmt this is not a sound at all");
    audio().LoadAudio(0, horn, Source::DISK, Count());
    audio().LoadAudio(1, fake, Source::DISK, Count());
    audio().LoadAudio(2, "", Source::DISK, Count());
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(audio().AudioExist(0));
    Step(2);
    // Three loads were started, but the empty path gives neither a callback nor an entry, so a
    // caller must not wait for it.
    EXPECT_EQ(completions, 2) << "the empty path never completes";
    ASSERT_NE(audio().GetAudioClip(0), nullptr);
    EXPECT_GT(audio().GetAudioClip(0)->samples(), 0);
    EXPECT_TRUE(audio().AudioExist(1));
    EXPECT_EQ(audio().GetAudioClip(1), nullptr);
    EXPECT_FALSE(audio().AudioExist(2));
}

TEST_F(PlayerAudioTest, ListeningLoadsWithoutStoringAndReportsTheRequest) {
    const std::string horn = CopySound("Sounds/Horn-01", "picked.wav");
    std::vector<PlayerAudio::FileRequest> requests;
    audio().LoadAudioTemp(horn, [&requests](const PlayerAudio::FileRequest& r) { requests.push_back(r); });
    audio().LoadAudioTemp(StorageFolder().string(), [&requests](const PlayerAudio::FileRequest& r) { requests.push_back(r); });
    Step(2);
    // The size is asserted first because the checks below index both requests.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].success);
    EXPECT_EQ(requests[0].url, "file:///" + horn);
    EXPECT_EQ(requests[0].bytes.size(), std::filesystem::file_size(horn));
    EXPECT_FALSE(requests[1].success) << "a folder is no sound";
    EXPECT_EQ(requests[1].audioClip, nullptr);
    EXPECT_FALSE(audio().AudioExist(0));
}

}  // namespace
