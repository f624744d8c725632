/*
 * Converts between anchors, offsets and the Transform's local position, which is the only stored
 * position. AnchorReference finds the point to measure from in the parent's rectangle, and the
 * position and offset methods build on it. Sizes come from rect(), which asks the parent's rect()
 * in turn, up to a root canvas or an object without a parent RectTransform.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

namespace {

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

// Looks at the direct parent only: a plain Transform in between cuts the child off from rectangles
// further up.
const RectTransform* ParentRect(const Transform& transform) {
    const Transform* parent = transform.parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 value) {
    // Read before the anchor changes, because the reference point depends on it; writing it back
    // afterwards moves the Transform instead. SetAnchorMax and SetPivot need the same order.
    const Vector2 kept = anchoredPosition();
    anchorMin_ = value;
    SetAnchoredPosition(kept);
}

void RectTransform::SetAnchorMax(Vector2 value) {
    const Vector2 kept = anchoredPosition();
    anchorMax_ = value;
    SetAnchoredPosition(kept);
}

void RectTransform::SetPivot(Vector2 value) {
    const Vector2 kept = anchoredPosition();
    pivot_ = value;
    SetAnchoredPosition(kept);
}

Vector2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect(transform());
    if (!parent) return Vector2::zero();
    const Rect area = parent->rect();
    return {area.x + LerpUnclamped(anchorMin_.x, anchorMax_.x, pivot_.x) * area.width,
            area.y + LerpUnclamped(anchorMin_.y, anchorMax_.y, pivot_.y) * area.height};
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 local = transform().localPosition();
    const Vector2 reference = AnchorReference();
    return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    const Vector2 reference = AnchorReference();
    const Vector3 local = transform().localPosition();
    transform().SetLocalPosition({reference.x + value.x, reference.y + value.y, local.z});
}

Vector2 RectTransform::offsetMin() const {
    const Vector2 at = anchoredPosition();
    return {at.x - sizeDelta_.x * pivot_.x, at.y - sizeDelta_.y * pivot_.y};
}

// Moves the lower-left corner and leaves the upper-right in place. With size 100, pivot 0.5 and
// position 0, changing -50 to -30 gives shift 20, size 80 and position 10, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 current = offsetMin();
    const Vector2 shift{value.x - current.x, value.y - current.y};
    const Vector2 at = anchoredPosition();
    sizeDelta_ = {sizeDelta_.x - shift.x, sizeDelta_.y - shift.y};
    SetAnchoredPosition({at.x + shift.x * (1.0f - pivot_.x), at.y + shift.y * (1.0f - pivot_.y)});
}

Vector2 RectTransform::offsetMax() const {
    const Vector2 at = anchoredPosition();
    return {at.x + sizeDelta_.x * (1.0f - pivot_.x), at.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 current = offsetMax();
    const Vector2 shift{value.x - current.x, value.y - current.y};
    const Vector2 at = anchoredPosition();
    sizeDelta_ = {sizeDelta_.x + shift.x, sizeDelta_.y + shift.y};
    // Growth to the upper right moves the pivot by its own share: with pivot 0.5, a shift of 20
    // moves it 10, which keeps offsetMin unchanged.
    SetAnchoredPosition({at.x + shift.x * pivot_.x, at.y + shift.y * pivot_.y});
}

Rect RectTransform::rect() const {
    Vector2 parentSize;
    if (const RectTransform* parent = ParentRect(transform())) {
        const Rect area = parent->rect();
        parentSize = {area.width, area.height};
    } else if (const Canvas* canvas = GetComponent<Canvas>();
               canvas && canvas->renderMode != RenderMode::WorldSpace && canvas->isRootCanvas()) {
        // A screen-space root canvas covers the screen; its own size is not authored.
        const float scale = canvas->scaleFactor > 0.0f ? canvas->scaleFactor : 1.0f;
        // Divided by the scale to give canvas units: a screen 1920 wide at scale 2 is 960 wide
        // here.
        return {-pivot_.x * Screen::width() / scale, -pivot_.y * Screen::height() / scale,
                Screen::width() / scale, Screen::height() / scale};
    }
    // With equal anchors sizeDelta is the size itself; with anchors 0 and 1 it is added to the
    // parent's, so 200 and -20 give 180.
    const float width = parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    const float height = parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * width, -pivot_.y * height, width, height};
}

Vector3 RectTransform::position() const { return transform().position(); }

void RectTransform::SetPosition(Vector3 world) { transform().SetPosition(world); }

}  // namespace engine
