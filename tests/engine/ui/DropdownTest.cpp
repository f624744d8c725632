/*
 * Checks how a dropdown keeps its chosen index, its caption text and its change notifications in
 * step. The fixture wires one dropdown to a caption, and the tests call Listen at the moment from
 * which notifications should be recorded in seen. Indexes outside the options are clamped both
 * when set and when read.
 */
#include "engine/ui/Dropdown.hpp"

#include <gtest/gtest.h>

#include "engine/ui/Text.hpp"
#include "WidgetFixture.hpp"

using namespace engine;

namespace {

class DropdownTest : public busgame::test::WidgetFixture {
protected:
    DropdownTest() {
        GameObject* object = Node("Resolutions");
        dropdown = object->AddComponent<Dropdown>();
        caption = MakeText("Label", "", object);
        dropdown->captionText = caption;
    }
    void Listen() {
        dropdown->onValueChanged.AddListener([this](int i) { seen.push_back(i); });
    }
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> seen;
};

TEST_F(DropdownTest, SelectionBeforeTheListenerIsAttachedChangesNothingLater) {
    dropdown->ClearOptions();
    dropdown->AddOptions({"1280x720", "1600x900", "1920x1080"});
    // Filling an empty list shows its first option in the caption without any selection call.
    EXPECT_EQ(caption->text(), "1280x720");
    dropdown->SetValue(2);
    Listen();
    EXPECT_EQ(caption->text(), "1920x1080");
    EXPECT_TRUE(seen.empty());

    // Index 2 is already chosen, so this call adds nothing to seen and 0 is the single entry.
    dropdown->SetValue(2);
    dropdown->SetValue(0);
    EXPECT_EQ(seen, (std::vector<int>{0}));
    EXPECT_EQ(caption->text(), "1280x720");
}

TEST_F(DropdownTest, ValueClampsToTheOptions) {
    dropdown->AddOptions({"a", "b", "c"});
    Listen();
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2);
    dropdown->SetValue(-3);
    EXPECT_EQ(dropdown->value(), 0);
    // Listeners get the clamped index, not the requested one: 7 arrives as 2 and -3 as 0.
    EXPECT_EQ(seen, (std::vector<int>{2, 0}));

    // Fewer options than the chosen index: the index read and the caption stay within them.
    dropdown->SetValue(2);
    // The list is changed directly, with no call that could correct the stored 2, so value() has
    // to clamp on reading: two options give 1.
    dropdown->options.pop_back();
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(dropdown->shownText(), "b");
}

TEST_F(DropdownTest, WithoutOptionsNothingIsChosenOrNotified) {
    Listen();
    dropdown->SetValue(3);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->shownText(), "");
    EXPECT_TRUE(seen.empty());

    dropdown->AddOptions({"x", "y"});
    dropdown->SetValue(1);
    dropdown->ClearOptions();
    // Clearing takes the index from 1 back to 0 and blanks the caption.
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");
}

}  // namespace
