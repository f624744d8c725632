/*
 * Turns the loaded scenes' live objects into keyed sections of text and clicks buttons found by
 * their label. Sections() runs four helpers that append to one list, and Find() searches a freshly
 * built list on each call. The popup functions read just the first popup, turn a language key into
 * its text and match that against the popup's lines; pressing then goes through Press() with the
 * label found. Fingerprint() walks the same objects as the helpers, so the two sides have to
 * change together. Nothing is cached here between calls.
 */
#include "content/InterfaceProbe.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/TreeRevision.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiDump.hpp"
#include "game/core/AdManager.hpp"
#include "game/core/GameController.hpp"
#include "game/core/HeaderMenu.hpp"
#include "game/core/InfoAreaController.hpp"
#include "game/core/LoadingListener.hpp"
#include "game/core/MenuController.hpp"
#include "game/core/Popup.hpp"
#include "game/core/RemoteConfigManager.hpp"

namespace {
// Serves as both the number of cells and the percent each cell stands for, which agree only
// because 10 times 10 is 100. With 20, ProgressBar would fill 50 / 20 = 2 of 20 cells at half way.
constexpr int kBarCells = 10;

// A null reference counts as not up, and an object that is itself switched on is still down while
// a parent is inactive.
bool IsUp(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

std::vector<std::string> Lines(const engine::GameObject& root) { return engine::UiDump::VisibleText(root); }

const char* LoadingName(LoadingMode mode) {
    switch (mode) {
        case LoadingMode::Plain: return "Plain";
        case LoadingMode::Text: return "Text";
        case LoadingMode::PlainTransparent: return "PlainTransparent";
    }
    // Reached only by a value outside the three named modes.
    return "?";
}

// The three checks are independent, so one listener can add a bar, an overlay and a streaming
// section at once, and several listeners can add sections with equal keys.
void AddLoading(std::vector<InterfaceProbe::Section>& out) {
    for (LoadingListener* listener : engine::FindObjectsOfType<LoadingListener>()) {
        // The bar is drawn once its run has displayed a value.
        if (listener->IsFullScreenShown() && listener->DisplayedProgress()) {
            out.push_back({"loading bar", {InterfaceProbe::ProgressBar(*listener->DisplayedProgress(),
                                                                       listener->FullScreenText())}});
        }
        if (const auto mode = listener->ShownLoading()) {
            std::vector<std::string> lines{LoadingName(*mode)};
            // Only the Text mode has words of its own to add after the mode name; the other modes
            // give a section of one line.
            if (*mode == LoadingMode::Text && listener->TextLoading) {
                const auto texts = Lines(*listener->TextLoading);
                lines.insert(lines.end(), texts.begin(), texts.end());
            }
            out.push_back({"loading overlay", std::move(lines)});
        }
        if (IsUp(listener->StreamerLoading)) {
            out.push_back({"streaming", {"loading the route"}});
        }
    }
}

void AddServices(std::vector<InterfaceProbe::Section>& out) {
    if (AdManager::instance != nullptr && IsUp(AdManager::instance->LoadingAds)) {
        out.push_back({"advertisement", Lines(*AdManager::instance->LoadingAds)});
    }
    for (RemoteConfigManager* remote : engine::FindObjectsOfType<RemoteConfigManager>()) {
        if (IsUp(remote->NetworkPanel)) {
            out.push_back({"network", Lines(*remote->NetworkPanel)});
        }
    }
}

void AddPages(std::vector<InterfaceProbe::Section>& out) {
    // Popups are held back and appended after the loop, so they follow the header and the pages
    // whatever order the search returns the objects in.
    std::vector<InterfaceProbe::Section> popups;
    for (MenuController* page : engine::FindObjectsOfType<MenuController>()) {
        const engine::GameObject& object = page->gameObject();
        // The special kinds are tested before the fallback, because they too arrive as
        // MenuController and would otherwise be listed as pages. A plain page with MenuId
        // "MainMenu" gets the key "page MainMenu".
        if (dynamic_cast<HeaderMenu*>(page) != nullptr) {
            out.push_back({"header", Lines(object)});
        } else if (dynamic_cast<Popup*>(page) != nullptr) {
            popups.push_back({"popup", Lines(object)});
        } else {
            out.push_back({"page " + page->MenuId, Lines(object)});
        }
    }
    out.insert(out.end(), popups.begin(), popups.end());
}

void AddNotifications(std::vector<InterfaceProbe::Section>& out) {
    for (InfoAreaController* area : engine::FindObjectsOfType<InfoAreaController>()) {
        if (area->IsShown() && area->targetRect) {
            out.push_back({"notification", Lines(area->targetRect->gameObject())});
        }
    }
}

// Appends the raw bytes of a value: the fingerprint is compared, never read.
template <class T>
void Put(std::string& out, const T& value) {
    // Copies the object's own bytes, so it suits plain values such as numbers, flags and pointers.
    // A type that holds its content elsewhere needs an overload, as strings have below.
    out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// Overload resolution prefers this to the template for strings. The length goes first so that
// neighbouring texts cannot run together: "ab" then "c" differs from "a" then "bc".
void Put(std::string& out, const std::string& text) {
    Put(out, text.size());
    out += text;
}

// Records which object it is by its address, without reading it, so null is a valid input and
// differs from any live object.
void PutObject(std::string& out, const engine::Object* object) { Put(out, static_cast<const void*>(object)); }

void FingerprintLoading(std::string& out) {
    for (const LoadingListener* listener : engine::FindObjectsOfType<LoadingListener>()) {
        PutObject(out, listener);
        Put(out, listener->IsFullScreenShown());
        const std::optional<float> progress = listener->DisplayedProgress();
        // Written apart from the value, because no progress and a progress of 0 both put 0.0 on
        // the next line.
        Put(out, progress.has_value());
        Put(out, progress.value_or(0.0f));
        Put(out, listener->FullScreenText());
        const auto mode = listener->ShownLoading();
        Put(out, mode.has_value() ? static_cast<int>(*mode) : -1);
        PutObject(out, listener->TextLoading.get());
        PutObject(out, listener->StreamerLoading.get());
    }
}

void FingerprintOthers(std::string& out) {
    // Goes in even when null, so that the manager's appearing or vanishing changes the
    // fingerprint.
    PutObject(out, AdManager::instance);
    if (AdManager::instance != nullptr) {
        PutObject(out, AdManager::instance->LoadingAds.get());
    }
    for (const RemoteConfigManager* remote : engine::FindObjectsOfType<RemoteConfigManager>()) {
        PutObject(out, remote->NetworkPanel.get());
    }
    for (const MenuController* page : engine::FindObjectsOfType<MenuController>()) {
        PutObject(out, page);
        // The MenuId is part of the page's section key, so a change in it alone has to show.
        Put(out, page->MenuId);
    }
    for (const InfoAreaController* area : engine::FindObjectsOfType<InfoAreaController>()) {
        PutObject(out, area);
        Put(out, area->IsShown());
        PutObject(out, area->targetRect.get());
    }
}

/// What the language table says for `key`; the key itself when there is no table or no such text.
std::string LanguageText(const std::string& key) {
    const GameController* gc = GameController::Instance();
    return gc != nullptr ? gc->GetLanguage(key).value_or(key) : key;
}

/// The texts of the open popup (the first, as Find gives it), without reading the rest of the screen.
std::vector<std::string> PopupLines() {
    const Popup* popup = engine::FindObjectOfType<Popup>();
    return popup != nullptr ? Lines(popup->gameObject()) : std::vector<std::string>{};
}

// The length check comes first: it keeps front() and back() off an empty line and lets PopupButton
// subtract 2 from the size without wrapping round.
bool IsButton(const std::string& line) { return line.size() >= 2 && line.front() == '[' && line.back() == ']'; }

// A match that cannot be operated now counts as no match, which lets Press go on to the next popup
// or root object.
engine::Button* FindIn(const engine::GameObject& root, std::string_view label) {
    engine::Button* button = engine::UiDump::FindButton(root, label);
    return button != nullptr && button->CanBeOperated() ? button : nullptr;
}
}  // namespace

std::vector<InterfaceProbe::Section> InterfaceProbe::Sections() {
    std::vector<Section> out;
    AddLoading(out);
    AddServices(out);
    AddPages(out);
    AddNotifications(out);
    return out;
}

// Whatever an Add helper newly reads outside the object tree must be put in here too, or a change
// in it would leave the fingerprint equal while the sections differ.
std::string InterfaceProbe::Fingerprint() {
    std::string out;
    Put(out, engine::TreeRevision::current());
    FingerprintLoading(out);
    FingerprintOthers(out);
    return out;
}

// When several sections share a key, the first in list order wins. IsOpen relies on the empty key
// returned for no match.
InterfaceProbe::Section InterfaceProbe::Find(std::string_view key) {
    for (Section& section : Sections()) {
        if (section.key == key) {
            return section;
        }
    }
    return {};
}

bool InterfaceProbe::IsFullScreenLoading() {
    for (const LoadingListener* listener : engine::FindObjectsOfType<LoadingListener>()) {
        if (listener->IsFullScreenShown()) {
            return true;
        }
    }
    return false;
}

// Searching popups first keeps a label that also occurs on a page below from being pressed there.
// The search ends at the first operable match, and the answer is then whatever its Click()
// returns.
bool InterfaceProbe::Press(std::string_view label) {
    for (Popup* popup : engine::FindObjectsOfType<Popup>()) {
        if (engine::Button* button = FindIn(popup->gameObject(), label)) {
            return button->Click();
        }
    }
    for (int index = 0; index < engine::SceneManager::sceneCount(); ++index) {
        engine::Scene* scene = engine::SceneManager::GetSceneAt(index);
        if (scene == nullptr) {
            continue;
        }
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            if (engine::Button* button = FindIn(*root, label)) {
                return button->Click();
            }
        }
    }
    return false;
}

bool InterfaceProbe::PopupShows(const std::string& languageKey) {
    const std::string text = LanguageText(languageKey);
    const std::vector<std::string> lines = PopupLines();
    // An empty text has to be ruled out, since find("") succeeds on every line and any popup with
    // a line would seem to show it.
    return !text.empty() && std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

std::string InterfaceProbe::PopupButton(const std::string& languageKey) {
    const std::string text = LanguageText(languageKey);
    for (const std::string& line : PopupLines()) {
        if (!IsButton(line)) continue;
        const std::string label = line.substr(1, line.size() - 2);
        const std::size_t start = label.find_first_not_of(" \t");
        // For the line "[  Buy 500]" and the text "Buy", start is 2 and the comparison matches
        // there. The label is returned with its leading blanks, as the popup lists it. A label of
        // blanks alone has no start and is passed over.
        if (start != std::string::npos && label.compare(start, text.size(), text) == 0) return label;
    }
    return {};
}

bool InterfaceProbe::PressPopupButton(const std::string& languageKey) {
    const std::string label = PopupButton(languageKey);
    return !label.empty() && Press(label);
}

// The lines "Shop" and "[Buy\n500]" come out as "Shop [Buy 500]".
std::string InterfaceProbe::PopupLine() {
    std::string joined;
    for (const std::string& line : PopupLines()) {
        joined += (joined.empty() ? "" : " ") + line;
    }
    // One line of output: the labels that break their price onto a second line are joined with a space.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    return joined;
}

std::string InterfaceProbe::ProgressBar(float percent, const std::string& message) {
    const float shown = std::clamp(percent, 0.0f, 100.0f);
    const int whole = static_cast<int>(std::floor(shown));
    // The upper bound keeps the count of dots below from going negative, which would turn into a
    // huge size in the cast.
    const int cells = std::min(kBarCells, whole / kBarCells);
    // Appended piece by piece: g++ 12 warns falsely of overlapping copies on a chain of concatenations.
    std::string bar = "[";
    bar.append(static_cast<std::size_t>(cells), '#');
    bar.append(static_cast<std::size_t>(kBarCells - cells), '.');
    bar += "] ";
    bar += std::to_string(whole);
    bar += '%';
    if (!message.empty()) {
        bar += " " + message;
    }
    return bar;
}
