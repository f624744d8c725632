// Sound data: decoded samples of a clip with its name, length, channels and sample rate.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// An immutable block of interleaved float samples (mono or stereo). Clips are shared: sources and the
/// mixer hold them by shared_ptr, so a clip lives while anything still plays it.
class AudioClip {
public:
    /// Limits for decoded files; anything beyond them is refused before any sample is allocated.
    static constexpr int kMaxChannels = 2;
    static constexpr int kMinFrequency = 4000;
    static constexpr int kMaxFrequency = 192000;
    static constexpr double kMaxSeconds = 60.0;
    /// Samples (frames x channels) at most: a minute of 48 kHz stereo, 23 MB of floats.
    static constexpr long long kMaxSampleCount = 60LL * 48000 * 2;

    /// A clip from samples made in memory; none when the format is outside the limits above.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency);
    /// Decodes a WAV, FLAC or OGG file with libsndfile. On failure: none, and `error` (when given) says
    /// why (unreadable, unsupported, truncated, too long).
    static std::shared_ptr<AudioClip> Decode(const std::filesystem::path& file, std::string* error = nullptr);
    /// The clip at a resource path ("Sounds/horn"), from a .wav, .ogg or .flac file under the content
    /// root. A missing or undecodable file gives none with one warning.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    /// Sample frames (one sample per channel each).
    int samples() const { return static_cast<int>(data_.size() / static_cast<std::size_t>(channels_)); }
    /// Seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    /// Always true for a clip that exists: clips are decoded whole when made.
    bool loaded() const { return true; }
    const std::vector<float>& data() const { return data_; }
    /// Unique per clip for the whole process: how the mixer recognises a clip's buffer.
    std::uint64_t id() const { return id_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    std::string name_;
    std::vector<float> data_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::uint64_t id_ = 0;
};

}  // namespace engine
