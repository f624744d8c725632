/*
 * Checks text against a small made-up word list and records the popups that a failed check sends
 * as events. The fixture sets the word lists, the language texts and the listener before each
 * test, so a test only calls a check and reads its result and the collected popups. Filtering is
 * tested as well: it returns marked text and raises no popup.
 */
#include "game/core/BadWordChecker.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/packages/ProfanityFilter.hpp"
#include "engine/packages/ServiceScript.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/UIEvent.hpp"
#include "support/EngineFixture.hpp"

namespace {

class BadWordCheckerTest : public busgame::test::EngineFixture {
protected:
    BadWordCheckerTest() {
        engine::ServiceScript::ResetAll();
        // The first list holds forbidden words, the second the domain ending by which bus.com is
        // caught below.
        engine::ProfanityFilter::SetLists({"blorf", "zarkle"}, {"com"});
        auto* controller = engine::GameObject::Create("GameController")->AddComponent<GameController>();
        controller->language = std::map<std::string, std::string>{
            {"multiplayer_popup_error_title", "Error"},
            {"multiplayer_popup_badword", "The word {0} is not allowed"},
        };
        EventManager::AddListener<UIEvent::ShowPopup>(
            ListenerIdentity::Of(this), [this](const UIEvent::ShowPopup& e) { popups.push_back(e.parameter); });
    }
    ~BadWordCheckerTest() override {
        // The listener captures this fixture, so it must be removed before the fixture is gone,
        // under the same identity it was added with.
        EventManager::RemoveListener<UIEvent::ShowPopup>(ListenerIdentity::Of(this));
        engine::ServiceScript::ResetAll();
    }
    // Shared pointers keep the popup data alive after the event that carried it has ended.
    std::vector<std::shared_ptr<PopupParam>> popups;
};

TEST_F(BadWordCheckerTest, SeveralMatchesGiveOnePopupNamingTheFirst) {
    // The text holds three matches. The popup names bus.com, which comes first in the text.
    EXPECT_TRUE(BadWordChecker::CheckBad("go to bus.com, zarkle and blorf"));
    ASSERT_EQ(popups.size(), 1u);
    const PopupParam& popup = *popups[0];
    EXPECT_EQ(popup.mode, PopupMode::Error);
    EXPECT_EQ(popup.title, "Error");
    EXPECT_EQ(popup.message, "The word bus.com is not allowed");
    ASSERT_EQ(popup.actions.size(), 1u);
    EXPECT_EQ(popup.actions[0].Message, "OK");
    EXPECT_FALSE(popup.actions[0].Action);
}

TEST_F(BadWordCheckerTest, ChecksDifferInWhatTheyLookFor) {
    struct Case {
        const char* text;
        bool bad;
        bool badUsername;
    };
    // The username check objects only to the listed word. CheckBad also rejects the seven capitals
    // of LOUDEST, the four exclamation marks and the web address, while capitalised words of up to
    // five letters pass.
    const Case cases[] = {
        {"Jaya Bus 21", false, false},
        {"BLORF", true, true},
        {"LOUD TEXTS HERE", false, false},
        {"LOUDEST", true, false},
        {"hey!!!!", true, false},
        {"visit www.bus.com", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BadWordChecker::CheckBad(c.text), c.bad) << c.text;
        EXPECT_EQ(BadWordChecker::CheckBadUsername(c.text), c.badUsername) << c.text;
    }
    // CheckBad fails for four of the texts and CheckBadUsername for one, BLORF, which therefore
    // gives two popups.
    const int expectedPopups = 4 + 1;  // one per failed check
    EXPECT_EQ(static_cast<int>(popups.size()), expectedPopups);
}

TEST_F(BadWordCheckerTest, FilterBadMarksEveryMatchInRed) {
    // The word becomes five stars, one per letter, while the run of four exclamation marks is
    // shortened to three. Each match gets its own pair of tags, even when two stand side by side.
    EXPECT_EQ(BadWordChecker::FilterBad("a blorf!!!!"),
              "a <b><color=red>*****</color></b><b><color=red>!!!</color></b>");
    EXPECT_TRUE(popups.empty());
}

}  // namespace
