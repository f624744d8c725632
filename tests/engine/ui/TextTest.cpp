/*
 * Checks that rich text tags are removed from the plain form of a text while the raw string is
 * kept, and that world texts can be searched for separately from canvas texts.
 */
#include "engine/ui/Text.hpp"

#include <gtest/gtest.h>

#include "engine/ui/TextMesh.hpp"
#include "WidgetFixture.hpp"

using namespace engine;

namespace {

class TextTest : public busgame::test::WidgetFixture {};

TEST_F(TextTest, PlainTextStripsRichTextTags) {
    struct Case {
        const char* raw;
        const char* plain;
    };
    // Removing a sprite tag leaves the spaces on both sides of it, and a lone "<" is ordinary
    // text.
    const Case cases[] = {
        {"Rp. <size=40>20,000</size>", "Rp. 20,000"},
        {"<color=#FF0000FF>Late</color> by 3 min", "Late by 3 min"},
        {"Go <sprite name=\"bus\"> now", "Go  now"},
        {"a < b", "a < b"},
        {"", ""},
    };
    auto* text = Node("T")->AddComponent<Text>();
    for (const Case& c : cases) {
        text->SetText(c.raw);
        EXPECT_EQ(text->PlainText(), c.plain) << c.raw;
        EXPECT_EQ(text->text(), c.raw);
    }
    text->supportRichText = false;
    // Taken after the flag is changed, so that a difference can come only from SetText.
    const auto revision = TreeRevision::current();
    text->SetText("<b>x</b>");
    EXPECT_EQ(text->PlainText(), "<b>x</b>");
    EXPECT_NE(TreeRevision::current(), revision) << "readers of the tree learn that a text was set";
}

TEST_F(TextTest, WorldTextIsFoundApartFromCanvasTexts) {
    GameObject* accessory = Node("Plate");
    MakeText("Caption", "canvas", accessory);
    auto* world = Node("Lettering", accessory)->AddComponent<TextMesh>();
    world->SetText("BUS 1");
    // The canvas caption is the earlier child, so the search has to go by component type to reach
    // the lettering.
    EXPECT_EQ(accessory->GetComponentInChildren<TextMesh>(), world);
}

}  // namespace
