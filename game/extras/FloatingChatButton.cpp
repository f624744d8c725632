/*
 * Keeps a draggable button, its reply field and a short queue of message bubbles working together.
 * Dragging moves the button and picks the side for the bubbles from the pointer's x. ShowText
 * starts a routine that makes room in the queue, clones the template and starts the new bubble's
 * life. Each bubble reports its destruction through a callback, which takes it out of the queue.
 */
#include "game/extras/FloatingChatButton.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/ObjectTemplate.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/extras/FloatingContent.hpp"

void FloatingChatButton::OnEnable() { Init(); }

void FloatingChatButton::Start() {
    Init();
    const engine::Ref<FloatingChatButton> self(this);
    if (historyButton) historyButton->onClick.AddListener([self] {
        if (self) self->historyOnClick.Invoke();
    });
    if (quickReplyButton) quickReplyButton->onClick.AddListener([self] {
        if (self && self->quickReplyField) self->quickReplyField->ActivateInputField();
    });
    if (quickReplyField) quickReplyField->onEndEdit.AddListener([self](std::string reply) {
        if (!self) return;
        if (self->quickReplyOnEndEdit) self->quickReplyOnEndEdit(reply);
        // Cleared after the reply is handed over, and without notifying, so emptying the field is
        // not reported as another change.
        if (self->quickReplyField) self->quickReplyField->SetTextWithoutNotify("");
    });
}

// Runs from both OnEnable and Start, so it must stand being repeated. It reuses the last pointer x
// to place the container, and it drops bubbles left from before.
void FloatingChatButton::Init() {
    if (floatingContentTemplate) floatingContentTemplate->SetActive(false);
    RepositionNotification(lastXPos);
    if (notificationContainer) initSize = notificationContainer->sizeDelta();
    DestroyPreviousHistory();
}

void FloatingChatButton::DestroyPreviousHistory() {
    for (const auto& bubble : shownContent) {
        if (bubble) engine::Destroy(&bubble->gameObject());
    }
    shownContent.clear();
}

void FloatingChatButton::RepositionNotification(float x) {
    lastXPos = x;
    const engine::Camera* camera = engine::Camera::main();
    const float width = static_cast<float>(camera != nullptr ? camera->pixelWidth() : engine::Screen::width());
    // At the very middle the button counts as on the right half.
    isOnLeft = x < width / 2.0f;
    // The anchors are crossed on purpose: a button on the left half shows its bubbles on its
    // right. With a width of 1080, x 539 takes `rightPosRect` and x 540 takes `leftPosRect`.
    const engine::Ref<engine::RectTransform>& anchor = isOnLeft ? rightPosRect : leftPosRect;
    if (notificationContainer && anchor) notificationContainer->SetAnchoredPosition(anchor->anchoredPosition());
}

void FloatingChatButton::FollowPointer(engine::Vector2 pointer) {
    transform().SetPosition({pointer.x, pointer.y, 0.0f});
    RepositionNotification(pointer.x);
}

void FloatingChatButton::ShowText(const std::string& text) {
    if (!gameObject().activeInHierarchy()) return;
    StopRoutine(ShowTextRoutine);
    ShowTextRoutine = StartRoutine(IEShowText(text));
}

void FloatingChatButton::OnContentDestroy(FloatingContent& bubble) {
    std::erase_if(shownContent, [&bubble](const engine::Ref<FloatingContent>& shown) {
        // Also sweeps out references that have become empty. A bubble already taken off the queue
        // is simply not found.
        return !shown || shown.get() == &bubble;
    });
}

// The text is taken by value because the routine can outlive the string passed to ShowText.
engine::Routine FloatingChatButton::IEShowText(std::string text) {
    if (!floatingContentTemplate || !notificationContainer) co_return;
    if (static_cast<int>(shownContent.size()) >= kMaxBubbles) {
        if (shownContent.front()) shownContent.front()->DestroySelf();
        // Removed now rather than when the collapse ends, so the queue holds at most three entries
        // while the old bubble is still shrinking on screen.
        shownContent.erase(shownContent.begin());
    }
    engine::GameObject* object = engine::Instantiate(*floatingContentTemplate, &notificationContainer->transform());
    // Init keeps the template switched off, so the copy has to be switched on before its own
    // routines are started.
    object->SetActive(true);
    auto* bubble = object->GetComponent<FloatingContent>();
    if (bubble != nullptr) {
        bubble->OnContentDestroy = [self = engine::Ref<FloatingChatButton>(this)](FloatingContent& gone) {
            if (self) self->OnContentDestroy(gone);
        };
        // The sign sets the direction of the slide: -10 on the left half brings the bubble in
        // moving right, +10 on the right half moving left.
        bubble->AnimateContainer(isOnLeft ? -kSlideOffset : kSlideOffset);
        shownContent.emplace_back(bubble);
        bubble->SetContent(text);
        bubble->Init(kBubbleLifeTime);
    }
    co_await engine::NextFrame();
}

void FloatingChatButton::Update() {
    if (testShowText) {
        testShowText = false;
        ShowText("<b>SenderName</b> This is a message " + std::to_string(debugCounter));
        ++debugCounter;
    }
    // Nudging the container's size and back makes its layout refresh for the bubbles added meanwhile.
    if (notificationContainer) {
        notificationContainer->SetSizeDelta({initSize.x - 0.1f, initSize.y});
        // Restores the exact stored size, so the nudges do not add up over the frames.
        notificationContainer->SetSizeDelta(initSize);
    }
}
