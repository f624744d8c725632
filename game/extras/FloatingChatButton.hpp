// The floating chat button: dragged around the screen, with up to three message bubbles beside it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/math/Vector.hpp"
#include "engine/tween/Easing.hpp"
#include "game/extras/ChatActionButton.hpp"

namespace engine {
class Button;
class GameObject;
class InputField;
class RectTransform;
}  // namespace engine

class FloatingContent;

/// The bubbles sit on the side of the button that faces the middle of the screen and slide in from
/// there. A fourth message starts the collapse of the oldest bubble.
class FloatingChatButton : public ChatActionButton {
public:
    static constexpr int kMaxBubbles = 3;
    static constexpr float kBubbleLifeTime = 2.0f;
    static constexpr float kSlideOffset = 10.0f;

    engine::Ref<engine::GameObject> floatingContentTemplate;
    engine::Ref<engine::RectTransform> notificationContainer;
    engine::Ref<engine::RectTransform> leftPosRect, rightPosRect;
    engine::Ref<engine::Button> historyButton, quickReplyButton;
    engine::Ref<engine::InputField> quickReplyField;
    /// Bubbles on screen, oldest first.
    std::vector<engine::Ref<FloatingContent>> shownContent;
    /// Declared with the peek button's; the bubbles do not use them.
    float OpenDuration = 0.3f;
    engine::Ease OpenEase = engine::Easing::Default;
    float OpenIdleDuration = 1.0f;
    float CloseDuration = 0.3f;
    engine::Ease CloseEase = engine::Easing::Default;
    float lastXPos = 0.0f;
    engine::RoutineHandle ShowTextRoutine;
    bool isOnLeft = false;
    engine::Vector2 initSize;
    /// Developer switch: show one test message.
    bool testShowText = false;
    int debugCounter = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void ShowText(const std::string& text) override;

    /// What the interface's event system calls with the pointer's screen position while dragging.
    void OnBeginDrag(engine::Vector2 pointer) { FollowPointer(pointer); }
    void OnDrag(engine::Vector2 pointer) { FollowPointer(pointer); }
    void OnEndDrag(engine::Vector2 pointer) { FollowPointer(pointer); }

    void RepositionNotification(float x);
    void OnContentDestroy(FloatingContent& bubble);
    void DestroyPreviousHistory();

private:
    void Init();
    void FollowPointer(engine::Vector2 pointer);
    engine::Routine IEShowText(std::string text);
};
