// Localised labels: a component beside a text widget that shows its language key's text when enabled.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"

namespace engine {
class Text;
}

/// Each time it is enabled it waits until the game controller exists, then sets the widget's text
/// to the language table's text of `languageKey` (the key itself when the table lacks it). With
/// `valueParams` set, that text is a composite pattern ("{0}", "{1}" ...) filled with them, and the
/// parameters are dropped: a later enabling shows the pattern unless new ones are set. A table
/// loaded later changes an enabled label only at its next enabling.
class MultilanguageText : public engine::Behaviour {
public:
    std::string languageKey;
    /// The text widget on the same object, taken when loaded; none leaves the component inert.
    engine::Ref<engine::Text> textComp;
    std::optional<std::vector<std::string>> valueParams;

    /// Sets the values for the placeholders; they are used at the next enabling.
    void SetLanguageParam(std::vector<std::string> values);

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Refresh();
};

/// The same for the rich-text renderer's widget. The engine draws rich text with the one text
/// widget (engine::Text with supportRichText), so this differs only in name, kept because scenes
/// place it.
class MultilanguageTMPro : public MultilanguageText {};
