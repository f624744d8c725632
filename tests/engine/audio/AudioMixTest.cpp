// The real mix: recordings of known clips read back and measured.
#include "engine/audio/AudioSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/OutputLimiter.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "AudioSignals.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using namespace busgame::test;

class AudioMixTest : public EngineFixture {
protected:
    AudioMixTest() { listener = GameObject::Create("Ears")->AddComponent<AudioListener>(); }

    // The source comes back set up but not started, so a test can change it before calling Play.
    // The clip lasts 1 s, so a whole-number `hz` fits whole cycles into it and the loop joins
    // without a click that would disturb the measurements.
    AudioSource* SineSource(float hz, Vector3 position = {}) {
        GameObject* object = GameObject::Create("Sine");
        object->transform().SetPosition(position);
        auto* source = object->AddComponent<AudioSource>();
        source->SetClip(SineClip(hz, 1.0f));
        source->loop = true;
        return source;
    }

    /// Records `seconds` of frames and reads the file back.
    Stereo Record(float seconds) {
        // Each call overwrites the same file; the returned samples are a copy in memory, so an
        // earlier result stays usable after a later recording.
        const auto file = storageFolder() / "mix.wav";
        std::string error;
        EXPECT_TRUE(AudioSystem::Current().StartRecording(file, &error)) << error;
        StepSeconds(seconds);
        // The recording is stopped before the file is read back, so that the reader finds it
        // complete.
        auto recording = AudioSystem::Current().StopRecording();
        EXPECT_TRUE(recording.has_value());
        if (recording) {
            EXPECT_EQ(recording->path, file);
            EXPECT_NEAR(recording->seconds, seconds, 1.0f / 60.0f);
        }
        return ReadStereo(file);
    }

    AudioListener* listener = nullptr;
};

// OpenAL Soft's stereo decoder gives a centred mono source 0.596 (-4.5 dB) of its level in each channel.
constexpr float kCentre = 0.5957f;
// RMS of a full-scale sine, 1 / sqrt(2). Times kCentre it gives 0.421, the level expected in each
// channel for a centred source at volume 1.
constexpr float kSineRms = 0.70710678f;

TEST_F(AudioMixTest, SineAtVolumeAndPitchHasTheExpectedLevelAndFrequency) {
    struct Case {
        float volume, pitch;
    };
    // Volume must change only the level and pitch only the frequency. The third case, for example,
    // expects an RMS of 0.105 at 880 Hz.
    for (const Case c : {Case{1.0f, 1.0f}, Case{0.5f, 1.0f}, Case{0.25f, 2.0f}, Case{0.8f, 0.5f}}) {
        AudioSource* source = SineSource(440.0f);
        source->volume = c.volume;
        source->pitch = c.pitch;
        source->Play();
        const Stereo mix = Record(0.5f);
        ASSERT_EQ(mix.rate, 44100);
        // The window ends at 0.45 s of the 0.5 s recorded and holds whole cycles at each pitch
        // used, 176 of them at 440 Hz, so no partial cycle skews the RMS.
        const std::size_t from = 2205, count = 17640;  // 50 ms in, 0.4 s long
        const float expected = kSineRms * kCentre * c.volume;
        EXPECT_NEAR(Rms(mix.left, from, count), expected, expected * 0.05f) << c.volume << " " << c.pitch;
        EXPECT_NEAR(Rms(mix.right, from, count), expected, expected * 0.05f) << c.volume << " " << c.pitch;
        EXPECT_NEAR(Frequency(mix.left, from, count, 44100), 440.0f * c.pitch, 2.0f) << c.pitch;
        // Without this the looping source would go on sounding in the next case's recording.
        DestroyImmediate(&source->gameObject());
    }
}

