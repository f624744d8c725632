// A colour gradient: colour keys along 0..1, blended linearly between them.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/math/Color.hpp"

namespace engine {

class Gradient {
public:
    struct Key {
        Color color;
        float time;
    };

    /// Keys in rising time; without keys every time reads white.
    std::vector<Key> colorKeys;

    /// The colour at `time`, clamped to the first and last keys.
    Color Evaluate(float time) const {
        if (colorKeys.empty()) return Color::white();
        if (time <= colorKeys.front().time) return colorKeys.front().color;
        for (std::size_t i = 1; i < colorKeys.size(); ++i) {
            const Key& lo = colorKeys[i - 1];
            const Key& hi = colorKeys[i];
            if (time <= hi.time) {
                const float span = hi.time - lo.time;
                return Color::Lerp(lo.color, hi.color, span > 0.0f ? (time - lo.time) / span : 1.0f);
            }
        }
        return colorKeys.back().color;
    }
};

}  // namespace engine
