#include "game/bus/CameraFade.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Mathf.hpp"

namespace {
// Valid exactly while that component lives: set when it wakes, cleared when it is destroyed.
CameraFade* mInstance = nullptr;
}  // namespace

CameraFade* CameraFade::Instance() {
    if (mInstance == nullptr) {
        mInstance = engine::FindObjectOfType<CameraFade>();
    }
    if (mInstance == nullptr) {
        engine::GameObject* object = engine::GameObject::Create("CameraFade");
        object->AddComponent<CameraFade>();
    }
    return mInstance;
}

void CameraFade::Awake() {
    if (mInstance == nullptr) {
        mInstance = this;
    }
}

void CameraFade::OnDestroy() {
    StopFade();
    if (cameraFadeObj_) {
        engine::Destroy(cameraFadeObj_.get());
    }
    if (mInstance == this) {
        mInstance = nullptr;
    }
}

engine::GameObject* CameraFade::CameraFadeObj() { return Instance()->cameraFadeObj_.get(); }

engine::GameObject* CameraFade::CameraFadeAdd() {
    CameraFade* fade = Instance();
    if (fade->cameraFadeObj_) {
        return nullptr;
    }
    engine::GameObject* overlay = engine::GameObject::Create("CameraFadeOverlay");
    overlay->SetLayer(1);
    overlay->transform().SetPosition(
        engine::Vector3(0.5f, 0.5f, static_cast<float>(Defaults::cameraFadeDepth)));
    fade->cameraFadeObj_ = engine::Ref<engine::GameObject>(overlay);
    fade->tint_ = engine::Color(0.5f, 0.5f, 0.5f, 0.0f);
    return overlay;
}

void CameraFade::CameraFadeDestroy() {
    CameraFade* fade = Instance();
    if (fade->cameraFadeObj_) {
        engine::Destroy(fade->cameraFadeObj_.get());
        fade->cameraFadeObj_ = {};
    }
}

void CameraFade::CameraFadeTo(float amount, float time, std::function<void()> onStart,
                              std::function<void()> onComplete, std::function<void(float)> onUpdate,
                              bool ignoreTimeScale) {
    engine::Log::Info("CameraFadeTo");
    CameraFade* fade = Instance();
    if (!fade->cameraFadeObj_) {
        engine::Log::Error(
            "Error: You must first add a camera fade object with CameraFadeAdd() before atttempting to use "
            "camera fading.");
        return;
    }
    if (onStart) {
        onStart();
    }
    fade->StopFade();
    fade->fadeFrom_ = fade->tint_.a;
    fade->fadeTo_ = amount;
    fade->fadeTime_ = time;
    fade->fadeIgnoreTimeScale_ = ignoreTimeScale;
    fade->fadeOnComplete_ = std::move(onComplete);
    fade->fadeOnUpdate_ = std::move(onUpdate);
    fade->fading_ = true;
    fade->tweening_ = fade->StartRoutine(fade->Fade());
}

void CameraFade::StopFade() {
    if (fading_) {
        StopRoutine(tweening_);
        fading_ = false;
    }
    fadeOnComplete_ = {};
    fadeOnUpdate_ = {};
}

engine::Routine CameraFade::Fade() {
    // Linear in time; the fade steps once a frame, after the frame's clock has advanced.
    float elapsed = 0.0f;
    float progress = 0.0f;
    while (progress < 1.0f) {
        co_await engine::NextFrame();
        elapsed += fadeIgnoreTimeScale_ ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        progress = fadeTime_ <= 0.0f ? 1.0f : std::min(1.0f, elapsed / fadeTime_);
        tint_.a = fadeFrom_ + (fadeTo_ - fadeFrom_) * progress;
        if (fadeOnUpdate_) {
            fadeOnUpdate_(tint_.a);
        }
    }
    fading_ = false;
    // Moved out first: the callback may start the next fade, which replaces these members.
    auto onComplete = std::move(fadeOnComplete_);
    fadeOnUpdate_ = {};
    if (onComplete) {
        onComplete();
    }
}
