// The two interface messages whose construction acts on the game: popup translation and the new balance.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Player.hpp"
#include "game/core/UIEvent.hpp"
#include "support/EngineFixture.hpp"

namespace {

class UIEventSideEffectsTest : public busgame::test::EngineFixture {
protected:
    // The player and controller are joined by hand because no scene is loaded here. The messages
    // find the game through GameController::Instance(), so it has to be this controller. Listeners
    // are static state shared between tests, which is why they are cleared both before and after
    // each one.
    void SetUp() override {
        engine::GameObject* object = engine::GameObject::Create("GameController");
        player = object->AddComponent<Player>();
        controller = object->AddComponent<GameController>();
        controller->player = player;
        ASSERT_EQ(GameController::Instance(), controller);
        EventManager::RemoveAllListeners();
    }
    void TearDown() override { EventManager::RemoveAllListeners(); }

    static std::shared_ptr<PopupParam> Param(const std::string& title, const std::string& message) {
        auto param = std::make_shared<PopupParam>();
        param->title = title;
        param->message = message;
        return param;
    }

    Player* player = nullptr;
    GameController* controller = nullptr;
};

// The work is done by the message's constructor; nothing is raised here. Title and message are
// looked up separately, so a title that is no key, such as "MOD System", stays while the message
// beside it is translated.
TEST_F(UIEventSideEffectsTest, ShowPopupTranslatesTheCallersParameterInPlace) {
    controller->language = std::map<std::string, std::string>{{"popup_fuel_title", "Out of fuel"},
                                                              {"popup_fuel_text", "Call the crane?"}};

    auto both = Param("popup_fuel_title", "popup_fuel_text");
    const UIEvent::ShowPopup message(both);
    EXPECT_EQ(message.parameter, both);  // the very object, not a copy
    EXPECT_EQ(both->title, "Out of fuel");
    EXPECT_EQ(both->message, "Call the crane?");

    auto notKeys = Param("MOD System", "popup_fuel_text");
    // The braces matter: with parentheses this line would declare a variable named notKeys instead
    // of building a message.
    UIEvent::ShowPopup{notKeys};
    EXPECT_EQ(notKeys->title, "MOD System");
    EXPECT_EQ(notKeys->message, "Call the crane?");

    auto untranslated = Param("popup_fuel_title", "popup_fuel_text");
    untranslated->translateLanguage = false;
    UIEvent::ShowPopup{untranslated};
    EXPECT_EQ(untranslated->title, "popup_fuel_title");
    EXPECT_EQ(untranslated->message, "popup_fuel_text");
}

// The language table is an optional that holds no value yet, so the constructor has to cope with
// there being no table at all.
TEST_F(UIEventSideEffectsTest, ShowPopupBeforeTheLanguageTableLoadsKeepsTheTexts) {
    ASSERT_FALSE(controller->language.has_value());
    auto param = Param("popup_fuel_title", "popup_fuel_text");
    UIEvent::ShowPopup{param};
    EXPECT_EQ(param->title, "popup_fuel_title");
    EXPECT_EQ(param->message, "popup_fuel_text");
}

TEST_F(UIEventSideEffectsTest, SetPlayerDataUIChangesTheMoneyBeforeItIsRaised) {
    player->cash = 1500000;
    // Only the address of this variable is used, as the listener's identity.
    int token = 0;
    int shown = -1;
    EventManager::AddListener<UIEvent::SetPlayerDataUI>(
        ListenerIdentity::Of(&token), [&](const UIEvent::SetPlayerDataUI& e) { shown = e.PlayerData->cash; });

    // Building the message already sets the player's cash, while the listener still holds -1 until
    // TriggerEvent runs. A message built and never raised therefore changes the balance all the
    // same.
    const UIEvent::SetPlayerDataUI message(1250000);
    EXPECT_EQ(message.PlayerData, player);
    EXPECT_EQ(player->cash, 1250000);
    EXPECT_EQ(shown, -1);

    EventManager::TriggerEvent(message);
    EXPECT_EQ(shown, 1250000);
}

// A plain test without the fixture, so that no controller exists. The amount of 10 goes nowhere
// and the message carries a null player, which listeners have to expect.
TEST(UIEventWithoutControllerTest, MessagesLeaveEverythingAsItIs) {
    ASSERT_EQ(GameController::Instance(), nullptr);
    const UIEvent::SetPlayerDataUI message(10);
    EXPECT_EQ(message.PlayerData, nullptr);

    auto param = std::make_shared<PopupParam>();
    param->title = "popup_fuel_title";
    UIEvent::ShowPopup{param};
    EXPECT_EQ(param->title, "popup_fuel_title");
}

}  // namespace
