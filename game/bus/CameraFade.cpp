/*
 * Keeps a single overlay image and a single alpha tween behind static calls. The calls find the
 * component through mInstance: adding and fading create it when it is absent, while reading and
 * destroying the overlay do not. An overlay has to be added before a fade can start, and a new
 * fade replaces the one still running.
 */
#include "game/bus/CameraFade.hpp"

#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"

namespace {
// Valid exactly while that component lives: set when it wakes, cleared when it is destroyed.
CameraFade* mInstance = nullptr;

constexpr int kOverlayLayer = 1;
// The tint multiplies the texture: a plain overlay carries the fade's colour (opaque black) in it,
// a textured one is tinted white so that its texture keeps its own colour.
const engine::Color kPlainOverlayTint{0.0f, 0.0f, 0.0f, 0.0f};
const engine::Color kTexturedOverlayTint{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace

CameraFade* CameraFade::Existing() {
    // A component can exist without having woken yet, so an empty cache falls back to a search,
    // whose result is cached as well.
    if (mInstance == nullptr) {
        mInstance = engine::FindObjectOfType<CameraFade>();
    }
    return mInstance;
}

CameraFade* CameraFade::Instance() {
    if (Existing() == nullptr) {
        engine::GameObject* object = engine::GameObject::Create("CameraFade");
        // The result is not kept: the return below relies on Awake having stored the new component
        // in mInstance by the time AddComponent returns.
        object->AddComponent<CameraFade>();
    }
    return mInstance;
}

void CameraFade::Awake() {
    // The first component to register stays in use; a second one does not take its place.
    if (mInstance == nullptr) {
        mInstance = this;
    }
}

void CameraFade::OnDestroy() {
    // The tween goes first, so that it does not step an overlay that is being destroyed.
    StopFade();
    if (cameraFadeObj) {
        engine::Destroy(cameraFadeObj.get());
    }
    // Destroying a duplicate must not clear the pointer to the one in use.
    if (mInstance == this) {
        mInstance = nullptr;
    }
}

engine::Color CameraFade::OverlayTint() const { return overlayImage_ ? overlayImage_->color() : lastTint_; }

engine::GameObject* CameraFade::CameraFadeObj() {
    CameraFade* fade = Existing();
    return fade != nullptr ? fade->cameraFadeObj.get() : nullptr;
}

engine::GameObject* CameraFade::CameraFadeAdd(std::shared_ptr<engine::Texture> texture) {
    CameraFade* fade = Instance();
    if (fade->cameraFadeObj) {
        return nullptr;
    }
    engine::GameObject* overlay = engine::GameObject::Create("CameraFadeOverlay");
    overlay->SetLayer(kOverlayLayer);
    overlay->transform().SetPosition(engine::Vector3(0.5f, 0.5f, static_cast<float>(Defaults::cameraFadeDepth)));
    auto* image = overlay->AddComponent<engine::RawImage>();
    // Chosen before the move below, which leaves `texture` null.
    const engine::Color tint = texture ? kTexturedOverlayTint : kPlainOverlayTint;
    image->texture = std::move(texture);
    image->SetColor(tint);
    fade->cameraFadeObj = overlay;
    fade->overlayImage_ = image;
    fade->lastTint_ = tint;
    return overlay;
}

void CameraFade::CameraFadeDestroy() {
    CameraFade* fade = Existing();
    if (fade != nullptr && fade->cameraFadeObj) {
        // Read while the widget is still referenced, because OverlayTint() falls back to lastTint_
        // afterwards. An overlay destroyed at alpha 0.4 goes on reporting 0.4.
        fade->lastTint_ = fade->OverlayTint();
        engine::Destroy(fade->cameraFadeObj.get());
        fade->cameraFadeObj = nullptr;
        fade->overlayImage_ = nullptr;
    }
}

void CameraFade::CameraFadeTo(float amount, float time, std::function<void()> onStart,
                              std::function<void()> onComplete, std::function<void(float)> onUpdate,
                              bool ignoreTimeScale) {
    engine::Log::Info("CameraFadeTo");
    CameraFade* fade = Instance();
    if (!fade->cameraFadeObj || !fade->overlayImage_) {
        engine::Log::Error(
            "Error: You must first add a camera fade object with CameraFadeAdd() before atttempting to use "
            "camera fading.");
        return;
    }
    if (onStart) {
        onStart();
    }
    // Two live tweens would both write the same alpha, so the old one ends before the new one is
    // made.
    if (fade->tweening && fade->tweening->IsActive()) {
        fade->tweening->Kill(false);
    }
    engine::RawImage& image = *fade->overlayImage_;
    auto tween = engine::DOFade(image, amount, time)->SetUpdate(ignoreTimeScale);
    if (onUpdate) {
        // The callback holds a Ref and tests it, since CameraFadeDestroy can remove the overlay
        // while the tween is still running.
        tween->OnUpdate([overlay = engine::Ref<engine::RawImage>(&image), onUpdate = std::move(onUpdate)] {
            if (overlay) {
                onUpdate(overlay->color().a);
            }
        });
    }
    if (onComplete) {
        tween->OnComplete(std::move(onComplete));
    }
    fade->tweening = std::move(tween);
}

void CameraFade::StopFade() {
    if (tweening && tweening->IsActive()) {
        // Detached before the kill, so that the caller's callback is not run during teardown.
        tweening->OnUpdate(nullptr);
        tweening->Kill(false);
    }
    tweening = nullptr;
}
