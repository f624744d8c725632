// A curve of keys (time, value), evaluated with straight lines between keys and held past the ends.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

/// Keys are kept in time order as given; an empty curve reads 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {}
    /// From (0, from) to (1, to).
    static AnimationCurve Linear(float from, float to) { return {{0.0f, from}, {1.0f, to}}; }
    const std::vector<Keyframe>& keys() const { return keys_; }
    float Evaluate(float time) const {
        if (keys_.empty()) return 0.0f;
        if (time <= keys_.front().time) return keys_.front().value;
        for (std::size_t i = 1; i < keys_.size(); ++i) {
            const Keyframe& a = keys_[i - 1];
            const Keyframe& b = keys_[i];
            if (time > b.time) continue;
            const float span = b.time - a.time;
            return span > 0.0f ? a.value + (b.value - a.value) * (time - a.time) / span : b.value;
        }
        return keys_.back().value;
    }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
