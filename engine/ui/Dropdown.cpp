/*
 * Keeps the chosen index valid against a public option list that can change at any time. Both
 * setters go through Set, which stores the clamped index, refreshes the caption and then notifies;
 * readers clamp again through value().
 */
#include "engine/ui/Dropdown.hpp"

#include "engine/math/Mathf.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

int Dropdown::ClampIndex(int index) const {
    if (options.empty()) return 0;
    return Mathf::Clamp(index, 0, static_cast<int>(options.size()) - 1);
}

int Dropdown::value() const { return ClampIndex(value_); }

void Dropdown::SetValue(int index) { Set(index, true); }

void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

void Dropdown::Set(int index, bool notify) {
    // With no options there is nothing to choose; the index stays as it is.
    if (options.empty()) return;
    const int next = ClampIndex(index);
    // Compares with the clamped value: if value_ is 4 and options shrink to 2, value() is 1, so
    // setting 1 stores it without notifying.
    const bool changed = next != value();
    value_ = next;
    if (!changed) return;
    // The caption comes first so that listeners already find it updated.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(next);
}

// Resets the index without running onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) options.push_back({text, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get()) caption->SetText(shownText());
}

std::string Dropdown::shownText() const {
    if (options.empty()) return {};
    return options[static_cast<std::size_t>(value())].text;
}

}  // namespace engine
