/*
 * Checks that a chosen time of day reaches the title controller's daySetting, and that a choice
 * made with no title controller is dropped and not applied later.
 */
#include "game/core/TodSelection.hpp"

#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "game/core/TitleScreenController.hpp"
#include "support/GameFixture.hpp"

namespace {

class TodSelectionTest : public GameFixture {
protected:
    TodSelectionTest() { RegisterTestMenuScene("TodMain"); }
};

TEST_F(TodSelectionTest, ChosenTimeOfDayLandsOnTheTitleController) {
    auto* selection = engine::GameObject::Create("TodButtons")->AddComponent<TodSelection>();
    selection->ChooseTod(3600.0f);
    ASSERT_TRUE(LoadMenuScene("TodMain"));
    ASSERT_NE(TitleScreenController::Instance(), nullptr);
    EXPECT_EQ(TitleScreenController::Instance()->daySetting, 0.0f) << "nothing is kept before a title screen exists";
    // A new selection is made, so the test does not depend on the first surviving the scene load.
    selection = engine::GameObject::Create("TodButtons")->AddComponent<TodSelection>();
    selection->ChooseTod(43200.0f);
    EXPECT_EQ(TitleScreenController::Instance()->daySetting, 43200.0f);
}

}  // namespace
