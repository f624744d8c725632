/*
 * Holds the typed text and the editing focus. Both setters go through Set, which cuts the text,
 * stores it, updates the two widgets and then notifies. Focus ends through DeactivateInputField,
 * also when the field is disabled.
 */
#include "engine/ui/InputField.hpp"

#include "engine/ui/Text.hpp"

namespace engine {

namespace {

/// Cuts text after `limit` UTF-8 code points, never inside one.
std::string CutToCodePoints(std::string text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes (10xxxxxx) do not count: with limit 2, "aéb" is cut at b, leaving
        // three bytes.
        if ((byte & 0xC0) == 0x80) continue;
        if (count == limit) {
            text.resize(i);
            break;
        }
        ++count;
    }
    return text;
}

}  // namespace

InputField::InputField(const InputField& other)
    : Selectable(other),
      characterLimit(other.characterLimit),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      text_(other.text_) {}

void InputField::SetText(std::string text) { Set(std::move(text), true); }

void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool notify) {
    text = CutToCodePoints(std::move(text), characterLimit);
    // Compared after the cut, so text added beyond the limit is no change.
    if (text == text_) return;
    text_ = std::move(text);
    if (Text* shown = textComponent.get()) shown->SetText(text_);
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (CanBeOperated()) focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that deactivates the field again causes no second
    // onEndEdit.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() { DeactivateInputField(); }

}  // namespace engine
