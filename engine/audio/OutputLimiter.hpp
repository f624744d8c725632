// The mix's last stage: keeps the summed voices under full scale and meters how much it had to.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// A stereo-linked peak limiter. A frame louder than `ceiling` is turned down to it at once (nothing gets
/// past); the gain then recovers over `releaseSeconds`, so a loud moment is not followed by pumping.
/// Below the ceiling with the gain recovered, samples pass unchanged.
class OutputLimiter {
public:
    explicit OutputLimiter(int sampleRate, float ceiling = kCeiling, float releaseSeconds = 0.08f);

    /// -0.3 dBFS: a mix that keeps its own headroom is never touched.
    static constexpr float kCeiling = 0.966f;

    /// Limits interleaved stereo frames in place.
    void Process(std::vector<float>& stereo);

    /// The meter since the start (or the last Reset): the deepest gain reduction in dB (0 when the
    /// limiter never acted) and how many frames it turned down.
    float maxReductionDb() const;
    std::int64_t reducedFrames() const { return reducedFrames_; }
    std::int64_t frames() const { return frames_; }
    /// Starts a fresh stream: unity gain, meter cleared.
    void Reset();

private:
    double ceiling_;
    double release_;
    double gain_ = 1.0;
    double lowestGain_ = 1.0;
    std::int64_t reducedFrames_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace engine
