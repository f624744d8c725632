// One segment of the route's polyline: an image stretched from a pivot to the next point.
#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

/// The segment's own rect is the pivot at the source point; its child image is as wide as the
/// segment is long and as high as the line is thick, turned towards the destination.
class LineFromImage : public engine::Behaviour {
public:
    engine::Ref<engine::Image> image;

    void Awake() override;

    engine::Color Color() const;
    void SetColor(engine::Color color);
    float Size() const;
    void SetSize(float size);
    float Width() const;
    void SetWidth(float width);
    engine::Vector2 ImageLocalPosition() const;
    void SetImageLocalPosition(engine::Vector2 position);
    engine::Vector2 PivotLocalPosition() const;
    void SetPivotLocalPosition(engine::Vector2 position);
    float ZRotation() const;
    void SetZRotation(float degrees);

    void Draw(const engine::Vector3& source, const engine::Vector3& destination);

private:
    engine::RectTransform* ImageRect() const;
    engine::Ref<engine::RectTransform> _imageRectTransform;
    engine::Ref<engine::RectTransform> _pivotRectTransform;
};
