/*
 * Checks the editing life of an input field: activation gives it focus, text changes are notified,
 * and ending the edit reports the final text once. The fixture joins the field to a shown text and
 * a placeholder, and both of its listeners write to the same calls log, so the tests can compare
 * the order of the two kinds of event.
 */
#include "engine/ui/InputField.hpp"

#include <gtest/gtest.h>

#include "engine/core/ObjectTemplate.hpp"
#include "engine/ui/Text.hpp"
#include "WidgetFixture.hpp"

using namespace engine;

namespace {

class InputFieldTest : public busgame::test::WidgetFixture {
protected:
    InputFieldTest() {
        GameObject* object = Node("NameField");
        field = object->AddComponent<InputField>();
        shown = MakeText("Text", "", object);
        hint = MakeText("Placeholder", "Enter name", object);
        field->textComponent = shown;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& t) { calls.push_back("changed " + t); });
        field->onEndEdit.AddListener([this](const std::string& t) { calls.push_back("end " + t); });
    }
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;
};

TEST_F(InputFieldTest, TypingNotifiesChangesAndEndingTheEditReportsTheText) {
    field->ActivateInputField();
    EXPECT_TRUE(field->isFocused());
    field->SetText("Bus");
    // Setting the same text again is no change, so the log holds a single "changed Bus".
    field->SetText("Bus");
    field->SetText("Bus 1");
    field->DeactivateInputField();
    // The field has already lost focus here, so a second "end" entry must not appear.
    field->DeactivateInputField();
    EXPECT_EQ(calls, (std::vector<std::string>{"changed Bus", "changed Bus 1", "end Bus 1"}));
    EXPECT_EQ(shown->text(), "Bus 1");
    // The placeholder is hidden through its enabled flag while there is text, and returns when the
    // text is emptied.
    EXPECT_FALSE(hint->enabled());
    field->SetText("");
    EXPECT_TRUE(hint->enabled());
}

TEST_F(InputFieldTest, EndEditOnlyAfterActivationOfAnOperableField) {
    // Nothing is being edited yet, so this must leave the log empty.
    field->DeactivateInputField();
    field->interactable = false;
    field->ActivateInputField();
    EXPECT_FALSE(field->isFocused());
    field->interactable = true;
    field->ActivateInputField();
    field->SetTextWithoutNotify("quiet");
    // Deactivating the object ends the edit as well. The log then has "end quiet" but no "changed
    // quiet", because the text was set silently.
    field->gameObject().SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"end quiet"}));
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, CharacterLimitCountsCodePoints) {
    field->characterLimit = 3;
    field->SetText("abcdef");
    EXPECT_EQ(field->text(), "abc");
    field->SetText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");  // four two-byte letters
    // Three letters remain, which is six bytes; a limit counted in bytes would cut the second
    // letter in half.
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9\xC3\xA9");
}

TEST_F(InputFieldTest, CloneIsNotBeingEdited) {
    field->ActivateInputField();
    field->SetText("abc");
    auto* copy = Instantiate(field->gameObject())->GetComponent<InputField>();
    EXPECT_EQ(copy->text(), "abc");
    EXPECT_FALSE(copy->isFocused());
    // The clone's reference must lead to its own "Text" child, or typing in the copy would alter
    // the original's label.
    EXPECT_EQ(copy->textComponent.get(), copy->gameObject().transform().Find("Text")->gameObject().GetComponent<Text>());
}

}  // namespace
