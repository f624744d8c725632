/*
 * Turns properties of transforms and interface components into tweens by giving Tweens::To a
 * getter and a setter for each. PropertyTween adds what they share: the lookup of the live
 * component and the target that Tweens::Kill matches. The getter runs once, when the tween starts,
 * and the setter on each step from then on. DORotateZ builds its own pair because it animates the
 * share of a turn, not the angle itself.
 */
#include "engine/tween/TweenShortcuts.hpp"

#include "engine/core/Ref.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

/// A tween of one property of component c: get and set receive the live component and are skipped
/// once it is gone.
template <class T, class C, class Get, class Set>
std::shared_ptr<Tween> PropertyTween(C& c, T end, float duration, Get get, Set set) {
    // Captured by value below, because the tween stores the lambdas and runs them after this
    // function has returned.
    Ref<C> ref(&c);
    auto tween = Tweens::To<T>(
        [ref, get]() -> T {
            C* live = ref.get();
            // T{} only fills in the start value; the setter writes nothing while the component is
            // gone.
            return live ? get(*live) : T{};
        },
        [ref, set](T value) {
            if (C* live = ref.get()) set(*live, value);
        },
        end, duration);
    return tween->SetTarget(&c);
}

}  // namespace

std::shared_ptr<Tween> DOMove(Transform& transform, Vector3 end, float duration) {
    return PropertyTween<Vector3>(
        transform, end, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

std::shared_ptr<Tween> DOLocalMove(Transform& transform, Vector3 end, float duration) {
    return PropertyTween<Vector3>(
        transform, end, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, Vector3 v) { t.SetLocalPosition(v); });
}

std::shared_ptr<Tween> DORotateZ(Transform& transform, float endZDegrees, float duration) {
    // Tweens the share of the turn done, 0 to 1; the start angles and the turn are taken at the first
    // step, so the turn begins from wherever the transform stands then.
    struct Turn {
        Vector3 start;
        float delta = 0.0f;
    };
    // Each lambda is stored in its own std::function, so the turn is held by a shared pointer:
    // what the getter records at the start must be visible to the setter.
    auto turn = std::make_shared<Turn>();
    Ref<Transform> ref(&transform);
    auto tween = Tweens::To<float>(
        [ref, turn, endZDegrees]() -> float {
            if (Transform* t = ref.get()) {
                turn->start = t->eulerAngles();
                // From 350 to 10 degrees the turn is 20, not -340.
                turn->delta = Mathf::DeltaAngle(turn->start.z, endZDegrees);
            }
            // The tweened value is the share, which starts at 0 whatever the angles are.
            return 0.0f;
        },
        [ref, turn](float share) {
            if (Transform* t = ref.get()) {
                // Built from the stored start, not the current angles, so steps do not add up on
                // each other. Halfway through a turn of 20 from 350, z is set to 360.
                t->SetEulerAngles({turn->start.x, turn->start.y, turn->start.z + turn->delta * share});
            }
        },
        1.0f, duration);
    return tween->SetTarget(&transform);
}

std::shared_ptr<Tween> DOAnchorPos(RectTransform& rect, Vector2 end, float duration) {
    return PropertyTween<Vector2>(
        rect, end, duration, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
}

std::shared_ptr<Tween> DOAnchorPosX(RectTransform& rect, float endX, float duration) {
    // Reading y afresh on each write lets another tween move y at the same time.
    return PropertyTween<float>(
        rect, endX, duration, [](RectTransform& r) { return r.anchoredPosition().x; },
        [](RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); });
}

std::shared_ptr<Tween> DOSizeDelta(RectTransform& rect, Vector2 end, float duration) {
    return PropertyTween<Vector2>(
        rect, end, duration, [](RectTransform& r) { return r.sizeDelta(); },
        [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
}

std::shared_ptr<Tween> DOColor(Graphic& graphic, Color end, float duration) {
    // Each step writes all four channels, so beside a DOFade on the same graphic, whichever tween
    // is stepped later in the frame decides the alpha.
    return PropertyTween<Color>(
        graphic, end, duration, [](Graphic& g) { return g.color(); },
        [](Graphic& g, Color c) { g.SetColor(c); });
}

std::shared_ptr<Tween> DOFade(Graphic& graphic, float endAlpha, float duration) {
    return PropertyTween<float>(
        graphic, endAlpha, duration, [](Graphic& g) { return g.color().a; },
        [](Graphic& g, float a) { g.SetAlpha(a); });
}

std::shared_ptr<Tween> DOFade(CanvasGroup& group, float endAlpha, float duration) {
    return PropertyTween<float>(
        group, endAlpha, duration, [](CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float a) { g.alpha = a; });
}

}  // namespace engine