TEST_F(AudioMixTest, DistanceAttenuatesOnlyThreeDimensionalSources) {
    struct Case {
        float spatialBlend, distance, minDistance, maxDistance, gain;
    };
    const Case cases[] = {
        {1.0f, 0.5f, 1.0f, 500.0f, 1.0f},    // inside min distance: full level
        {1.0f, 4.0f, 1.0f, 500.0f, 0.25f},   // min / distance
        {1.0f, 40.0f, 10.0f, 20.0f, 0.5f},   // held at the max distance's level beyond it
        {0.0f, 40.0f, 1.0f, 500.0f, 1.0f},   // 2D: no attenuation wherever it is
    };
    for (const Case& c : cases) {
        // Straight ahead of the listener, so both channels carry it alike.
        AudioSource* source = SineSource(300.0f, {0.0f, 0.0f, c.distance});
        source->spatialBlend = c.spatialBlend;
        source->minDistance = c.minDistance;
        source->maxDistance = c.maxDistance;
        source->dopplerLevel = 0.0f;
        source->Play();
        const Stereo mix = Record(0.3f);
        // In the third row the source is 40 away but counts as 20, its max distance: 10 / 20 gives
        // 0.5, so an RMS of 0.211 is expected.
        const float expected = kSineRms * kCentre * c.gain;
        const float level = Rms(mix.left, 2205, 8820);
        EXPECT_NEAR(level, expected, expected * 0.08f) << c.spatialBlend << " at " << c.distance;
        // Compared with the left channel rather than with the expected level, so this checks the
        // balance alone.
        EXPECT_NEAR(Rms(mix.right, 2205, 8820), level, level * 0.05f);
        DestroyImmediate(&source->gameObject());
    }
}

TEST_F(AudioMixTest, ThreeDimensionalSourceOnTheRightIsLouderThere) {
    AudioSource* source = SineSource(300.0f, {5.0f, 0.0f, 0.0f});
    // Full 3D, since a 2D source ignores its position and would sound alike on both sides.
    source->spatialBlend = 1.0f;
    source->Play();
    const Stereo mix = Record(0.3f);
    // A ratio of the channels, so the attenuation over 5 units, which scales both alike, does not
    // matter.
    EXPECT_GT(Rms(mix.right, 2205, 8820), 3.0f * Rms(mix.left, 2205, 8820));
}

TEST_F(AudioMixTest, OverlappingOneShotsAddUpAndDelayedPlayStartsOnTime) {
    // This source is never started itself; it only carries the two one-shots, which must overlap
    // rather than replace each other.
    AudioSource* source = SineSource(500.0f);
    auto shot = SineClip(500.0f, 0.2f);
    source->PlayOneShot(shot, 0.25f);
    source->PlayOneShot(shot, 0.25f);
    AudioSource* late = SineSource(700.0f);
    late->PlayDelayed(0.41f);  // within the 25th frame
    const Stereo mix = Record(0.6f);
    // Two in-phase shots at a quarter each sound as one at half.
    const float expected = kSineRms * kCentre * 0.5f;
    EXPECT_NEAR(Rms(mix.left, 1000, 6000), expected, expected * 0.05f);
    // The shots end at 0.2 s and the delayed source starts at 0.41 s; the window covers 0.25 s to
    // 0.35 s.
    EXPECT_LT(Rms(mix.left, 0.25 * 44100, 4410), 0.001f) << "silence between the shots and the delayed start";
    // The search begins at 0.3 s, past the shots, so the index is relative to that point and 0.3
    // is added back below. The tolerance of 0.0005 s is 22 samples, where a start rounded to a
    // frame could be off by hundreds.
    const std::size_t start = FirstSound(std::vector<float>(mix.left.begin() + 0.3 * 44100, mix.left.end()));
    // To the sample, although 0.41 s falls inside a frame (frames are 1/60 s).
    EXPECT_NEAR(0.3 + static_cast<double>(start) / 44100.0, 0.41, 0.0005);
}

