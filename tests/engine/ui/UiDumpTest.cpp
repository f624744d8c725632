/*
 * Checks the textual view of a page: which texts and buttons count as visible, in what order they
 * are listed, and how a button is found by its label or object name. The fixture builds a page
 * that mixes shown, hidden, disabled and empty items, and the tests then switch parts on and off
 * and list it again.
 */
#include "engine/ui/UiDump.hpp"

#include <gtest/gtest.h>

#include "engine/ui/Image.hpp"
#include "WidgetFixture.hpp"

using namespace engine;

namespace {

/// A popup-like page: title, message, a row of two buttons, a hidden close button and a disabled text.
class UiDumpTest : public busgame::test::WidgetFixture {
protected:
    UiDumpTest() {
        page = Node("Popup");
        MakeText("Title", "<b>Are you sure?</b>", page);
        MakeText("Message", "Exit the game", page);
        GameObject* row = Node("Buttons", page);
        yes = MakeButton("YesButton", "Yes", row);
        // An image on a button must not add an entry to the list.
        yes->gameObject().AddComponent<Image>();
        no = MakeButton("NoButton", "Cancel", row);
        no->interactable = false;
        close = MakeButton("Close", "X", page);
        close->gameObject().SetActive(false);
        // Here the component is disabled while its object stays active, unlike the Close button,
        // whose whole object is inactive.
        MakeText("Hidden", "disabled text", page)->SetEnabled(false);
        MakeText("Empty", "", page);
    }
    GameObject* page = nullptr;
    Button* yes = nullptr;
    Button* no = nullptr;
    Button* close = nullptr;
};

TEST_F(UiDumpTest, ListsVisibleTextsAndButtonLabelsInHierarchyOrder) {
    // Tags are stripped and button labels get brackets. A button that is not interactable is still
    // listed, and its label does not appear a second time as a plain text.
    EXPECT_EQ(UiDump::VisibleText(*page),
              (std::vector<std::string>{"Are you sure?", "Exit the game", "[Yes]", "[Cancel]"}));
    const auto entries = UiDump::Visible(*page);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[2].objectName, "YesButton");
    EXPECT_TRUE(entries[2].interactable);
    EXPECT_FALSE(entries[3].interactable);

    close->gameObject().SetActive(true);
    // Child 2 is the button row, after the title and the message, so hiding it takes both of its
    // buttons out.
    page->transform().GetChild(2)->gameObject().SetActive(false);
    EXPECT_EQ(UiDump::VisibleText(*page), (std::vector<std::string>{"Are you sure?", "Exit the game", "[X]"}));

    page->SetActive(false);
    EXPECT_TRUE(UiDump::VisibleText(*page).empty());
}

TEST_F(UiDumpTest, FindsButtonsByLabelOrObjectNameAmongActiveOnes) {
    EXPECT_EQ(UiDump::FindButton(*page, "Yes"), yes);
    EXPECT_EQ(UiDump::FindButton(*page, "NoButton"), no);
    EXPECT_EQ(UiDump::FindButton(*page, "X"), nullptr) << "inactive";
    EXPECT_EQ(UiDump::FindButton(*page, "Exit the game"), nullptr) << "a text, not a button";
    EXPECT_EQ(UiDump::ButtonLabel(*no), "Cancel");

    int clicks = 0;
    yes->onClick.AddListener([&clicks] { ++clicks; });
    UiDump::FindButton(*page, "Yes")->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiDumpTest, ButtonLabelSkipsAnInactiveFirstText) {
    Button* button = MakeButton("Play", "Hidden label", page);
    // Child 0 is the label that MakeButton created. Once it is inactive, the next active text
    // below the button supplies the label.
    button->transform().GetChild(0)->gameObject().SetActive(false);
    MakeText("Shown", "Play now", &button->gameObject());
    EXPECT_EQ(UiDump::ButtonLabel(*button), "Play now");
    // The button was added to the page last, so hierarchy order puts it at the end.
    EXPECT_EQ(UiDump::VisibleText(*page).back(), "[Play now]");
}

}  // namespace
