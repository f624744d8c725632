/*
 * Walks an object tree depth first, parents before children, to list what is shown or to find a
 * button. The public calls test the root with activeInHierarchy once; below it, activeSelf is
 * enough because an inactive object ends its branch. Listing and searching both take a button's
 * label from FirstText, so a label that was listed can be searched for.
 */
#include "engine/ui/UiDump.hpp"

#include <set>

#include "engine/core/GameObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace engine {

namespace {

/// First enabled Text on object or below it, skipping inactive objects.
const Text* FirstText(const GameObject& object) {
    if (!object.activeSelf()) return nullptr;
    for (const Text* text : object.GetComponents<Text>()) {
        if (text->enabled()) return text;
    }
    for (const auto& child : object.children()) {
        if (const Text* found = FirstText(*child)) return found;
    }
    return nullptr;
}

// Collects entries in visiting order. Buttons are handled before the texts of the same object and
// its children, so labels_ already holds a label when the walk reaches it.
class Walker {
public:
    std::vector<UiDump::Entry> entries;

    void Visit(const GameObject& object) {
        if (!object.activeSelf()) return;
        for (const Button* button : object.GetComponents<Button>()) {
            if (!button->enabled()) continue;
            const Text* label = FirstText(object);
            if (label) labels_.insert(label);
            entries.push_back({UiDump::Entry::Kind::Button, label ? label->PlainText() : std::string(),
                               object.name(), button->IsInteractable()});
        }
        for (const Text* text : object.GetComponents<Text>()) {
            // A button "Play" with a child Text "Start" gives one entry, "Start"; the child is
            // skipped here by pointer, so another Text with the same words is still listed.
            if (!text->enabled() || labels_.count(text)) continue;
            std::string shown = text->PlainText();
            // Tested after the tags are gone, so a text made of tags alone is left out too.
            if (shown.empty()) continue;
            entries.push_back({UiDump::Entry::Kind::Text, std::move(shown), object.name(), true});
        }
        for (const auto& child : object.children()) Visit(*child);
    }

private:
    std::set<const Text*> labels_;
};

Button* FindIn(const GameObject& object, std::string_view wanted) {
    if (!object.activeSelf()) return nullptr;
    for (Button* button : object.GetComponents<Button>()) {
        // The name is compared first, which saves the label search when it matches. An empty
        // `wanted` matches a button whose label is empty.
        if (button->enabled() && (object.name() == wanted || UiDump::ButtonLabel(*button) == wanted)) return button;
    }
    for (const auto& child : object.children()) {
        if (Button* found = FindIn(*child, wanted)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<UiDump::Entry> UiDump::Visible(const GameObject& root) {
    Walker walker;
    if (root.activeInHierarchy()) walker.Visit(root);
    // A member is not moved implicitly on return, so without std::move the list would be copied.
    return std::move(walker.entries);
}

std::vector<std::string> UiDump::VisibleText(const GameObject& root) {
    std::vector<std::string> lines;
    for (const Entry& entry : Visible(root)) {
        lines.push_back(entry.kind == Entry::Kind::Button ? "[" + entry.text + "]" : entry.text);
    }
    return lines;
}

std::string UiDump::ButtonLabel(const Button& button) {
    // Looks only from the button downwards, so a button under an inactive parent still reports its
    // label.
    const Text* label = FirstText(button.gameObject());
    return label ? label->PlainText() : std::string();
}

Button* UiDump::FindButton(const GameObject& root, std::string_view labelOrName) {
    return root.activeInHierarchy() ? FindIn(root, labelOrName) : nullptr;
}

}  // namespace engine