// Voices that add up beyond full scale are held under it by the output limiter, which says how deep it
// went and for how long; a mix with headroom passes it untouched and the meter stays at zero.
TEST_F(AudioMixTest, LoudVoicesAreLimitedBelowFullScaleAndAQuietMixIsLeftAlone) {
    struct Case {
        int voices;
        float volume;
        bool limited;
    };
    // The voices play the same clip and start together, so they are in phase and their peaks add
    // up directly.
    for (const Case c : {Case{4, 0.9f, true}, Case{1, 0.9f, false}}) {
        std::vector<AudioSource*> sources;
        for (int i = 0; i < c.voices; ++i) {
            sources.push_back(SineSource(220.0f));
            sources.back()->volume = c.volume;
            sources.back()->Play();
        }
        // Recorded by hand instead of through Record, which returns the samples but drops the peak
        // and limiter figures checked below.
        const auto file = storageFolder() / "loud.wav";
        ASSERT_TRUE(AudioSystem::Current().StartRecording(file));
        StepSeconds(1.0f);
        const auto recording = AudioSystem::Current().StopRecording();
        ASSERT_TRUE(recording.has_value());
        const Stereo mix = ReadStereo(file);
        float peak = 0.0f;
        long long fullScale = 0;
        for (const float s : mix.left) {
            peak = std::max(peak, std::fabs(s));
            // 32767 / 32768 is the largest positive 16-bit sample. The count is taken from the
            // file itself, independently of the recording's own fullScaleSamples.
            fullScale += std::fabs(s) >= 32767.0f / 32768.0f ? 1 : 0;
        }
        EXPECT_EQ(fullScale, 0) << c.voices << " voices";
        EXPECT_EQ(recording->fullScaleSamples, 0) << c.voices << " voices";
        EXPECT_NEAR(recording->peak, peak, 1e-3f);
        // The peak the mix would reach with no limiter: 0.5957 * 0.9 = 0.536 for one voice, four
        // times that for four.
        const float unlimited = kCentre * c.volume * static_cast<float>(c.voices);
        if (c.limited) {
            // Four voices at 0.9 would reach 2.14: the limiter takes them down to its ceiling, 6.9 dB.
            EXPECT_NEAR(peak, OutputLimiter::kCeiling, 0.01f);
            EXPECT_NEAR(recording->limiterMaxReductionDb, 20.0f * std::log10(unlimited / OutputLimiter::kCeiling), 0.2f);
            EXPECT_GT(recording->limitedSeconds, 0.9f);
        } else {
            EXPECT_NEAR(peak, unlimited, 0.01f);
            // Exact zeros, with no tolerance: the limiter must not have engaged at all.
            EXPECT_EQ(recording->limiterMaxReductionDb, 0.0f);
            EXPECT_EQ(recording->limitedSeconds, 0.0f);
        }
        for (AudioSource* s : sources) DestroyImmediate(&s->gameObject());
    }
}

TEST_F(AudioMixTest, GlobalPauseSilencesTheMixAndResumeGoesOn) {
    AudioSource* source = SineSource(440.0f);
    source->Play();
    const auto file = storageFolder() / "paused.wav";
    ASSERT_TRUE(AudioSystem::Current().StartRecording(file));
    // The file covers 0.2 s of sound, 0.3 s paused and 0.2 s of sound. Recording runs on through
    // the pause, so the silence takes up its real time in the file, and each window below starts
    // 50 ms after a change.
    StepSeconds(0.2f);
    AudioListener::SetPause(true);
    StepSeconds(0.3f);
    AudioListener::SetPause(false);
    StepSeconds(0.2f);
    AudioSystem::Current().StopRecording();
    const Stereo mix = ReadStereo(file);
    EXPECT_GT(Rms(mix.left, 2205, 4410), 0.3f);
    EXPECT_LT(Rms(mix.left, static_cast<std::size_t>(0.25 * 44100), 8820), 0.001f);
    EXPECT_GT(Rms(mix.left, static_cast<std::size_t>(0.55 * 44100), 4410), 0.3f);
}

