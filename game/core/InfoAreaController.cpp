/*
 * Slides one notification panel between two marks as show and hide messages arrive. There is no
 * queue: a new message replaces the text, the button's action and the running move of the one
 * before. Messages are heard from Start until OnDestroy, so one raised earlier is missed.
 */
#include "game/core/InfoAreaController.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/core/EventManager.hpp"

namespace {
constexpr float kMoveSeconds = 0.3f;
constexpr const char* kDefaultActionText = "OK";
}  // namespace

void InfoAreaController::Start() {
    EventManager::AddListener<UIEvent::ShowNotification>(this, &InfoAreaController::OnShowNotification);
    EventManager::AddListener<UIEvent::HideNotification>(this, &InfoAreaController::OnHideNotification);
}

void InfoAreaController::OnDestroy() {
    EventManager::RemoveListener<UIEvent::ShowNotification>(this, &InfoAreaController::OnShowNotification);
    EventManager::RemoveListener<UIEvent::HideNotification>(this, &InfoAreaController::OnHideNotification);
    // Stops a move that would otherwise keep running on the panel after this controller is gone.
    if (tween) {
        tween->Kill(false);
    }
}

void InfoAreaController::OnShowNotification(const UIEvent::ShowNotification& message) {
    if (InfoText) {
        InfoText->SetText(message.InfoText);
    }
    MoveTo(endPos, true);
    shown_ = true;
    SetupActionButton(message);
}

void InfoAreaController::OnHideNotification(const UIEvent::HideNotification&) {
    MoveTo(startPos, false);
    shown_ = false;
}

void InfoAreaController::SetupActionButton(const UIEvent::ShowNotification& message) {
    if (!actionButton) {
        return;
    }
    // Without this, a click would also run the actions of earlier notifications.
    actionButton->onClick.RemoveAllListeners();
    if (!message.OnAction) {
        actionButton->gameObject().SetActive(false);
        return;
    }
    // The argument `true` includes inactive objects: an earlier message without an action may have
    // switched the button off.
    if (auto* label = actionButton->gameObject().GetComponentInChildren<engine::Text>(true)) {
        label->SetText(message.ActionText.empty() ? kDefaultActionText : message.ActionText);
    }
    actionButton->gameObject().SetActive(true);
    actionButton->onClick.AddListener(message.OnAction);
}

void InfoAreaController::MoveTo(const engine::Ref<engine::RectTransform>& mark, bool easeOut) {
    if (tween) {
        tween->Kill(false);
        tween = nullptr;
    }
    if (!targetRect || !mark) {
        return;
    }
    // Unscaled time lets the panel move while the game is paused. The duration does not depend on
    // the distance, so a panel turned back halfway still takes 0.3 s.
    tween = engine::DOMove(targetRect->transform(), mark->position(), kMoveSeconds)
                ->SetEase(easeOut ? engine::Ease::OutQuart : engine::Ease::InQuart)
                ->SetUpdate(true);
}
