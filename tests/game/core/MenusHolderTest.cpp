/*
 * Drives a menu holder through its navigation calls, events and bindings, then compares three
 * views of the result: the journal of page shows and hides, the ids on the back stack and the
 * current page. TakeJournal empties the journal as it returns it, so a bare call to it discards
 * the setup steps before the part under test. The stack and the current page are checked apart
 * because they can differ, as with static pages and after a reset.
 */
#include "game/core/MenusHolder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/KeyCode.hpp"
#include "game/core/EventManager.hpp"
#include "game/core/MenuController.hpp"
#include "tests/game/core/MenuFixture.hpp"

namespace busgame::test {
namespace {

using Journal = std::vector<std::string>;

// The pages are added before the holder wakes, so the three ids can be reached by Goto in each
// test without further registration.
class MenusHolderTest : public MenuFixture {
protected:
    void SetUp() override {
        for (const char* id : {"A", "B", "C"}) AddPage(id);
        WakeHolder();
    }
};

// The new page is shown before the old one is hidden, so the journal reads show:B, hide:A. A
// second Goto of the page already on top adds no stack entry and no journal line.
TEST_F(MenusHolderTest, GotoPushesShowsBeforeHidingAndKeepsTheTopOnce) {
    holder->Goto("A");
    holder->Goto("B");
    EXPECT_EQ(TakeJournal(), (Journal{"show:A", "show:B", "hide:A"}));
    holder->Goto("B");
    EXPECT_EQ(TakeJournal(), Journal{}) << "the page on top is only made current";
    EXPECT_EQ(StackIds(), (Journal{"A", "B"}));
    EXPECT_EQ(holder->GetCurrentMenu()->Id, "B");

    // A page lower in the stack is pushed again; going back returns to the page that was on top.
    holder->Goto("A");
    EXPECT_EQ(StackIds(), (Journal{"A", "B", "A"}));
    TakeJournal();
    // Going back works in the opposite order to Goto: the page on top is hidden first, then the
    // one beneath is shown.
    holder->Goback();
    EXPECT_EQ(TakeJournal(), (Journal{"hide:A", "show:B"}));
    EXPECT_EQ(holder->GetCurrentMenu()->Id, "B");
}

// The last page is never popped by Goback, so A stays visible and current. With nothing stacked
// the current page is null, which callers must expect.
TEST_F(MenusHolderTest, GobackWithOnePageKeepsItAndOnAnEmptyStackDoesNothing) {
    holder->Goback();
    EXPECT_EQ(holder->GetCurrentMenu(), nullptr);
    holder->Goto("A");
    TakeJournal();
    holder->Goback();
    EXPECT_EQ(TakeJournal(), Journal{});
    EXPECT_TRUE(pages["A"]->gameObject().activeSelf());
    EXPECT_EQ(holder->GetCurrentMenu()->Id, "A");
}

TEST_F(MenusHolderTest, DontHideOtherAndStaticPages) {
    pages["B"]->DontHideOther = true;
    pages["C"]->StaticMenu = true;
    holder->Goto("A");
    holder->Goto("B");
    EXPECT_TRUE(pages["A"]->gameObject().activeSelf()) << "an overlay leaves the page beneath visible";
    TakeJournal();
    // A was never hidden under the overlay, yet Goback still shows it, so a page's show handling
    // has to bear being run while the page is already visible.
    holder->Goback();
    EXPECT_EQ(TakeJournal(), (Journal{"hide:B", "show:A"})) << "the page beneath is shown once more";

    // The static page hides A and becomes current, but the stack still reads A. Finishing C later
    // hides only C and does not show A again.
    holder->Goto("C");
    EXPECT_EQ(TakeJournal(), (Journal{"show:C", "hide:A"}));
    EXPECT_EQ(StackIds(), Journal{"A"}) << "a static page is never stacked";
    EXPECT_EQ(holder->GetCurrentMenu()->Id, "C");
    holder->Finish("C");
    EXPECT_EQ(TakeJournal(), Journal{"hide:C"}) << "finishing a static page only hides it";
}

// The callback given to AddLastMenu runs in place of hiding the page, both on Goback and on
// Finish. It stays bound to the page after the page has left the stack, so a later plain Goto of B
// still ends in the override: the count goes from 1 to 2.
TEST_F(MenusHolderTest, OverriderReplacesHideAndStaysOnTheModel) {
    int overrides = 0;
    holder->Goto("A");
    holder->AddLastMenu("B", [&overrides] { ++overrides; });
    EXPECT_EQ(StackIds(), (Journal{"A", "B"}));
    TakeJournal();
    holder->Goback();
    EXPECT_EQ(overrides, 1);
    EXPECT_EQ(TakeJournal(), Journal{"show:A"}) << "B is not hidden by the framework";

    holder->Goto("B");
    holder->Finish("B");
    EXPECT_EQ(overrides, 2) << "the overrider is still attached";
    EXPECT_EQ(StackIds(), Journal{"A"});
}

TEST_F(MenusHolderTest, FinishRemovesTheFirstOccurrenceAndShowsTheTop) {
    holder->Goto("A");
    holder->Goto("B");
    holder->Goto("A");
    holder->Goto("C");
    TakeJournal();
    // The stack is A, B, A, C here. The lowest A goes, leaving B, A, C; A is hidden and C, still
    // on top, is shown once more.
    holder->Finish("A");
    EXPECT_EQ(StackIds(), (Journal{"B", "A", "C"}));
    EXPECT_EQ(TakeJournal(), (Journal{"hide:A", "show:C"}));
    EXPECT_EQ(holder->GetCurrentMenu()->Id, "C");

    holder->Finish("unknown");
    // With an id the matching entry goes, turning B, A, C into B, C; without one the top entry C
    // goes. Neither call touches visibility, unlike Finish.
    holder->RemoveFromLastMenu("A");
    EXPECT_EQ(StackIds(), (Journal{"B", "C"}));
    holder->RemoveFromLastMenu();
    EXPECT_EQ(StackIds(), Journal{"B"});
    EXPECT_EQ(TakeJournal(), Journal{}) << "removing from the stack shows or hides nothing";

    // A page can also finish itself, which takes it off its holder's stack just as the holder's
    // own call does.
    pages["B"]->Finish();
    EXPECT_TRUE(holder->BackStack().empty());
    EXPECT_EQ(TakeJournal(), Journal{"hide:B"});
}

TEST_F(MenusHolderTest, ResetAndBackMessages) {
    holder->Goto("A");
    holder->Goto("B");
    EventManager::TriggerEvent(UIEvent::Back{});
    EXPECT_EQ(StackIds(), Journal{"A"});
    holder->Goto("C");
    TakeJournal();
    // Both stacked pages get a hide, even A, which C had already hidden. The stack ends empty
    // while the current page still points to C, so a non-null current page does not prove that
    // anything is stacked.
    EventManager::TriggerEvent(UIEvent::ResetMenu{});
    EXPECT_EQ(TakeJournal(), (Journal{"hide:A", "hide:C"})) << "bottom to top";
    EXPECT_TRUE(holder->BackStack().empty());
    EXPECT_EQ(holder->GetCurrentMenu()->Id, "C") << "the current page is not changed";
}

TEST_F(MenusHolderTest, UnknownIdsLogAndChangeNothing) {
    holder->Goto("Nope");
    holder->AddLastMenu("Nope");
    const Journal lines = log.texts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "No intialized menu with id:Nope"), 2);
    EXPECT_TRUE(holder->BackStack().empty());
}

