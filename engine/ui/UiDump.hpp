// Reads an interface tree as a player sees it: the visible texts and buttons, and buttons by label.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Button;
class GameObject;

/// What the runner prints and its driver presses. Only objects active in the hierarchy with enabled
/// components count; texts are read without rich-text tags.
class UiDump {
public:
    struct Entry {
        enum class Kind { Text, Button };
        Kind kind = Kind::Text;
        /// The text shown; for a button its label (the first visible Text below it, empty if none).
        std::string text;
        /// Name of the object carrying the Text or Button.
        std::string objectName;
        /// For a button: whether a tap would be taken now.
        bool interactable = true;
        bool operator==(const Entry&) const = default;
    };

    /// Texts and buttons under root (root included), in hierarchy order. A Text that serves as a
    /// button's label is listed once, as the button. Empty texts are left out.
    static std::vector<Entry> Visible(const GameObject& root);
    /// The same as lines: a text as itself, a button as "[label]".
    static std::vector<std::string> VisibleText(const GameObject& root);

    /// A button's label: the first Text in it or below it that is active, without tags.
    static std::string ButtonLabel(const Button& button);
    /// First button under root, active in the hierarchy and enabled, whose label or object name equals
    /// labelOrName; nullptr when none.
    static Button* FindButton(const GameObject& root, std::string_view labelOrName);
};

}  // namespace engine
