// A scroll view: where its content is scrolled to, as normalised positions.
#pragma once

#include "engine/core/Ref.hpp"
#include "engine/math/Vector.hpp"
#include "engine/ui/ActionEvent.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

/// Positions run 0..1 per axis: vertical 1 is the top, 0 the bottom; horizontal 0 is the left edge.
/// onValueChanged runs when the position really changes.
class ScrollRect : public Behaviour {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ActionEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const { return position_; }
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return position_.x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return position_.y; }
    void SetVerticalNormalizedPosition(float y);

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::zero(); }

private:
    Vector2 position_{0.0f, 1.0f};
    Vector2 velocity_;
};

}  // namespace engine
