// Reads the interface of the loaded scenes as a player sees it and presses its buttons by their labels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// What is on screen, in sections: the loading bar, the small loading overlays, the streaming and
/// advertisement overlays, the no-network panel, the header bar, each open page, the popup and the
/// notification. The runner prints the sections that open or change; the runner's driver and the
/// end-to-end tests press buttons through it as a player would tap them.
class InterfaceProbe {
public:
    struct Section {
        /// Identifies the piece of furniture ("loading bar", "loading overlay", "popup", "page MainMenu", ...).
        std::string key;
        /// Its visible texts; a button as "[label]".
        std::vector<std::string> lines;
        bool operator==(const Section&) const = default;
    };

    /// The sections on screen now, in the order above.
    static std::vector<Section> Sections();
    /// Everything Sections() reads apart from the object tree's texts and switches (which the engine's
    /// TreeRevision counts), together with that count: while it stays equal, so do the sections.
    static std::string Fingerprint();
    /// The section with that key, or none (an empty key) when it is not on screen.
    static Section Find(std::string_view key);
    static bool IsOpen(std::string_view key) { return !Find(key).key.empty(); }
    /// A full-screen loading panel is up (also before its bar has shown a value).
    static bool IsFullScreenLoading();

    /// Taps the first button labelled (or named) `label` that a player could tap now, looking in
    /// the open popups first and then in every loaded scene; false when there is none.
    static bool Press(std::string_view label);

    /// The open popup shows the text that the language table gives `languageKey` (as its title,
    /// its message or a button's label), as a player reads it on screen.
    static bool PopupShows(const std::string& languageKey);
    /// The label of the open popup's button whose text begins with the language text of
    /// `languageKey` (tabs and spaces before it ignored); empty when it offers none.
    static std::string PopupButton(const std::string& languageKey);
    /// Taps that button of the open popup; false when it offers none.
    static bool PressPopupButton(const std::string& languageKey);
    /// The open popup's texts on one line ("Title Message [Button] ..."), empty without a popup.
    static std::string PopupLine();

    /// The loading bar as text: ten cells, "#" for each full tenth, then the whole percent and the
    /// message, e.g. "[#####.....] 50% Loading". The percent is clamped to 0..100.
    static std::string ProgressBar(float percent, const std::string& message);
};
