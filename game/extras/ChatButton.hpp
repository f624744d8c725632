// The peek chat button: it widens briefly to show the latest message, then closes again.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/tween/Easing.hpp"
#include "game/extras/ChatActionButton.hpp"

namespace engine {
class Button;
class RectTransform;
class Text;
class Tween;
}  // namespace engine

/// Opens to `OpenSize` over `OpenDuration`, holds `OpenIdleDuration`, closes to `CloseSize` over
/// `CloseDuration`. A new message starts over from whatever size the button has.
class ChatButton : public ChatActionButton {
public:
    engine::Ref<engine::Text> ChatPeekText;
    engine::Ref<engine::RectTransform> OpenSize, CloseSize;
    float OpenDuration = 0.3f;
    engine::Ease OpenEase = engine::Easing::Default;
    float OpenIdleDuration = 1.0f;
    float CloseDuration = 0.3f;
    engine::Ease CloseEase = engine::Easing::Default;
    engine::Ref<engine::RectTransform> buttonRect;
    engine::Ref<engine::Button> button;
    engine::RoutineHandle ShowTextRoutine;

    void Start() override;
    void OnEnable() override;
    void ShowText(const std::string& text) override;

private:
    void Init();
    engine::Routine IEShowText();
    /// Tweens the button to the template's size; the tween is kept so that a restart can stop it.
    void SizeTo(const engine::RectTransform& size, float duration, engine::Ease ease);

    std::shared_ptr<engine::Tween> sizeTween_;
};
