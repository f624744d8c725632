// Shortcut tweens of transforms and interface components: moves, z turns, anchored positions, sizes, fades.
#pragma once

#include <memory>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {

class Transform;
class RectTransform;
class Graphic;
class CanvasGroup;

// Each shortcut makes a tween targeted at the component (it stops silently once the component or its
// object is destroyed), from the current value at its first step to the end value.

/// World position of the transform.
std::shared_ptr<Tween> DOMove(Transform& transform, Vector3 end, float duration);
/// Local position of the transform.
std::shared_ptr<Tween> DOLocalMove(Transform& transform, Vector3 end, float duration);
/// World z angle in degrees by the shorter way round; the x and y angles stay as they are at the start.
std::shared_ptr<Tween> DORotateZ(Transform& transform, float endZDegrees, float duration);
std::shared_ptr<Tween> DOAnchorPos(RectTransform& rect, Vector2 end, float duration);
/// Anchored x only; y stays as it is at each step.
std::shared_ptr<Tween> DOAnchorPosX(RectTransform& rect, float endX, float duration);
std::shared_ptr<Tween> DOSizeDelta(RectTransform& rect, Vector2 end, float duration);
/// The whole colour of the graphic.
std::shared_ptr<Tween> DOColor(Graphic& graphic, Color end, float duration);
/// Only the alpha of the graphic's colour; red, green and blue stay as they are at each step.
std::shared_ptr<Tween> DOFade(Graphic& graphic, float endAlpha, float duration);
std::shared_ptr<Tween> DOFade(CanvasGroup& group, float endAlpha, float duration);

}  // namespace engine
