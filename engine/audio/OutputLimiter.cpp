#include "engine/audio/OutputLimiter.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
/// Within this of unity the gain is unity (-0.00001 dB).
constexpr double kUnity = 1.0 - 1e-6;
}  // namespace

OutputLimiter::OutputLimiter(int sampleRate, float ceiling, float releaseSeconds)
    : ceiling_(ceiling),
      // The share of the way back to unity gain made each frame: 1 - 1/e of it over releaseSeconds.
      release_(1.0 - std::exp(-1.0 / (std::max(releaseSeconds, 1e-4f) * static_cast<double>(std::max(sampleRate, 1))))) {}

void OutputLimiter::Process(std::vector<float>& stereo) {
    for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
        // In double: the last steps back to unity are too small for a float to take.
        gain_ += (1.0 - gain_) * release_;
        if (gain_ > kUnity) gain_ = 1.0;
        const double peak = std::max(std::fabs(stereo[i]), std::fabs(stereo[i + 1]));
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        if (gain_ < 1.0) {
            ++reducedFrames_;
            lowestGain_ = std::min(lowestGain_, gain_);
        }
        stereo[i] = static_cast<float>(stereo[i] * gain_);
        stereo[i + 1] = static_cast<float>(stereo[i + 1] * gain_);
        ++frames_;
    }
}

float OutputLimiter::maxReductionDb() const {
    return lowestGain_ < 1.0 ? static_cast<float>(-20.0 * std::log10(lowestGain_)) : 0.0f;
}

void OutputLimiter::Reset() {
    gain_ = 1.0;
    lowestGain_ = 1.0;
    reducedFrames_ = 0;
    frames_ = 0;
}

}  // namespace engine
