// The one full-screen fade overlay of a scene, whose opacity is faded between transparent and opaque.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/RawImage.hpp"

/// The scene's fade overlay: a raw-image widget laid over everything whose tint alpha is faded.
/// There is at most one instance in use, reached through Instance(); it and its overlay go with
/// their scene and the next use makes a new one.
class CameraFade : public engine::Behaviour {
public:
    struct Defaults {
        /// Depth coordinate of the overlay.
        static constexpr int cameraFadeDepth = 999999;
    };

    /// The instance in use: an existing CameraFade of the loaded scenes, else a new object named
    /// "CameraFade" in the active scene carrying one.
    static CameraFade* Instance();

    /// The overlay, or null when none exists. Only reads: no instance is made for it.
    static engine::GameObject* CameraFadeObj();
    /// Creates the overlay (layer 1, at (0.5, 0.5, cameraFadeDepth), fully transparent) and returns
    /// it; returns null and changes nothing when an overlay already exists. Faded to full opacity it
    /// covers the screen with exactly its colour: without a texture it is a plain rectangle tinted
    /// opaque black (the engine has no texture type to fill), with one the tint is white so that the
    /// texture shows unchanged.
    static engine::GameObject* CameraFadeAdd(std::shared_ptr<engine::Texture> texture = nullptr);
    /// Destroys the overlay if there is one; a running fade is not stopped. Without an instance
    /// there is no overlay, and none is made.
    static void CameraFadeDestroy();
    /// Fades the overlay's tint alpha from its current value to `amount` over `time` seconds, on
    /// real time when `ignoreTimeScale`, else on game time, with the tweening library's default ease.
    /// onStart runs at once; the fade started before, if still running, is stopped without its
    /// onComplete. onUpdate gets the alpha after every step. Without an overlay it logs an error and
    /// does nothing else.
    static void CameraFadeTo(float amount, float time, std::function<void()> onStart = {},
                             std::function<void()> onComplete = {}, std::function<void(float)> onUpdate = {},
                             bool ignoreTimeScale = false);

    /// The overlay's tint (only its alpha changes after the overlay is made); the last tint when
    /// the overlay is gone.
    engine::Color OverlayTint() const;
    /// The overlay widget, or null.
    engine::RawImage* OverlayImage() const { return overlayImage_.get(); }
    /// The fade started last is still running.
    bool IsFading() const { return tweening && tweening->IsActive(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void StopFade();
    /// The instance in use, or null when there is none; unlike Instance() it never makes one.
    static CameraFade* Existing();

    engine::Ref<engine::GameObject> cameraFadeObj;
    engine::Ref<engine::RawImage> overlayImage_;
    engine::Color lastTint_{0.0f, 0.0f, 0.0f, 0.0f};
    std::shared_ptr<engine::Tween> tweening;
};
