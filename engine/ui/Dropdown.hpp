// A dropdown list: options with a caption showing the chosen one.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/ui/ActionEvent.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Text;

/// value() is an index into options, clamped to them (0 with no options). Choosing a value refreshes
/// the caption and runs onValueChanged when the index really changes.
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        /// Sprite name; empty for none.
        std::string image;
    };

    Dropdown() = default;
    Dropdown(const Dropdown&) = default;

    std::vector<OptionData> options;
    /// The caption text widget; shows the chosen option's text.
    Ref<Text> captionText;
    ActionEvent<int> onValueChanged;

    int value() const;
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    /// Picks the text form for a braced list of texts, which would otherwise match both forms.
    void AddOptions(std::initializer_list<std::string> texts) { AddOptions(std::vector<std::string>(texts)); }
    void AddOptions(const std::vector<OptionData>& more);
    /// Writes the chosen option's text into the caption (nothing without a caption).
    void RefreshShownValue();
    /// The chosen option's text; empty with no options.
    std::string shownText() const;

private:
    int ClampIndex(int index) const;
    void Set(int index, bool notify);

    int value_ = 0;
};

}  // namespace engine
