// The tweening library: makes tweens, steps them once a frame, kills them by target; move, fade and size shortcuts.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/Easing.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/tween/ValueTween.hpp"

namespace engine {

class Object;

/// Static facade over the running tweens of the current engine.
///
/// Stepping: Init() hooks the step into the current engine (Engine::SetTweenStep); making a tween does
/// the same if Init() has not run on this engine yet. Each frame every active tween advances by the
/// frame's game time (Time::deltaTime(), 0 while the time scale is 0) or, after SetUpdate(true), by its
/// real time (Time::unscaledDeltaTime()). Tweens made during the step start stepping next frame.
/// When the engine goes away its tweens are dropped without callbacks, so the next engine starts
/// with none; tweens made while no engine runs are dropped likewise when the next engine gets its step.
class Tweens {
public:
    /// Hooks the step into the current engine; calling it again on the same engine changes nothing.
    static void Init();

    /// A tween of a value through a getter and a setter, from the getter's value at its first step to
    /// end over duration seconds. T (float, Vector2, Vector3, Color) comes from end.
    template <TweenValue T>
    static std::shared_ptr<Tween> To(std::type_identity_t<std::function<T()>> getter,
                                     std::type_identity_t<std::function<void(T)>> setter, T end,
                                     float duration) {
        auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
        Add(tween);
        return tween;
    }

    /// An empty sequence to Append steps to.
    static std::shared_ptr<Sequence> CreateSequence();

    /// Kills every active tween whose target is exactly target (see Tween::Kill; steps inside a
    /// sequence go with their sequence); returns how many.
    static int Kill(const Object* target, bool complete = false);
    /// Kills every active tween; returns how many.
    static int KillAll(bool complete = false);
    /// Active tweens stepped by the frame loop (steps inside sequences not counted).
    static std::size_t ActiveCount();

private:
    struct Session;
    static void Add(const std::shared_ptr<Tween>& tween);
    static void EnsureSession();
    static void Step();
    static void Clear();
};

}  // namespace engine
