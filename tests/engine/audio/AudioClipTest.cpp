/*
 * Checks the three ways into an AudioClip: Decode on files the tests write themselves, Create on
 * raw samples, and Load on content names. Known tones are written through libsndfile, decoded and
 * measured again for level, pitch and sample position. The refusal tests patch or cut the bytes of
 * a good file, so that one property at a time is wrong, and expect a null clip together with a
 * reason. Files go to the fixture's storage folder, and the log check relies on the fixture's
 * captured log.
 */
#include "engine/audio/AudioClip.hpp"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <fstream>

#include "AudioSignals.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

using namespace busgame::test;

// A file name used twice in the storage folder replaces the earlier file. The cut and patched
// compressed files rely on this: they are first written whole, read back, then overwritten under
// the same name.
class AudioClipTest : public EngineFixture {
protected:
    // Samples are interleaved, so their count must be a multiple of `channels`; the division that
    // gives the frame count drops a remainder.
    std::filesystem::path Write(const std::string& name, int format, const std::vector<float>& samples,
                                int channels, int rate) {
        const auto path = storageFolder() / name;
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value. After a failed open the path is still returned, and the caller's own
        // check on the clip fails next.
        EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
        if (f) {
            sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
            // Closing completes the header with the final length, so it has to happen before
            // anything decodes the file.
            sf_close(f);
        }
        return path;
    }
    std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) {
        const auto path = storageFolder() / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // file before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(AudioClipTest, DecodesWavFlacAndOgg) {
    struct Case {
        const char* file;
        int format;
        int channels;
        int rate;
        float tolerance;
    };
    // The tolerance bounds the error of a single sample. A 16-bit step is about 0.00003, far
    // inside 0.001, while Vorbis is lossy and gets 0.05.
    const Case cases[] = {
        {"tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, 1e-3f},
        {"tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 44100, 1e-3f},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 0.05f},
    };
    for (const Case& c : cases) {
        std::vector<float> mono = Sine(440.0f, 0.5f, c.rate, 0.5f);
        std::vector<float> samples;
        for (float s : mono) {
            for (int ch = 0; ch < c.channels; ++ch) samples.push_back(s);
        }
        const auto path = Write(c.file, c.format, samples, c.channels, c.rate);
        std::string error;
        auto clip = AudioClip::Decode(path, &error);
        ASSERT_NE(clip, nullptr) << c.file << ": " << error;
        EXPECT_EQ(clip->name(), "tone");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_TRUE(clip->loaded());
        EXPECT_NEAR(clip->length(), 0.5f, 0.01f) << c.file;
        std::vector<float> left;
        // Stepping by the channel count picks the first channel out of the interleaved data.
        for (std::size_t i = 0; i < clip->data().size(); i += static_cast<std::size_t>(c.channels)) {
            left.push_back(clip->data()[i]);
        }
        // A sine of amplitude 0.5 has an RMS of 0.354. The window ends at sample 9000, inside even
        // the shortest clip, which has 11025 frames at 22050 Hz.
        EXPECT_NEAR(Rms(left, 1000, 8000), 0.5f * 0.7071f, 0.5f * 0.7071f * 0.03f) << c.file;
        EXPECT_NEAR(Frequency(left, 1000, 8000, c.rate), 440.0f, 2.0f) << c.file;
        // Level and pitch would not notice a shift in time, but this does for the lossless
        // formats: in the FLAC case the tone changes by about 0.03 per frame here, against a
        // tolerance of 0.001.
        EXPECT_LT(std::fabs(left[2000] - mono[2000]), c.tolerance) << c.file;
    }
}

TEST_F(AudioClipTest, DamagedOrHostileFilesFailCleanlyWithAReason) {
    const auto good = Write("good.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, Sine(440.0f, 1.0f, 8000), 1, 8000);
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A header that promises a day of sound in a file of a few bytes.
    std::string huge = bytes.substr(0, 44);
    // Bytes 40 to 43 of the plain 44-byte WAV header hold the data size, low byte first. At 16000
    // bytes per second this claim is about 37 hours, while 1000 bytes follow.
    const std::uint32_t claimed = 0x7ffffff0u;
    for (int i = 0; i < 4; ++i) huge[40 + i] = static_cast<char>((claimed >> (8 * i)) & 0xff);
    huge += bytes.substr(44, 1000);
    // Compressed files cut in half.
    auto halve = [&](const std::string& name, int format) {
        const auto path = Write(name, format, Sine(440.0f, 1.0f, 8000), 1, 8000);
        std::ifstream in(path, std::ios::binary);
        std::string data(std::istreambuf_iterator<char>(in), {});
        return WriteBytes(name, data.substr(0, data.size() / 2));
    };
    const auto halfFlac = halve("half.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    const auto halfOgg = halve("half.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    // A FLAC file whose stream header claims 30 s where it holds 1 s.
    std::string longFlac;
    {
        const auto path = Write("claim.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, Sine(440.0f, 1.0f, 8000), 1, 8000);
        std::ifstream in(path, std::ios::binary);
        longFlac.assign(std::istreambuf_iterator<char>(in), {});
        const std::uint32_t frames = 30 * 8000;
        // The 36-bit frame count in the FLAC stream header starts in the low half of byte 21 and
        // runs through byte 25, high byte first. The high half of byte 21 belongs to the sample
        // size and must survive. 240000 frames become 00 03 a9 80.
        longFlac[21] = static_cast<char>(longFlac[21] & 0xf0);
        for (int i = 0; i < 4; ++i) longFlac[22 + i] = static_cast<char>((frames >> (8 * (3 - i))) & 0xff);
    }
    // A header that claims 200 channels.
    std::string channels = bytes;
    // Byte 22 is the low byte of the WAV channel count; the rest of the header still describes
    // mono.
    channels[22] = static_cast<char>(200);
    struct Case {
        std::string name;
        std::filesystem::path path;
    };
    // The truncated file keeps 16 bytes of sound, 8 frames, under a header that promises 8000
    // frames; the header-only file keeps none.
    const Case cases[] = {
        {"missing", storageFolder() / "nothing.wav"},
        {"empty", WriteBytes("empty.wav", "")},
        {"garbage", WriteBytes("garbage.wav", std::string(4096, '\x5a'))},
        {"truncated", WriteBytes("truncated.wav", bytes.substr(0, 60))},
        {"header only", WriteBytes("header.wav", bytes.substr(0, 44))},
        {"huge claim", WriteBytes("huge.wav", huge)},
        {"200 channels", WriteBytes("channels.wav", channels)},
        {"half a FLAC file", halfFlac},
        {"half an OGG file", halfOgg},
        {"FLAC claiming more than it holds", WriteBytes("claim.flac", longFlac)},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that a reason left by an earlier file cannot satisfy
        // the check below.
        std::string error;
        auto clip = AudioClip::Decode(c.path, &error);
        // A short read of what the header promised is refused, not padded out.
        EXPECT_EQ(clip, nullptr) << c.name << " gave " << (clip ? clip->samples() : 0) << " frames";
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST_F(AudioClipTest, TooLongAndOutOfRangeSoundsAreRefused) {
    // 61 s of 8-bit 4 kHz sound: a real file past the length limit.
    const auto path = storageFolder() / "long.wav";
    SF_INFO info{};
    info.samplerate = 4000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    std::vector<float> silence(4000, 0.0f);
    for (int i = 0; i < 61; ++i) sf_writef_float(f, silence.data(), 4000);
    sf_close(f);
    std::string error;
    EXPECT_EQ(AudioClip::Decode(path, &error), nullptr);
    // The wording is checked so that a refusal for another reason, such as the low sample rate,
    // does not pass for the length limit.
    EXPECT_NE(error.find("too long"), std::string::npos) << error;

    // Three samples cannot be split into whole stereo frames.
    EXPECT_EQ(AudioClip::Create("x", std::vector<float>(3, 0.0f), 2, 44100), nullptr) << "odd stereo";
    EXPECT_EQ(AudioClip::Create("x", {}, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("x", {}, 1, 1000000), nullptr);
}

TEST_F(AudioClipTest, EveryShippedSoundLoadsFromResources) {
    const char* names[] = {"engine_idle", "engine_running", "engine_loop", "turbo", "transmission", "engine_start",
                           "engine_stop",
                           "skid", "offroad", "bump", "impact_hard", "impact_soft", "drag_hard", "drag_soft",
                           "scratch", "wind", "air_brake", "signal_tick", "signal_tock", "relay",
                           "reverse_beeper", "horn", "Horn-01", "Horn-02", "Horn-03", "dimmer", "handbrake",
                           "gear_change", "door", "shutter", "side_job"};
    for (const char* name : names) {
        auto clip = AudioClip::Load(std::string("Sounds/") + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_GT(clip->length(), 0.01f) << name;
        EXPECT_LE(clip->length(), 3.0f) << name;
        std::vector<float> mono(clip->data());
        // Measured over the whole clip, so a sound with quiet stretches passes as long as its
        // overall level is above 0.01.
        EXPECT_GT(Rms(mono, 0, mono.size()), 0.01f) << name << " is silent";
    }
    // A clip that loads but writes a line to the log fails here, after the loop has gone through
    // the names.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioClipTest, LoadRefusesPathsOutsideTheContentAndReportsMissingOnes) {
    EXPECT_EQ(AudioClip::Load("Sounds/../../etc/passwd"), nullptr);
    EXPECT_EQ(AudioClip::Load("Sounds/none"), nullptr);
    EXPECT_TRUE(log.Contains("Sound not found: Sounds/none"));
}

}  // namespace
}  // namespace engine
