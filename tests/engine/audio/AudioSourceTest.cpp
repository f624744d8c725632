/*
 * Checks how sound sources keep time, count their sounds and react to being paused, stopped,
 * disabled or copied. The tests create sources in the fixture's engine, start sounds, advance time
 * in frames of 1/60 s, and then read the source's clock and counters. What is heard is checked
 * just by counting the voices the audio system collects. Because clocks move in whole frames, most
 * time checks allow a small tolerance.
 */
#include "engine/audio/AudioSource.hpp"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Time.hpp"
#include "AudioSignals.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using busgame::test::SineClip;

class AudioSourceTest : public busgame::test::EngineFixture {
protected:
    AudioSource* MakeSource(const std::string& name = "Source") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
};

TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsOnItsOwn) {
    AudioSource* source = MakeSource();
    auto shortClip = SineClip(440.0f, 0.1f);
    auto longClip = SineClip(220.0f, 0.5f);
    source->PlayOneShot(longClip);
    Step(3);
    // The long shot has run for 3 frames, 0.05 s, when the two short ones join it. After 0.12 s
    // more the 0.1 s shots are over and the long one stands at 0.17 s. A further 0.4 s takes it to
    // 0.57 s, past its 0.5 s end.
    source->PlayOneShot(shortClip, 0.5f);
    source->PlayOneShot(shortClip);
    EXPECT_EQ(source->oneShotCount(), 3);
    EXPECT_TRUE(source->isPlaying());
    // The count of running shots does not depend on a listener; the collected voices do.
    EXPECT_EQ(AudioSystem::Current().CollectVoices().size(), 0u) << "no listener hears nothing";
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    EXPECT_EQ(AudioSystem::Current().CollectVoices().size(), 3u);
    StepSeconds(0.12f);
    EXPECT_EQ(source->oneShotCount(), 1) << "both short shots ended, the long one goes on";
    StepSeconds(0.4f);
    EXPECT_EQ(source->oneShotCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TimeRunsByPitchInRealTimeAndLoopsOrStops) {
    struct Case {
        float pitch;
        bool loop;
        float seconds;
        bool playing;
        float time;
    };
    // Position is seconds times pitch, wrapped at the 1 s clip length when looping. Pitch 0.5 for
    // 2.5 s gives 1.25, which wraps to 0.25. Without looping, 1.1 s passes the end, so the source
    // stops and its time reads 0.
    const Case cases[] = {
        {1.0f, false, 0.5f, true, 0.5f}, {2.0f, false, 0.4f, true, 0.8f}, {1.0f, false, 1.1f, false, 0.0f},
        {1.0f, true, 1.25f, true, 0.25f}, {0.5f, true, 2.5f, true, 0.25f},
    };
    for (const Case& c : cases) {
        AudioSource* source = MakeSource();
        source->SetClip(SineClip(100.0f, 1.0f));
        source->pitch = c.pitch;
        source->loop = c.loop;
        source->Play();
        // The clock of sounds is real time: a frozen game does not hold them.
        Time::SetTimeScale(0.0f);
        // Rounding rather than truncating keeps a product just under a whole number from losing a
        // frame.
        Step(static_cast<int>(std::lround(c.seconds * 60.0f)));
        Time::SetTimeScale(1.0f);
        EXPECT_EQ(source->isPlaying(), c.playing) << c.pitch << " " << c.loop << " " << c.seconds;
        EXPECT_NEAR(source->time(), c.time, 0.02f) << c.pitch << " " << c.loop << " " << c.seconds;
        // Sources of earlier cases stay in the scene, so a looping one would otherwise play on
        // through the next cases.
        source->Stop();
    }
}

TEST_F(AudioSourceTest, PlayDelayedStartsOnTime) {
    AudioSource* source = MakeSource();
    source->SetClip(SineClip(100.0f, 1.0f));
    source->PlayDelayed(0.5f);
    // A source counts as playing during its delay, although its clip position has not moved yet.
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.45f);
    EXPECT_EQ(source->time(), 0.0f) << "still waiting";
    StepSeconds(0.25f);
    // 0.7 s after the call, 0.2 s into the clip (one frame of slack).
    EXPECT_NEAR(source->time(), 0.2f, 1.0f / 60.0f);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceUntilResumed) {
    AudioSource* a = MakeSource("A");
    AudioSource* b = MakeSource("B");
    a->SetClip(SineClip(100.0f, 2.0f));
    a->Play();
    b->PlayOneShot(SineClip(200.0f, 0.3f));
    StepSeconds(0.2f);
    // The position is later compared exactly, since a paused clock must not move even by one
    // frame.
    const float held = a->time();
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    StepSeconds(1.0f);
    EXPECT_EQ(a->time(), held);
    EXPECT_EQ(b->oneShotCount(), 1) << "the one-shot waits too";
    AudioListener::SetPause(false);
    // The one-shot had 0.1 s left when the pause began, so 0.2 s is enough to end it.
    StepSeconds(0.2f);
    EXPECT_NEAR(a->time(), held + 0.2f, 0.02f);
    EXPECT_EQ(b->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, OwnPauseStopAndDisableAct) {
    AudioSource* source = MakeSource();
    source->SetClip(SineClip(100.0f, 2.0f));
    source->Play();
    StepSeconds(0.3f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    StepSeconds(0.3f);
    EXPECT_NEAR(source->time(), 0.3f, 0.02f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying()) << "disabling stops";
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "a disabled source does not start";
    source->SetEnabled(true);
    // Started again so that the deactivation below has a sound to stop.
    source->Play();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "an inactive object's source stops";
}

TEST_F(AudioSourceTest, MissingClipLeavesTheSourceSilentWithOneLogLine) {
    AudioSource* source = MakeSource();
    source->SetClip(AudioClip::Load("Sounds/no_such_sound"));
    source->Play();
    // A null clip adds no log line of its own; the single line comes from the failed load.
    source->PlayOneShot(nullptr);
    Step(10);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Sound not found: Sounds/no_such_sound"));
}

TEST_F(AudioSourceTest, ClonedSourceKeepsSettingsAndPlaysOnItsOwn) {
    AudioSource* source = MakeSource();
    source->SetClip(SineClip(100.0f, 1.0f));
    source->volume = 0.3f;
    source->spatialBlend = 1.0f;
    source->Play();
    // The copy is taken while the original plays, which shows that settings carry over but the
    // playing state does not.
    GameObject* copy = Instantiate(source->gameObject());
    auto* cloned = copy->GetComponent<AudioSource>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->clip(), source->clip());
    EXPECT_EQ(cloned->volume, 0.3f);
    EXPECT_EQ(cloned->spatialBlend, 1.0f);
    EXPECT_FALSE(cloned->isPlaying());
    Destroy(copy);
    Step();
    // With the frame that removed the copy, about 13 frames or 0.217 s have passed, hence the
    // wider tolerance.
    StepSeconds(0.2f);
    EXPECT_NEAR(source->time(), 0.2f, 0.03f) << "the original goes on after its copy is gone";
}

}  // namespace
}  // namespace engine
