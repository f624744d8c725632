/*
 * Maps a time share to eased progress with closed formulas and no stored state. Evaluate settles
 * both ends itself, and the polynomial Out curves mirror the In curves through u = 1 - t.
 */
#include "engine/tween/Easing.hpp"

#include <cmath>

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;

// Two mirrored halves that meet at 0.5: with power 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t =
// 0.75 gives 0.875.
float InOut(float t, float power) {
    if (t < 0.5f) return 0.5f * std::pow(2.0f * t, power);
    return 1.0f - 0.5f * std::pow(2.0f * (1.0f - t), power);
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - u * u;
        case Ease::InOutQuad: return InOut(t, 2.0f);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - u * u * u;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - u * u * u * u;
        case Ease::InOutQuart: return InOut(t, 4.0f);
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * 2.0f * kHalfPi));
    }
    return t;
}

}  // namespace engine
