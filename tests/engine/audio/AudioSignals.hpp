// Test signals and measurements: sine clips, reading a recorded WAV back, level and pitch of a stretch.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"

namespace busgame::test {

/// A mono sine of `seconds` at `hz`, full scale times `amplitude`.
inline std::vector<float> Sine(float hz, float seconds, int rate = 44100, float amplitude = 1.0f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    }
    return s;
}

inline std::shared_ptr<engine::AudioClip> SineClip(float hz, float seconds, int rate = 44100) {
    return engine::AudioClip::Create("sine", Sine(hz, seconds, rate), 1, rate);
}

/// A recorded stereo file, as left and right channels.
struct Stereo {
    std::vector<float> left, right;
    int rate = 0;
};

inline Stereo ReadStereo(const std::filesystem::path& file) {
    Stereo out;
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) return out;
    std::vector<float> all(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, all.data(), info.frames);
    sf_close(f);
    out.rate = info.samplerate;
    for (sf_count_t i = 0; i < info.frames; ++i) {
        out.left.push_back(all[static_cast<std::size_t>(i * info.channels)]);
        out.right.push_back(all[static_cast<std::size_t>(i * info.channels + (info.channels > 1 ? 1 : 0))]);
    }
    return out;
}

/// Root mean square of samples [from, from + count).
inline float Rms(const std::vector<float>& s, std::size_t from, std::size_t count) {
    double sum = 0.0;
    std::size_t n = 0;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0.0f;
}

/// Frequency from rising zero crossings over [from, from + count).
inline float Frequency(const std::vector<float>& s, std::size_t from, std::size_t count, int rate) {
    std::vector<double> crossings;
    for (std::size_t i = from + 1; i < from + count && i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            crossings.push_back(static_cast<double>(i - 1) + s[i - 1] / (s[i - 1] - s[i]));
        }
    }
    if (crossings.size() < 2) return 0.0f;
    return static_cast<float>((crossings.size() - 1) * rate / (crossings.back() - crossings.front()));
}

/// Index of the first sample whose magnitude exceeds `threshold`, or the size when none does.
inline std::size_t FirstSound(const std::vector<float>& s, float threshold = 0.01f) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::fabs(s[i]) > threshold) return i;
    }
    return s.size();
}

}  // namespace busgame::test
