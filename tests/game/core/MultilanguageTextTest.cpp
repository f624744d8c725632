/*
 * Checks how a label fills the text component on its own object from the controller's language
 * table. The lookup happens when the label is enabled or, if no controller exists yet, in a later
 * frame.
 */
#include "game/core/MultilanguageText.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameController.hpp"
#include "support/EngineFixture.hpp"

namespace {

class MultilanguageTextTest : public busgame::test::EngineFixture {
protected:
    MultilanguageText* AddLabel(const std::string& key) {
        engine::GameObject* object = engine::GameObject::Create("Label");
        text = object->AddComponent<engine::Text>();
        text->SetText("authored");
        auto* label = object->AddComponent<MultilanguageText>();
        label->languageKey = key;
        return label;
    }
    void AddController() {
        auto* controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        controller->language = std::map<std::string, std::string>{{"greeting", "Hello"}, {"fare", "Fare {0} to {1}"}};
    }
    engine::Text* text = nullptr;
};

TEST_F(MultilanguageTextTest, ALabelEnabledBeforeTheControllerExistsIsFilledOnceItDoes) {
    AddLabel("greeting");
    // Three frames without a controller leave the authored text alone; the first frame after it
    // appears fills the label.
    Step(3);
    EXPECT_EQ(text->text(), "authored");
    AddController();
    Step();
    EXPECT_EQ(text->text(), "Hello");
}

TEST_F(MultilanguageTextTest, ParametersFillThePatternOnceAndAMissingKeyShowsItself) {
    AddController();
    MultilanguageText* label = AddLabel("fare");
    label->SetLanguageParam({"5.000", "Beta"});
    // Switching the object off and on makes the label look its key up again. The first fill uses
    // up the parameters, so the next one shows the pattern with {0} and {1} still in it.
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
    EXPECT_EQ(text->text(), "Fare 5.000 to Beta");
    EXPECT_FALSE(label->valueParams.has_value());

    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
    EXPECT_EQ(text->text(), "Fare {0} to {1}");

    label->languageKey = "no_such_key";
    label->gameObject().SetActive(false);
    label->gameObject().SetActive(true);
    EXPECT_EQ(text->text(), "no_such_key");
}

}  // namespace
