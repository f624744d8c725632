// Easing curves of tweens: how far along its change a tween is at a share of its time.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InSine,
    OutSine,
    InOutSine,
};

struct Easing {
    /// The ease every new tween starts with.
    static constexpr Ease Default = Ease::OutQuad;
    /// The eased progress at time share t; t is clamped to 0..1 and the result is 0 at 0 and 1 at 1.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