TEST_F(AudioMixTest, RecordingToAPlaceThatCannotBeWrittenFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(AudioSystem::Current().StartRecording(storageFolder() / "no" / "such" / "dir.wav", &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    // A failed start must leave no half-open recording behind, so there is nothing to stop either.
    EXPECT_FALSE(AudioSystem::Current().isRecording());
    EXPECT_FALSE(AudioSystem::Current().StopRecording().has_value());
}

TEST_F(AudioMixTest, ALaterRecordingHearsTheSourcesWhereTheyAreNow) {
    // 0.3 s at 440 Hz, then 0.3 s at 880 Hz.
    std::vector<float> samples = Sine(440.0f, 0.3f);
    const std::vector<float> high = Sine(880.0f, 0.3f);
    // 0.3 s holds 132 whole cycles of 440 Hz, so the second tone follows on without a jump.
    samples.insert(samples.end(), high.begin(), high.end());
    AudioSource* source = SineSource(440.0f);
    source->SetClip(AudioClip::Create("steps", samples, 1, 44100));
    // SineSource sets looping; here the clip has to end so that its end can be found in the second
    // recording.
    source->loop = false;
    source->Play();
    const Stereo first = Record(0.2f);
    EXPECT_NEAR(Frequency(first.left, 0, 8000, 44100), 440.0f, 2.0f);
    // Unrecorded time still passes for the source: 0.4 s into its clip when recording resumes.
    StepSeconds(0.2f);
    const Stereo second = Record(0.3f);
    // The second recording covers 0.4 s to 0.7 s of the source's time, and the clip changes tone
    // at 0.3 s. Hearing 440 Hz here would mean the clip had been restarted or held while nothing
    // was recorded.
    EXPECT_NEAR(Frequency(second.left, 0, 3000, 44100), 880.0f, 4.0f) << "goes on where the source is";
    // The extra 900 samples leave about 20 ms after the expected end before silence is required.
    EXPECT_LT(Rms(second.left, static_cast<std::size_t>(0.2 * 44100) + 900, 3000), 0.001f)
        << "the clip ended 0.2 s into the second recording";
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioMixTest, AnApproachingSourceSoundsHigherByItsDopplerLevel) {
    // Level 0 is the control: the same movement must leave the pitch at 440 Hz.
    for (const float level : {0.0f, 1.0f}) {
        AudioSource* source = SineSource(440.0f, {0.0f, 0.0f, 30.0f});
        source->spatialBlend = 1.0f;
        source->dopplerLevel = level;
        source->Play();
        const auto file = storageFolder() / "doppler.wav";
        ASSERT_TRUE(AudioSystem::Current().StartRecording(file));
        // 34 m/s straight at the listener for 0.5 s.
        for (int i = 0; i < 30; ++i) {
            const Vector3 p = source->transform().position();
            // Only positions are set, never a velocity, so the shift has to come from the movement
            // between frames. The source goes from 30 to about 13 units ahead and never passes the
            // listener, which would turn the shift downwards.
            source->transform().SetPosition({p.x, p.y, p.z - 34.0f * kDt});
            engine().Frame(kDt);
        }
        AudioSystem::Current().StopRecording();
        const Stereo mix = ReadStereo(file);
        // The Doppler formula for a source approaching a still listener, with sound at 343.3 m/s:
        // 440 * 343.3 / 309.3 = 488.4 Hz.
        const float expected = level > 0.0f ? 440.0f * 343.3f / (343.3f - 34.0f) : 440.0f;
        // Frequency counts zero crossings, so the rise in level as the source comes nearer does
        // not affect the result.
        EXPECT_NEAR(Frequency(mix.left, 4410, 13230, 44100), expected, 3.0f) << "doppler level " << level;
        DestroyImmediate(&source->gameObject());
    }
}

}  // namespace
}  // namespace engine
