// A tween of one value (float, Vector2, Vector3 or Color) read and written through a getter and a setter.
#pragma once

#include <concepts>
#include <functional>
#include <memory>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                     std::same_as<T, Color>;

namespace tween_detail {
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Mix(Vector2 a, Vector2 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)}; }
inline Vector3 Mix(Vector3 a, Vector3 b, float t) {
    return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)};
}
inline Color Mix(Color a, Color b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
}  // namespace tween_detail

/// Reads the start with the getter at its first step, then writes start + (end - start) x eased
/// progress with the setter each step; the last step writes end exactly. Make it with Tweens::To: one
/// made directly is never stepped.
template <TweenValue T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Startup() override { start_ = getter_ ? getter_() : T{}; }
    float Play(float dt, bool& done) override {
        float left = AdvanceClock(dt, done);
        if (done) {
            Set(end_);
        } else {
            float t = duration() > 0.0f ? elapsed() / duration() : 1.0f;
            Set(tween_detail::Mix(start_, end_, Easing::Evaluate(ease(), t)));
        }
        return left;
    }
    void JumpToEnd() override { Set(end_); }

private:
    void Set(T value) {
        if (setter_) setter_(value);
    }

    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
};

}  // namespace engine
