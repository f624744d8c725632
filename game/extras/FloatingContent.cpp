/*
 * Runs a bubble's life as a chain: Init starts the timer, the timer leads into Collapse, and
 * Collapse shrinks and destroys the object. OnDestroy then tells the owner. DestroySelf swaps the
 * timer for the same collapse.
 */
#include "game/extras/FloatingContent.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

void FloatingContent::Awake() {
    rectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

void FloatingContent::OnDestroy() {
    if (OnContentDestroy) OnContentDestroy(*this);
}

void FloatingContent::Init(float lifeTime) {
    timeToDestroy = lifeTime;
    SelfDestroyRoutine = StartRoutine(LifeTimer());
}

void FloatingContent::DestroySelf() {
    // Collapse sets this flag; without the test a second call would stop the running collapse and
    // start it over.
    if (isDestroying) return;
    StopRoutine(SelfDestroyRoutine);
    SelfDestroyRoutine = StartRoutine(Collapse());
}

void FloatingContent::AnimateContainer(float xOffset) {
    if (!Container) return;
    engine::Vector2 at = Container->anchoredPosition();
    at.x += xOffset;
    Container->SetAnchoredPosition(at);
    auto slide = engine::Tweens::CreateSequence();
    // The zero-length step sets the start of the slide. From x 0 with an offset of 10, the
    // container is put at 10, jumps to 20, then slides to 0 in 0.3 s.
    slide->Append(engine::DOAnchorPosX(*Container, at.x + xOffset, 0.0f));
    slide->Append(engine::DOAnchorPosX(*Container, 0.0f, kSlideSeconds));
}

void FloatingContent::SetContent(const std::string& text) {
    if (TextContent) TextContent->SetText(text);
}

engine::Routine FloatingContent::LifeTimer() {
    co_await engine::WaitForSeconds(timeToDestroy);
    // Awaited inside the timer, so one handle covers both phases. A lifetime of 2 s gives about
    // 2.5 s in all.
    co_await Collapse();
}

engine::Routine FloatingContent::Collapse() {
    isDestroying = true;
    co_await engine::NextFrame();
    if (rectTransform) {
        const engine::Vector2 size = rectTransform->sizeDelta();
        // Only the height shrinks; the width is kept.
        collapseTween_ = engine::DOSizeDelta(*rectTransform, {size.x, 0.0f}, kCollapseSeconds)
                             ->SetEase(engine::Ease::OutQuart);
        co_await engine::WaitUntil([this] { return !collapseTween_->IsActive(); });
    }
    if (gameObject().activeInHierarchy()) engine::Destroy(&gameObject());
}
