/*
 * Stores the clamped scroll position and notifies on change. The single-axis setters pass the
 * other axis unchanged, so a call beyond an edge already reached notifies nobody.
 */
#include "engine/ui/ScrollRect.hpp"

#include "engine/math/Mathf.hpp"

namespace engine {

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    const Vector2 next{Mathf::Clamp01(position.x), Mathf::Clamp01(position.y)};
    if (next.x == position_.x && next.y == position_.y) return;
    position_ = next;
    onValueChanged.Invoke(position_);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, position_.y}); }

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }

}  // namespace engine
