/*
 * Draws a straight line between two points by stretching and turning an image. The pivot, this
 * component's own transform, sits on the source and carries the rotation, while the image gets the
 * length and is pushed out along the pivot's x axis. This needs the image to be a child of the
 * pivot, since Draw never turns the image itself.
 */
#include "game/world/LineFromImage.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

void LineFromImage::Awake() {
    _pivotRectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    if (image) {
        _imageRectTransform = engine::Ref<engine::RectTransform>(image->GetComponent<engine::RectTransform>());
    }
}

// Falls back to a lookup while nothing is cached, so the size methods also work before Awake or
// with an image assigned after it. Null without an image, which the callers test.
engine::RectTransform* LineFromImage::ImageRect() const {
    if (_imageRectTransform) {
        return _imageRectTransform.get();
    }
    return image ? image->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Color LineFromImage::Color() const { return image ? image->color() : engine::Color::white(); }

void LineFromImage::SetColor(engine::Color color) {
    if (image) {
        image->SetColor(color);
    }
}

float LineFromImage::Size() const { return ImageRect() != nullptr ? ImageRect()->sizeDelta().y : 0.0f; }

// Size is the line's thickness, the y of the size delta, and Width its length, the x; each setter
// keeps the other axis.
void LineFromImage::SetSize(float size) {
    if (auto* rect = ImageRect()) {
        rect->SetSizeDelta({rect->sizeDelta().x, size});
    }
}

float LineFromImage::Width() const { return ImageRect() != nullptr ? ImageRect()->sizeDelta().x : 0.0f; }

void LineFromImage::SetWidth(float width) {
    if (auto* rect = ImageRect()) {
        rect->SetSizeDelta({width, rect->sizeDelta().y});
    }
}

engine::Vector2 LineFromImage::ImageLocalPosition() const {
    if (!image) {
        return {};
    }
    const engine::Vector3 local = image->transform().localPosition();
    return {local.x, local.y};
}

void LineFromImage::SetImageLocalPosition(engine::Vector2 position) {
    if (image) {
        image->transform().SetLocalPosition({position.x, position.y, 0.0f});
    }
}

engine::Vector2 LineFromImage::PivotLocalPosition() const {
    const engine::Vector3 local = transform().localPosition();
    return {local.x, local.y};
}

void LineFromImage::SetPivotLocalPosition(engine::Vector2 position) {
    transform().SetLocalPosition({position.x, position.y, 0.0f});
}

float LineFromImage::ZRotation() const { return transform().localEulerAngles().z; }

void LineFromImage::SetZRotation(float degrees) { transform().SetLocalEulerAngles({0.0f, 0.0f, degrees}); }

void LineFromImage::Draw(const engine::Vector3& source, const engine::Vector3& destination) {
    SetPivotLocalPosition({source.x, source.y});
    SetWidth(0.0f);
    // The shift below is added to the current position, so without this reset every redraw would
    // push the image farther out.
    SetImageLocalPosition({0.0f, 0.0f});
    const float dx = destination.x - source.x;
    const float dy = destination.y - source.y;
    SetWidth(std::sqrt(dx * dx + dy * dy));
    engine::Vector2 at = ImageLocalPosition();
    // Half the length moves a centred image so that it begins at the pivot. From (10, 20) to (40,
    // 60) the width is 50, the image's x 25 and the rotation about 53.13 degrees.
    at.x += Width() / 2.0f;
    SetImageLocalPosition(at);
    // atan2 takes the signs of both differences, so lines to the left and vertical ones need no
    // special case.
    SetZRotation(std::atan2(dy, dx) * 180.0f / 3.1415927f);
}