TEST_F(MenusHolderTest, NavigatorBindingsAndTheBackKey) {
    holder->Goto("A");
    holder->Goto("B");
    int clicks = 0;
    holder->SetupNavigator(MenusHolder::NavigatorType::Back, [&clicks] { ++clicks; });
    EXPECT_TRUE(backSign->activeSelf());
    EXPECT_FALSE(closeSign->activeSelf());
    // The key press is only seen when a frame runs, hence the Step, whereas Click acts at once.
    keys().Tap(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(StackIds(), Journal{"A"}) << "Back goes back before the callback";

    holder->SetupNavigator(MenusHolder::NavigatorType::Close, [&clicks] { clicks += 10; });
    EXPECT_FALSE(backSign->activeSelf());
    EXPECT_TRUE(closeSign->activeSelf());
    navigatorButton->Click();
    EXPECT_EQ(clicks, 11) << "the earlier binding was replaced";
    EXPECT_EQ(StackIds(), Journal{"A"});

    // An empty callback is accepted: the key press then changes nothing and the count stays at 11.
    // Custom uses the back sign, like Back.
    holder->SetupNavigator(MenusHolder::NavigatorType::Custom, nullptr);
    EXPECT_TRUE(backSign->activeSelf());
    EXPECT_FALSE(closeSign->activeSelf());
    keys().Tap(engine::KeyCode::Escape);
    Step();
    EXPECT_EQ(clicks, 11);
}

class MenusHolderPopulateTest : public MenuFixture {};

// The search finds three pages, but Menus ends with two entries: A was registered beforehand and
// is reported instead of being added twice, and B is added after it with its Holder set, so Goto
// can reach it.
TEST_F(MenusHolderPopulateTest, AutomaticSearchRegistersEachPageOnceWithOneWarning) {
    AddPage("A");
    AddPage("B", false);
    AddPage("", false);
    holder->UseAutomaticPopulate = true;
    WakeHolder();
    const Journal lines = log.texts();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Menu length:3"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "There's already menu with key: A"), 1);
    ASSERT_EQ(holder->Menus.size(), 2u);
    EXPECT_EQ(holder->Menus[1]->Id, "B");
    EXPECT_EQ(pages["B"]->Holder.get(), holder);
    holder->Goto("B");
    EXPECT_EQ(StackIds(), Journal{"B"});
}

}  // namespace
}  // namespace busgame::test
