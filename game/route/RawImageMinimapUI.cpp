/*
 * Puts the minimap camera's texture in a raw image and slides the panel between its rest position
 * and that position mirrored at height zero. Both slides share one tween handle, and each kills
 * the earlier tween before it starts its own, so a reversal begins wherever the panel then stands.
 * The hidden flag and the show button change when a slide starts, not when it ends.
 */
#include "game/route/RawImageMinimapUI.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/tween/Easing.hpp"
#include "game/core/GameController.hpp"
#include "game/minimap/MinimapCamera.hpp"
#include "game/minimap/MinimapController.hpp"
#include "game/route/RouteSceneController.hpp"
#include "engine/tween/TweenShortcuts.hpp"

engine::Transform& RawImageMinimapUI::Parent() { return minimapParent ? *minimapParent : transform(); }

engine::RawImage* RawImageMinimapUI::MapImage() const {
    return _MapImage ? _MapImage.get() : const_cast<RawImageMinimapUI*>(this)->GetComponent<engine::RawImage>();
}

void RawImageMinimapUI::Start() {
    minimapStartPos = Parent().position();
    // The picture is what the route's minimap camera renders.
    GameController* gc = GameController::Instance();
    // Each link of this chain may be null; the image then keeps whatever texture it has.
    RouteSceneController* route = gc != nullptr ? gc->sceneController.get() : nullptr;
    MinimapController* minimap = route != nullptr ? route->minimapController.get() : nullptr;
    MinimapCamera* camera = minimap != nullptr ? minimap->minimapCamera.get() : nullptr;
    const auto* lens = camera != nullptr ? camera->GetComponent<engine::Camera>() : nullptr;
    engine::RawImage* image = MapImage();
    // A texture already assigned to the image wins over the camera's.
    if (image != nullptr && lens != nullptr && !image->texture) image->texture = lens->targetTexture;
}

void RawImageMinimapUI::SetShowButton(bool on) {
    if (_ButtonShowImage) _ButtonShowImage->gameObject().SetActive(on);
}

void RawImageMinimapUI::HideMinimap() {
    engine::Transform& parent = Parent();
    // Home is where the panel rests while shown; mid-slide it is only on its way there or away.
    const bool sliding = slide_ != nullptr && slide_->IsActive() && !slide_->IsComplete();
    if (!isHidden && !sliding) minimapStartPos = parent.position();
    // A rest height of 300 gives a target height of -300; x and z stay as they are.
    const engine::Vector3 away{minimapStartPos.x, -minimapStartPos.y, minimapStartPos.z};
    if (slide_) slide_->Kill();
    slide_ = engine::DOMove(parent, away, kSlideSeconds)->SetEase(engine::Ease::InQuart);
    SetShowButton(true);
    isHidden = true;
}

void RawImageMinimapUI::ShowMinimap() {
    if (slide_) slide_->Kill();
    slide_ = engine::DOMove(Parent(), minimapStartPos, kSlideSeconds)->SetEase(engine::Ease::OutQuart);
    SetShowButton(false);
    isHidden = false;
}

void RawImageMinimapUI::SetOpacity(float opacity) {
    if (engine::RawImage* image = MapImage()) image->SetAlpha(opacity);
    if (_ButtonShowImage) _ButtonShowImage->SetAlpha(opacity);
}

void RawImageMinimapUI::EnableSelf(bool on) {
    Parent().gameObject().SetActive(on);
    // While the panel is not hidden the button is left alone, so switching the panel on does not
    // bring up a show button with nothing to show.
    if (isHidden) SetShowButton(on);
}

bool RawImageMinimapUI::IsShown() const {
    const engine::Transform& parent = minimapParent ? *minimapParent : transform();
    return parent.gameObject().activeSelf();
}

float RawImageMinimapUI::Opacity() const {
    const engine::RawImage* image = MapImage();
    // Without a picture the opacity reads as 0.
    return image != nullptr ? image->color().a : 0.0f;
}
