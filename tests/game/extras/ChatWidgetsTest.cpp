// The chat buttons as the tweening library runs them: the peek button's open-hold-close, the floating
// button's bubbles, its sides of the screen and its quick reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/extras/ChatButton.hpp"
#include "game/extras/FloatingChatButton.hpp"
#include "game/extras/FloatingContent.hpp"
#include "support/EngineFixture.hpp"

namespace {

using engine::Vector2;

engine::RectTransform* Rect(const char* name, engine::Transform* parent, Vector2 size, Vector2 at = {}) {
    auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return rect;
}

class ChatButtonTest : public busgame::test::EngineFixture {
protected:
    // The button begins 10 wide while the closed size is 60 and the open size 240, so a width of
    // 60 proves that the closed size was taken over. The tests never set the button and buttonRect
    // fields; ChatButton fills them itself.
    ChatButtonTest() {
        engine::RectTransform* rect = Rect("ChatButton", nullptr, {10, 10});
        rect->gameObject().AddComponent<engine::Button>();
        chat = rect->gameObject().AddComponent<ChatButton>();
        chat->OpenSize = Rect("OpenSize", nullptr, {240, 60});
        chat->CloseSize = Rect("CloseSize", nullptr, {60, 60});
        chat->ChatPeekText = Rect("Peek", &rect->transform(), {200, 40})->gameObject().AddComponent<engine::Text>();
        // Re-enabled, so that it takes the closed size as it would when the scene starts.
        chat->gameObject().SetActive(false);
        chat->gameObject().SetActive(true);
        Step();
    }

