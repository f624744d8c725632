// Popup buttons: label translation and tint.
#include "game/core/PopupParam.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.hpp"
#include "game/core/GameController.hpp"
#include "support/EngineFixture.hpp"

namespace {

// The controller has to exist first, because a popup button looks its label up in the controller's
// language table while it is being constructed.
class PopupParamTest : public busgame::test::EngineFixture {
protected:
    void SetUp() override {
        controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        controller->language = std::map<std::string, std::string>{{"popup_ok", "OK!"}};
    }
    GameController* controller = nullptr;
};

TEST_F(PopupParamTest, LabelsAreTranslatedOnlyWhenAsked) {
    EXPECT_EQ(PopupAction("popup_ok").Message, "OK!");
    EXPECT_EQ(PopupAction("OK").Message, "OK");  // no key: shown as given
    // The last argument switches the lookup off, so a label that is also a key stays as given.
    EXPECT_EQ(PopupAction("popup_ok", {}, false, false, std::nullopt, std::nullopt, false).Message, "popup_ok");

    controller->language.reset();  // no table yet: the key stays readable
    EXPECT_EQ(PopupAction("popup_ok").Message, "popup_ok");
}

// Without a tint the button gets the default colour 81, 91, 108. A tint in bytes is turned into
// fractions of 255, so 51 becomes 0.2.
TEST_F(PopupParamTest, ButtonKeepsItsArgumentsAndTint) {
    int clicks = 0;
    const PopupAction plain("popup_ok", [&] { ++clicks; }, true, true);
    EXPECT_TRUE(plain.IsStayOnCurrentGameState);
    EXPECT_TRUE(plain.bigButton);
    EXPECT_FALSE(plain.image.has_value());
    EXPECT_EQ(plain.color, engine::Color(81 / 255.0f, 91 / 255.0f, 108 / 255.0f, 1.0f));
    plain.Action();
    EXPECT_EQ(clicks, 1);

    const PopupAction tinted("popup_ok", {}, false, false, engine::Color32{255, 0, 51, 255},
                             PopupAction::ButtonImage{"icon_play", {32, 32}, {-40, 0}});
    EXPECT_EQ(tinted.color, engine::Color(1.0f, 0.0f, 0.2f, 1.0f));
    ASSERT_TRUE(tinted.image.has_value());
    EXPECT_EQ(tinted.image->spriteName, "icon_play");
    // An empty action stays empty, so whoever handles the click must test it before calling.
    EXPECT_FALSE(tinted.Action);
}

}  // namespace
