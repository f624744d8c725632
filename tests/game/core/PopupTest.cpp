/*
 * Drives the popup page from a request to its closing and checks the page, the menu stack, the
 * game state and the back binding together. A request is an event that the listener receives; the
 * page opens in the next frame, is put on the stack over page A and pauses the game. Closing it by
 * a button, the close cross or the back key undoes these steps. Tests therefore call Step after a
 * request before they look at the page.
 */
#include "game/core/Popup.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/PopupListener.hpp"
#include "game/core/Popups.hpp"
#include "tests/game/core/MenuFixture.hpp"

namespace busgame::test {
namespace {

using Strings = std::vector<std::string>;

/// A menu page "A" with the popup page over it and the game driving: history [not started, going].
class PopupTest : public MenuFixture {
protected:
    // The popup is put into the holder's menus before the holder wakes. The two state changes
    // build a history with the running game on top, so that closing a popup has an earlier state
    // to return to.
    void SetUp() override {
        AddPage("A");
        BuildPopup();
        WakeHolder();
        holder->Goto("A");
        controller->SetGameState(GameState::NOT_STARTED);
        controller->SetGameState(GameState::ON_GOING);
        controller->language = std::map<std::string, std::string>{
            {"popup_ok", "Yes"}, {"popup_cancel", "No"}, {"quit_title", "Quit?"}, {"dont_show", "Don't show"}};
    }

    // Builds by hand what a scene would supply: an active root carrying the listener, and beneath
    // it the page with its texts, button template, close cross and check box.
    void BuildPopup() {
        engine::GameObject* root = engine::GameObject::Create("PopupRoot", &holderObject->transform());
        engine::GameObject* object = engine::GameObject::Create("Popup", &root->transform());
        popup = object->AddComponent<Popup>();
        popup->MenuId = "Popup";
        popup->DontHideOther = true;
        popup->spriteBank = {"icon_play"};
        popup->TitleText = engine::GameObject::Create("Title", &object->transform())->AddComponent<engine::Text>();
        popup->MessageText = engine::GameObject::Create("Message", &object->transform())->AddComponent<engine::Text>();
        engine::GameObject* buttonTemplate = engine::GameObject::Create("ButtonTemplate", &object->transform());
        buttonTemplate->AddComponent<engine::Image>();
        buttonTemplate->AddComponent<engine::LayoutElement>();
        popup->ButtonTemplate = buttonTemplate->AddComponent<engine::Button>();
        // The label is a child of the template, so each button made from it brings its own text,
        // found by searching the button's children.
        engine::GameObject::Create("Text", &buttonTemplate->transform())->AddComponent<engine::Text>();
        popup->ButtonsParent = engine::GameObject::Create("Buttons", &object->transform());
        engine::GameObject* close = engine::GameObject::Create("CloseButton", &object->transform());
        closeButton = close->AddComponent<engine::Button>();
        popup->CloseButton = closeButton;
        engine::GameObject* toggle = engine::GameObject::Create("Toggle", &object->transform());
        popup->ExtraToggle = toggle->AddComponent<engine::Toggle>();
        popup->ExtraToggleText = engine::GameObject::Create("Label", &toggle->transform())->AddComponent<engine::Text>();
        // The page starts switched off, which is what PopupOpen reports as closed.
        object->SetActive(false);

        // The listener sits on the root rather than on the page, so it is on an active object
        // while the page itself is switched off.
        auto* listener = root->AddComponent<PopupListener>();
        listener->Popup = popup;
        listener->menusHolder = holder;
        auto model = std::make_shared<MenuModel>();
        model->Id = "Popup";
        model->Controller = popup;
        holder->Menus.push_back(model);
    }

    // Sends the request only; the caller has to run a frame before the page is filled and shown.
    // The message is derived from the title, so one argument is enough to tell two requests apart.
    static void Request(const std::string& title, std::vector<PopupAction> actions) {
        auto param = std::make_shared<PopupParam>();
        param->title = title;
        param->message = title + " message";
        param->actions = std::move(actions);
        EventManager::TriggerEvent(UIEvent::ShowPopup(param));
    }

    bool PopupOpen() const { return popup->gameObject().activeSelf(); }
    GameState* State() const { return controller->GetGameState(); }