    float Width() const { return chat->buttonRect->sizeDelta().x; }
    ChatButton* chat = nullptr;
};

// Opening takes 0.3 s and the hold one second. The checks fall at 0.15 s, halfway open; at 0.35 s,
// fully open; at 1.25 s, just before the hold ends; and at 1.75 s, closed again.
TEST_F(ChatButtonTest, AMessageOpensTheButtonHoldsItAndClosesIt) {
    EXPECT_EQ(Width(), 60.0f);
    chat->ShowText("<b>Rina</b> see you at the toll");
    EXPECT_EQ(chat->ChatPeekText->text(), "<b>Rina</b> see you at the toll");
    StepSeconds(0.15f);
    EXPECT_GT(Width(), 60.0f);
    EXPECT_LT(Width(), 240.0f);
    StepSeconds(0.2f);
    EXPECT_EQ(Width(), 240.0f);
    StepSeconds(0.9f);
    EXPECT_EQ(Width(), 240.0f) << "held open for a second";
    StepSeconds(0.5f);
    EXPECT_EQ(Width(), 60.0f);
}

// The first hold would end at 1.3 s. The second message arrives at 1.0 s and starts the count
// afresh, so its own hold lasts until 1.0 + 0.3 + 1.0 = 2.3 s. The button is thus still open at
// 2.1 s and closed at 2.7 s.
TEST_F(ChatButtonTest, ASecondMessageWhileOpenKeepsItOpenUntilASecondAfterItsOwnOpening) {
    chat->ShowText("one");
    StepSeconds(1.0f);  // open, 0.7 s into the hold
    chat->ShowText("two");
    EXPECT_EQ(chat->ChatPeekText->text(), "two");
    StepSeconds(1.1f);  // past where the first message's hold would have ended and closed
    EXPECT_EQ(Width(), 240.0f);
    StepSeconds(0.6f);
    EXPECT_EQ(Width(), 60.0f);
}

TEST_F(ChatButtonTest, AnInactiveButtonIgnoresMessagesAndTheButtonOpensTheHistory) {
    int history = 0;
    chat->historyOnClick.AddListener([&history] { ++history; });
    ASSERT_TRUE(chat->button->Click());
    EXPECT_EQ(history, 1);
    chat->gameObject().SetActive(false);
    // A message to an inactive button is dropped, not kept for later: the text is still empty
    // after the button comes back.
    chat->ShowText("lost");
    chat->gameObject().SetActive(true);
    StepSeconds(0.5f);
    EXPECT_EQ(chat->ChatPeekText->text(), "");
    EXPECT_EQ(Width(), 60.0f);
}

class FloatingChatButtonTest : public busgame::test::EngineFixture {
protected:
    FloatingChatButtonTest() {
        engine::GameObject* camera = engine::GameObject::Create("MainCamera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        // The tests place their drags relative to the camera's pixel width, so they hold for
        // whatever size the camera reports.
        width = static_cast<float>(camera->GetComponent<engine::Camera>()->pixelWidth());

        engine::RectTransform* self = Rect("FloatingChat", nullptr, {80, 80});
        chat = self->gameObject().AddComponent<FloatingChatButton>();
        chat->notificationContainer = Rect("Notifications", &self->transform(), {300, 200});
        chat->leftPosRect = Rect("Left", &self->transform(), {1, 1}, {-200, 0});
        chat->rightPosRect = Rect("Right", &self->transform(), {1, 1}, {200, 0});
        engine::RectTransform* bubble = Rect("Bubble", &self->transform(), {300, 60});
        auto* content = bubble->gameObject().AddComponent<FloatingContent>();
        content->Container = Rect("Container", &bubble->transform(), {300, 60});
        content->TextContent = Rect("Text", &content->Container->transform(), {280, 50})->gameObject().AddComponent<engine::Text>();
        // The template hangs under the button itself and not under the notification container, so
        // OnScreen does not count it.
        chat->floatingContentTemplate = &bubble->gameObject();
        chat->historyButton = Rect("History", &self->transform(), {40, 40})->gameObject().AddComponent<engine::Button>();
        chat->quickReplyButton = Rect("Reply", &self->transform(), {40, 40})->gameObject().AddComponent<engine::Button>();
        chat->quickReplyField = Rect("Field", &self->transform(), {200, 40})->gameObject().AddComponent<engine::InputField>();
        // The component was added before its fields were filled, so it is enabled again to start
        // with all of them in place.
        chat->gameObject().SetActive(false);
        chat->gameObject().SetActive(true);
        Step();
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        // An entry can outlive its bubble, since the list holds references that turn empty. Such
        // an entry shows up as "(gone)" in a comparison instead of being dereferenced.
        for (const auto& bubble : chat->shownContent) out.push_back(bubble ? bubble->TextContent->text() : "(gone)");
        return out;
    }
    /// Bubbles still in the scene, collapsing ones included.
    int OnScreen() const {
        int n = 0;
        for (const auto* b : chat->notificationContainer->GetComponentsInChildren<FloatingContent>()) n += b ? 1 : 0;
        return n;
    }

    float width = 0.0f;
    FloatingChatButton* chat = nullptr;
};

// The list keeps at most three bubbles. The fourth message takes the oldest out of the list at
// once, but its object stays in the scene until its collapse has finished, so the list and the
// scene disagree for a while.
TEST_F(FloatingChatButtonTest, AFourthMessageCollapsesTheOldestOfThree) {
    for (const char* text : {"a", "b", "c"}) {
        chat->ShowText(text);
        Step();
    }
    // The reference turns false once the object is destroyed, so it can still be asked after the
    // bubble is gone.
    engine::Ref<FloatingContent> oldest = chat->shownContent.front();
    chat->ShowText("d");
    EXPECT_EQ(Texts(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_TRUE(oldest->isDestroying);
    Step(3);
    EXPECT_EQ(OnScreen(), 4) << "the oldest is still collapsing";
    StepSeconds(0.6f);
    EXPECT_FALSE(oldest);
    EXPECT_EQ(OnScreen(), 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"b", "c", "d"}));
}

TEST_F(FloatingChatButtonTest, ABubbleLeftAloneGoesAfterTwoAndAHalfSeconds) {
    chat->ShowText("hello");
    engine::Ref<FloatingContent> bubble = chat->shownContent.front();
    // Taken at the start as the full height: an equal value at 2.0 s means untouched, a smaller
    // one at 2.3 s means collapsing. By 2.65 s the bubble is gone from the scene and from the
    // list.
    const float height = bubble->rectTransform->sizeDelta().y;
    StepSeconds(2.0f);
    EXPECT_EQ(bubble->rectTransform->sizeDelta().y, height) << "alive for two seconds";
    StepSeconds(0.3f);
    ASSERT_TRUE(bubble);
    EXPECT_LT(bubble->rectTransform->sizeDelta().y, height) << "collapsing";
    StepSeconds(0.35f);
    EXPECT_FALSE(bubble);
    EXPECT_TRUE(chat->shownContent.empty());
}

TEST_F(FloatingChatButtonTest, DraggingAcrossTheMiddleMovesTheBubblesToTheOtherSide) {
    struct Case {
        float x;
        bool onLeft;
        // The container goes to the side away from the screen edge: a button on the left half uses
        // the right anchor at 200. The bubble slides in from the button, so its starting offset
        // has the opposite sign to the anchor.
        float anchorX, slideFrom;
    } cases[] = {
        {width * 0.25f, true, 200.0f, -20.0f},
        {width * 0.5f, false, -200.0f, 20.0f},  // the very middle counts as the right half
        {width * 0.75f, false, -200.0f, 20.0f},
        {width * 0.5f - 1.0f, true, 200.0f, -20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Each drag begins in the middle whatever the button's last position was, yet the button
        // ends exactly where the pointer was released. The pointer's position is taken over
        // directly, with no grab offset and no snapping to an edge.
        chat->OnBeginDrag({width * 0.5f, 300.0f});
        chat->OnDrag({c.x, 310.0f});
        chat->OnEndDrag({c.x, 320.0f});
        EXPECT_EQ(chat->transform().position().x, c.x);
        EXPECT_EQ(chat->transform().position().y, 320.0f);
        EXPECT_EQ(chat->isOnLeft, c.onLeft);
        EXPECT_EQ(chat->notificationContainer->anchoredPosition().x, c.anchorX);
        chat->ShowText("m");
        engine::RectTransform& slide = *chat->shownContent.back()->Container;
        Step();
        // One frame into the slide from twice the offset: still well beyond the offset itself.
        EXPECT_GT(slide.anchoredPosition().x / c.slideFrom, 0.75f) << "slides in from its side";
        StepSeconds(0.35f);
        EXPECT_EQ(slide.anchoredPosition().x, 0.0f);
    }
}

TEST_F(FloatingChatButtonTest, TheTestSwitchShowsNumberedMessagesAndAQuickReplyIsHandedOn) {
    for (int i = 0; i < 3; ++i) {
        // The switch works once per setting: the next step shows one message and clears it. The
        // number in the text counts up from 0 with each message.
        chat->testShowText = true;
        Step();
        EXPECT_FALSE(chat->testShowText);
    }
    EXPECT_EQ(Texts(), (std::vector<std::string>{"<b>SenderName</b> This is a message 0",
                                                 "<b>SenderName</b> This is a message 1",
                                                 "<b>SenderName</b> This is a message 2"}));

    // The reply button only puts the focus into the field; the reply is handled when editing ends,
    // which DeactivateInputField brings about.
    ASSERT_TRUE(chat->quickReplyButton->Click());
    EXPECT_TRUE(chat->quickReplyField->isFocused());
    chat->quickReplyField->SetText("on my way");
    chat->quickReplyField->DeactivateInputField();
    EXPECT_EQ(chat->quickReplyField->text(), "") << "no reply action: the field is only emptied";

    std::vector<std::string> replies;
    // The earlier text "on my way" was discarded, not held back, so the new action receives only
    // "see you". The field is emptied after the action has had the text.
    chat->quickReplyOnEndEdit = [&replies](const std::string& reply) { replies.push_back(reply); };
    ASSERT_TRUE(chat->quickReplyButton->Click());
    chat->quickReplyField->SetText("see you");
    chat->quickReplyField->DeactivateInputField();
    EXPECT_EQ(replies, (std::vector<std::string>{"see you"}));
    EXPECT_EQ(chat->quickReplyField->text(), "");

    int history = 0;
    chat->historyOnClick.AddListener([&history] { ++history; });
    ASSERT_TRUE(chat->historyButton->Click());
    EXPECT_EQ(history, 1);

    // Enabling the button again clears every bubble.
    chat->gameObject().SetActive(false);
    chat->gameObject().SetActive(true);
    Step();
    // Only a few frames have passed since the three bubbles appeared, so they cannot have run out
    // by themselves. Both the list and the container have to be cleared, as a collapsing bubble is
    // present only in the latter.
    EXPECT_TRUE(chat->shownContent.empty());
    EXPECT_EQ(OnScreen(), 0);
}

}  // namespace
