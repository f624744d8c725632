/*
 * Sends show and hide events to a notification panel and checks its text, its action button and
 * its slide between two heights. The fixture builds the panel and steps one frame, after which the
 * controller answers events. Text and button change inside the trigger call and are read at once,
 * while the height needs stepped time before it is read.
 */
#include "game/core/InfoAreaController.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/EventManager.hpp"
#include "support/EngineFixture.hpp"

namespace busgame::test {
namespace {

/// A notification panel parked at y = 100 (hidden) that shows at y = 0.
class InfoAreaControllerTest : public EngineFixture {
protected:
    InfoAreaControllerTest() {
        engine::GameObject* root = engine::GameObject::Create("InfoArea");
        area = root->AddComponent<InfoAreaController>();
        area->startPos = Mark("Start", root, 100.0f);
        area->endPos = Mark("End", root, 0.0f);
        // Starts at the same height as the Start mark, so the panel begins hidden.
        area->targetRect = Mark("Panel", root, 100.0f);
        engine::GameObject* panel = &area->targetRect->gameObject();
        area->InfoText = engine::GameObject::Create("InfoText", &panel->transform())->AddComponent<engine::Text>();
        engine::GameObject* button = engine::GameObject::Create("Action", &panel->transform());
        area->actionButton = button->AddComponent<engine::Button>();
        label = engine::GameObject::Create("Label", &button->transform())->AddComponent<engine::Text>();
        label->SetText("old");
        Step();  // the controller registers its handlers when it starts
    }

    // The time scale is global and one test stops it; without this reset the stopped clock would
    // carry over.
    ~InfoAreaControllerTest() override { engine::Time::SetTimeScale(1.0f); }

    static engine::RectTransform* Mark(const std::string& name, engine::GameObject* parent, float y) {
        engine::GameObject* object = engine::GameObject::Create(name, &parent->transform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        object->transform().SetPosition(engine::Vector3(0.0f, y, 0.0f));
        return rect;
    }

    float PanelY() const { return area->targetRect->position().y; }
    bool ButtonShown() const { return area->actionButton->gameObject().activeSelf(); }

    InfoAreaController* area = nullptr;
    engine::Text* label = nullptr;
};

TEST_F(InfoAreaControllerTest, ShowsTheMessageAndTheActionButtonOnlyWithAnAction) {
    struct Case {
        bool withAction;
        std::string actionText;
        std::string expectedLabel;
    };
    // Without an action the label is not touched, so "Pay" is ignored and "old" stays. With an
    // action an empty text falls back to "OK".
    const Case cases[] = {{false, "Pay", "old"}, {true, "", "OK"}, {true, "Pay", "Pay"}};
    for (const Case& c : cases) {
        int taps = 0;
        UIEvent::Action action;
        // Left unassigned, the action is an empty std::function, which stands for a notification
        // without an action.
        if (c.withAction) action = [&taps] { ++taps; };
        EventManager::TriggerEvent(UIEvent::ShowNotification("Toll gate ahead", action, c.actionText));
        EXPECT_EQ(area->InfoText->text(), "Toll gate ahead");
        EXPECT_EQ(ButtonShown(), c.withAction);
        EXPECT_EQ(label->text(), c.expectedLabel);
        // Clicked even when the button is hidden: with no action in the event the count has to
        // stay 0.
        area->actionButton->Click();
        EXPECT_EQ(taps, c.withAction ? 1 : 0);
        EXPECT_TRUE(area->IsShown()) << "a tap leaves the panel to its sender";
        // Puts the marker text back so that the next case can tell a written label from an
        // untouched one.
        label->SetText("old");
    }
}

TEST_F(InfoAreaControllerTest, MovesOnRealTimeAndTakesOverFromWhereThePanelStands) {
    engine::Time::SetTimeScale(0.0f);
    EventManager::TriggerEvent(UIEvent::ShowNotification("Pay the toll", nullptr, ""));
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(PanelY(), 0.0f) << "shown within 0.3 s while the game clock stands";

    EventManager::TriggerEvent(UIEvent::HideNotification{});
    // A third of the 0.3 s slide, so the panel must be strictly between both ends.
    StepSeconds(0.1f);
    const float midway = PanelY();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 100.0f);
    EventManager::TriggerEvent(UIEvent::ShowNotification("Pay the toll", nullptr, ""));
    // One frame is enough to tell: a slide restarted from the Start mark would put the panel near
    // 100, above midway.
    Step();
    EXPECT_LT(PanelY(), midway) << "the slide out is reversed from where it stood";
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(PanelY(), 0.0f);

    EventManager::TriggerEvent(UIEvent::HideNotification{});
    StepSeconds(0.35f);
    EXPECT_FLOAT_EQ(PanelY(), 100.0f);
    EXPECT_FALSE(area->IsShown());
}

}  // namespace
}  // namespace busgame::test