    Popup* popup = nullptr;
    engine::Button* closeButton = nullptr;
};

// The action records what it finds when it runs: the page must already be closed, the game going
// and the time scale back at 1. An action may therefore open another popup or change the state
// without the closing step undoing it.
TEST_F(PopupTest, OpensOnTheNextFramePausedAndAButtonClosesBeforeItsAction) {
    bool closedBeforeAction = false;
    Request("Fuel", {PopupAction("OK",
                                 [&] {
                                     closedBeforeAction = !PopupOpen() && State() == GameState::ON_GOING &&
                                                          engine::Time::timeScale() == 1.0f;
                                 }),
                     PopupAction("Later")});
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(State(), GameState::ON_GOING);
    Step();
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(State(), GameState::ON_PAUSED);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(popup->Title(), "Fuel");
    EXPECT_EQ(popup->Message(), "Fuel message");
    EXPECT_EQ(popup->ButtonLabels(), (Strings{"OK", "Later"})) << "a label that is no key shows unchanged";
    EXPECT_EQ(StackIds(), (Strings{"A", "Popup"}));
    EXPECT_TRUE(pages["A"]->gameObject().activeSelf());

    ASSERT_TRUE(popup->Buttons()[0]->Click());
    EXPECT_TRUE(closedBeforeAction);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(StackIds(), Strings{"A"});
    // The history is back to its two entries, so the pause was taken off it rather than followed
    // by another running state.
    EXPECT_EQ(GameState::History(), (std::vector<GameState*>{GameState::NOT_STARTED, GameState::ON_GOING}));
}

// Both requests are handled in the same frame and the later one wins. The page is still stacked
// only once, so a single close is enough.
TEST_F(PopupTest, TwoRequestsInOneFrameFillThePageTwiceAndOpenItOnce) {
    Request("First", {PopupAction("One")});
    Request("Second", {PopupAction("Two"), PopupAction("Three")});
    Step();
    EXPECT_EQ(popup->Title(), "Second");
    EXPECT_EQ(popup->ButtonLabels(), (Strings{"Two", "Three"}));
    EXPECT_EQ(StackIds(), (Strings{"A", "Popup"}));
    // The children are counted a frame later, while the list of labels already holds just the
    // second request's buttons.
    Step();
    EXPECT_EQ(popup->ButtonsParent->children().size(), 2u) << "the first setup's buttons are gone";
}

TEST_F(PopupTest, StayButtonClosesButLeavesTheGamePaused) {
    // The third argument marks a button that leaves the game state as it is, so the page closes
    // but the pause is left for the action or later code to end.
    Request("Tank empty", {PopupAction("Refuel", {}, true)});
    Step();
    popup->Buttons()[0]->Click();
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(State(), GameState::ON_PAUSED);
}

// A plain button keeps the default tint and a preferred height of -1, which in a layout element
// means no preference. The big one gets 50, wider line spacing and the given colour.
TEST_F(PopupTest, ButtonLooksFollowTheAction) {
    Request("Look", {PopupAction("Plain"),
                     PopupAction("Big", {}, false, true, engine::Color32{255, 0, 0, 255},
                                 PopupAction::ButtonImage{"icon_play", {20.0f, 30.0f}, {5.0f, 6.0f}})});
    Step();
    const auto buttons = popup->Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    const engine::Color plain = buttons[0]->GetComponent<engine::Image>()->color();
    EXPECT_NEAR(plain.r, 81.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(plain.b, 108.0f / 255.0f, 1e-6f);
    EXPECT_EQ(buttons[0]->GetComponent<engine::LayoutElement>()->preferredHeight, -1.0f);
    EXPECT_EQ(buttons[1]->GetComponent<engine::Image>()->color().r, 1.0f);
    EXPECT_EQ(buttons[1]->GetComponent<engine::LayoutElement>()->preferredHeight, 50.0f);
    EXPECT_FLOAT_EQ(buttons[1]->GetComponentInChildren<engine::Text>()->lineSpacing, 1.1f);
    // The icon is added after the label, so it is the last child of the button.
    engine::GameObject* icon = buttons[1]->gameObject().children().back().get();
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite, "icon_play");
    EXPECT_EQ(icon->GetComponent<engine::RectTransform>()->sizeDelta().y, 30.0f);
    // The template is only a model for copies and must not show up as a button of its own.
    EXPECT_FALSE(popup->ButtonTemplate->gameObject().activeSelf());
}

// Closing by the close cross and by the navigator button (or the device's back key) ends alike.
class PopupCloseTest : public PopupTest, public ::testing::WithParamInterface<int> {};

// The cancel action must run exactly once, whichever way the popup is closed, and the confirm
// action not at all. The title is a known key and is translated, while the message is not and
// shows as given.
TEST_P(PopupCloseTest, CloseRunsTheCancelOnceAndReturnsToTheEarlierState) {
    int cancels = 0;
    int oks = 0;
    Popups::YesNoPopup(PopupMode::Notification, "quit_title", "not_a_key", [&oks] { ++oks; },
                       [&cancels] { ++cancels; });
    Step();
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(popup->Title(), "Quit?");
    EXPECT_EQ(popup->Message(), "not_a_key");
    EXPECT_EQ(popup->ButtonLabels(), (Strings{"Yes", "No"}));
    EXPECT_TRUE(closeButton->gameObject().activeSelf());
    // The two clicks take effect at once, while the key press needs a frame to be noticed.
    switch (GetParam()) {
        case 0: closeButton->Click(); break;
        case 1: navigatorButton->Click(); break;
        default:
            keys().Tap(engine::KeyCode::Escape);
            Step();
    }
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(oks, 0);
    EXPECT_FALSE(PopupOpen());
    EXPECT_TRUE(pages["A"]->gameObject().activeSelf());
    EXPECT_EQ(StackIds(), Strings{"A"});
    EXPECT_EQ(State(), GameState::ON_GOING);
}

INSTANTIATE_TEST_SUITE_P(CloseCrossNavigatorAndBackKey, PopupCloseTest, ::testing::Values(0, 1, 2));

// Without a close cross the back key does what the last button does, and once the popup is closed
// the page beneath has its own binding back.
TEST_F(PopupTest, WithoutCloseCrossTheBackKeyPressesTheLastButton) {
    int pageBack = 0;
    Strings pressed;
    // The page's binding is set before the request, so the popup has something to replace and to
    // put back when it closes.
    holder->SetupNavigator(MenusHolder::NavigatorType::Custom, [&pageBack] { ++pageBack; });
    Request("Offer", {PopupAction("Watch", [&pressed] { pressed.push_back("Watch"); }),
                      PopupAction("Later", [&pressed] { pressed.push_back("Later"); })});
    Step();
    ASSERT_TRUE(PopupOpen());
    EXPECT_FALSE(closeButton->gameObject().activeSelf());
    keys().Tap(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(pressed, Strings{"Later"});
    EXPECT_EQ(pageBack, 0);
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(StackIds(), Strings{"A"});
    EXPECT_EQ(State(), GameState::ON_GOING);

    // The same button now reaches the page's own callback; the popup's last action is not run a
    // second time.
    navigatorButton->Click();
    EXPECT_EQ(pageBack, 1);
    EXPECT_EQ(pressed, Strings{"Later"});
    EXPECT_EQ(State(), GameState::ON_GOING);
}

// The popup takes over the back binding even with no button to press. The press is swallowed: it
// neither reaches the page beneath nor closes the popup, and the game stays paused.
TEST_F(PopupTest, BackKeyOnAPopupWithoutButtonsDoesNothing) {
    int pageBack = 0;
    holder->SetupNavigator(MenusHolder::NavigatorType::Custom, [&pageBack] { ++pageBack; });
    Request("Wait", {});
    Step();
    navigatorButton->Click();
    EXPECT_EQ(pageBack, 0);
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(StackIds(), (Strings{"A", "Popup"}));
    EXPECT_EQ(State(), GameState::ON_PAUSED);
}

// A popup closed by one of its buttons no longer owns the back key: a later press does not run its
// close action again nor step the game state back.
TEST_F(PopupTest, AfterAButtonClosedAYesNoPopupTheBackKeyIsThePageBeneaths) {
    int pageBack = 0;
    int cancels = 0;
    holder->SetupNavigator(MenusHolder::NavigatorType::Custom, [&pageBack] { ++pageBack; });
    Popups::YesNoPopup(PopupMode::Notification, "quit_title", "body", {}, [&cancels] { ++cancels; });
    Step();
    popup->Buttons()[0]->Click();
    ASSERT_FALSE(PopupOpen());
    // The pause is set by hand so that a leftover popup binding would show: stepping the state
    // back would turn it into the running state.
    controller->SetGameState(GameState::ON_PAUSED);  // the player pauses afterwards
    navigatorButton->Click();
    EXPECT_EQ(pageBack, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(State(), GameState::ON_PAUSED);
}

TEST_F(PopupTest, CheckBoxStartsUntickedAndReportsEachChange) {
    std::vector<bool> changes;
    // The box is ticked beforehand to imitate what an earlier popup may have left. Setup has to
    // clear it without reporting a change, or the caller would take it for a choice by the player.
    popup->ExtraToggle->SetIsOn(true);
    Popups::SimplePopupDontShowToggle(PopupMode::Notification, "quit_title", "body", "dont_show",
                                      [&changes](bool on) { changes.push_back(on); });
    Step();
    EXPECT_TRUE(popup->ExtraToggle->gameObject().activeSelf());
    EXPECT_EQ(popup->ExtraToggleText->text(), "Don't show");
    EXPECT_FALSE(popup->ExtraToggle->isOn());
    EXPECT_TRUE(changes.empty()) << "unticking at setup runs no action";
    popup->ExtraToggle->Click();
    EXPECT_EQ(changes, std::vector<bool>{true});

    // The page is reused, so a popup without a check box must hide the earlier one and clear its
    // label.
    Popups::SimplePopup(PopupMode::Error, "quit_title", "body");
    Step();
    EXPECT_FALSE(popup->ExtraToggle->gameObject().activeSelf());
    EXPECT_EQ(popup->ExtraToggleText->text(), "");
}

// With no holder the listener switches the page on itself, and the stack keeps only A. Closing by
// a button must still hide the page and end the pause without any stack entry to remove.
TEST_F(PopupTest, WithoutHolderThePageIsShownDirectlyAndOnNoStack) {
    popup->gameObject().parentObject()->GetComponent<PopupListener>()->menusHolder = nullptr;
    Request("Direct", {PopupAction("OK")});
    Step();
    EXPECT_TRUE(PopupOpen());
    EXPECT_EQ(StackIds(), Strings{"A"});
    popup->Buttons()[0]->Click();
    EXPECT_FALSE(PopupOpen());
    EXPECT_EQ(State(), GameState::ON_GOING);
}

}  // namespace
}  // namespace busgame::test
