// Rectangle layout of an interface object: anchors, pivot, size and anchored position.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/math/Geometry.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

/// Sits next to the object's Transform (one per interface object). The anchored position is not stored:
/// it is read from and written to the Transform's local position, relative to the anchor reference point
/// in the parent's rectangle, so moving the Transform (a tween, a world move) moves the anchored position
/// too. Without a parent RectTransform the parent rectangle is a point at the parent's origin and the
/// anchored position equals the local x and y.
///
/// Changing anchors or pivot keeps the anchored position. A parent's later resize is not propagated: the
/// children keep their local positions.
class RectTransform : public Behaviour {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value) { sizeDelta_ = value; }

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);

    /// Lower-left corner relative to the lower-left anchor, and upper-right relative to the upper-right one.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    /// The rectangle in local space (x and y relative to the pivot): the parent's size times the anchor
    /// span plus sizeDelta.
    Rect rect() const;

    /// World position of the pivot (the Transform's).
    Vector3 position() const;
    void SetPosition(Vector3 world);

private:
    /// Where the anchored position is measured from, in the parent's local space.
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
