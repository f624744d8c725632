/*
 * Plays the peek button's open, hold and close as one routine that waits on the size tween between
 * steps. Start and OnEnable both go through Init, which looks up only references still empty, so
 * ones already set are kept and either may run first. A new message sets the text, stops the
 * running routine and starts another.
 */
#include "game/extras/ChatButton.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

void ChatButton::Init() {
    if (!buttonRect) buttonRect = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
    if (!button) button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
}

void ChatButton::Start() {
    Init();
    if (!button) return;
    button->onClick.AddListener([self = engine::Ref<ChatButton>(this)] {
        if (self) self->historyOnClick.Invoke();
    });
}

void ChatButton::OnEnable() {
    Init();
    // Set without a tween, so the button does not reappear at a width left from an interrupted
    // opening.
    if (buttonRect && CloseSize) buttonRect->SetSizeDelta(CloseSize->sizeDelta());
}

void ChatButton::ShowText(const std::string& text) {
    if (!gameObject().activeInHierarchy()) return;
    if (ChatPeekText) ChatPeekText->SetText(text);
    StopRoutine(ShowTextRoutine);
    ShowTextRoutine = StartRoutine(IEShowText());
}

void ChatButton::SizeTo(const engine::RectTransform& size, float duration, engine::Ease ease) {
    // The tween of an interrupted opening would go on pulling the size against the new one.
    if (sizeTween_) sizeTween_->Kill();
    sizeTween_ = buttonRect ? engine::DOSizeDelta(*buttonRect, size.sizeDelta(), duration)->SetEase(ease) : nullptr;
}

engine::Routine ChatButton::IEShowText() {
    if (!OpenSize || !CloseSize) co_return;
    SizeTo(*OpenSize, OpenDuration, OpenEase);
    // SizeTo leaves the tween null without a `buttonRect`, which ends this wait at once.
    co_await engine::WaitUntil([this] { return !sizeTween_ || !sizeTween_->IsActive(); });
    co_await engine::WaitForSeconds(OpenIdleDuration);
    // Tested again because the template may have gone during the waits. With the default times a
    // full run takes 0.3 + 1.0 + 0.3 = 1.6 s.
    if (!CloseSize) co_return;
    SizeTo(*CloseSize, CloseDuration, CloseEase);
    co_await engine::WaitUntil([this] { return !sizeTween_ || !sizeTween_->IsActive(); });
}
