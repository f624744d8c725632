// The mixing server: OpenAL Soft on a loopback device, rendering a frame's voices into stereo samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/OutputLimiter.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class AudioClip;

/// The only code that speaks OpenAL. It is handed, per rendered block, the listener and the list of
/// voices that sound; it keeps one AL source per voice and one AL buffer per clip, and renders with
/// alcRenderSamplesSOFT, so no sound card is needed and the result is exactly the listener's mix.
class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;

    struct Listener {
        Vector3 position;
        Vector3 forward{0.0f, 0.0f, 1.0f};
        Vector3 up{0.0f, 1.0f, 0.0f};
        float gain = 1.0f;
    };
    struct Voice {
        /// Stable per voice while it plays; a new generation restarts it at `offset`.
        std::uint64_t key = 0;
        std::uint32_t generation = 0;
        std::shared_ptr<AudioClip> clip;
        float offset = 0.0f;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool paused = false;
        /// Relative voices sit on the listener, unattenuated (2D).
        bool relative = true;
        Vector3 position;
        Vector3 velocity;
        float rolloff = 1.0f;
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
    };

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// False when the loopback device could not be opened; error() says why.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    /// Brings the AL objects in line with the voices (voices not listed stop), then renders `frames`
    /// stereo frames of float samples, interleaved, into out (resized to 2 x frames), through the output
    /// limiter. With 0 frames it only brings the AL objects in line.
    void Render(const Listener& listener, const std::vector<Voice>& voices, int frames, std::vector<float>& out);

    /// The output limiter, with its meter of everything rendered so far.
    OutputLimiter& limiter() { return limiter_; }
    const OutputLimiter& limiter() const { return limiter_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    OutputLimiter limiter_{kSampleRate};
    bool ok_ = false;
    std::string error_;
};

}  // namespace engine
