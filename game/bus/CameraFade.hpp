// The one full-screen fade overlay of a scene, whose opacity is faded between transparent and opaque.
#pragma once

#include <functional>

#include "engine/core/Behaviour.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"

/// The scene's fade overlay: a plain opaque black picture laid over everything whose tint alpha
/// is faded. There is at most one instance in use, reached through Instance(); it and its overlay
/// go with their scene and the next use makes a new one.
class CameraFade : public engine::Behaviour {
public:
    struct Defaults {
        /// Depth coordinate of the overlay.
        static constexpr int cameraFadeDepth = 999999;
    };

    /// The instance in use: an existing CameraFade of the loaded scenes, else a new object named
    /// "CameraFade" in the active scene carrying one.
    static CameraFade* Instance();

    /// The overlay, or null when none exists.
    static engine::GameObject* CameraFadeObj();
    /// Creates the overlay (layer 1, at (0.5, 0.5, cameraFadeDepth), tint (0.5, 0.5, 0.5, 0)) and
    /// returns it; returns null and changes nothing when an overlay already exists.
    static engine::GameObject* CameraFadeAdd();
    /// Destroys the overlay if there is one; a running fade is not stopped.
    static void CameraFadeDestroy();
    /// Fades the overlay's tint alpha from its current value to `amount` over `time` seconds, on
    /// real time when `ignoreTimeScale`, else on game time. onStart runs at once; the fade started
    /// before, if still running, is stopped without its onComplete. onUpdate gets the alpha after
    /// every step. Without an overlay it logs an error and does nothing else.
    static void CameraFadeTo(float amount, float time, std::function<void()> onStart = {},
                             std::function<void()> onComplete = {}, std::function<void(float)> onUpdate = {},
                             bool ignoreTimeScale = false);

    /// The overlay's tint; only its alpha changes after the overlay is made.
    const engine::Color& OverlayTint() const { return tint_; }
    /// A fade is running.
    bool IsFading() const { return fading_; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Fade();
    void StopFade();

    engine::Ref<engine::GameObject> cameraFadeObj_;
    engine::Color tint_{0.5f, 0.5f, 0.5f, 0.0f};
    engine::RoutineHandle tweening_;
    bool fading_ = false;
    float fadeFrom_ = 0.0f;
    float fadeTo_ = 0.0f;
    float fadeTime_ = 0.0f;
    bool fadeIgnoreTimeScale_ = false;
    std::function<void()> fadeOnComplete_;
    std::function<void(float)> fadeOnUpdate_;
};
