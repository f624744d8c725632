// The notification panel: slides in with a message and an optional action button, and out again.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/UIEvent.hpp"

/// Handles UIEvent::ShowNotification (panel moves to endPos, message and action button set) and
/// UIEvent::HideNotification (panel moves to startPos). Both moves take 0.3 s of real time and
/// start from wherever the panel stands. A click on the action button runs the notification's
/// action; the panel stays until its sender hides it.
class InfoAreaController : public engine::Behaviour {
public:
    /// The notification panel.
    engine::Ref<engine::RectTransform> targetRect;
    /// Rectangles marking the panel's hidden and shown positions.
    engine::Ref<engine::RectTransform> startPos;
    engine::Ref<engine::RectTransform> endPos;
    /// A button with a child text.
    engine::Ref<engine::Button> actionButton;
    engine::Ref<engine::Text> InfoText;
    /// The panel's running move, if any.
    std::shared_ptr<engine::Tween> tween;

    /// The last request was a show (the panel is at or moving to its shown position).
    bool IsShown() const { return shown_; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnShowNotification(const UIEvent::ShowNotification& message);
    void OnHideNotification(const UIEvent::HideNotification& message);
    void SetupActionButton(const UIEvent::ShowNotification& message);
    void MoveTo(const engine::Ref<engine::RectTransform>& mark, bool easeOut);

    bool shown_ = false;
};
