/*
 * Operates the settings page through its own widgets and reports what it shows and what ends up
 * stored. Run starts the session, opens the page, prints it, applies the requested changes, closes
 * the page and only then prints the stored values. Controls maps each key to one widget of the
 * live page, and Read and Apply work on that mapping. Changes are checked as a whole before the
 * first one touches a widget.
 */
#include "app/SettingsCommand.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include <fmt/format.h>

#include "content/InterfaceProbe.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "game/core/SettingsMenu.hpp"
#include "game/core/StringManager.hpp"

namespace {
// Upper limit in frames for each of the two waits, the page opening and the page closing.
constexpr int kMaxWaitFrames = 600;

// Works byte by byte; the unsigned char parameter matters because tolower is undefined for
// negative values.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The text a player sees on the toggle, or the object's name when it has no text below it. Read
// prints this label and Apply matches against it.
std::string LabelOf(const engine::Toggle& toggle) {
    const engine::Text* text = toggle.gameObject().GetComponentInChildren<engine::Text>(true);
    return text != nullptr ? text->PlainText() : toggle.gameObject().name();
}

// Looks at direct children only and keeps their order; a toggle nested deeper is not found.
std::vector<engine::Toggle*> RadioButtons(const engine::GameObject& group) {
    std::vector<engine::Toggle*> toggles;
    const engine::Transform& at = group.transform();
    for (int index = 0; index < at.childCount(); ++index) {
        if (auto* toggle = at.GetChild(index)->gameObject().GetComponent<engine::Toggle>()) {
            toggles.push_back(toggle);
        }
    }
    return toggles;
}

// Finds a radio group through one of its buttons. An unset toggle or one without a parent gives
// null, which makes Controls drop the entry.
engine::GameObject* ParentOf(const engine::Ref<engine::Toggle>& toggle) {
    if (!toggle || toggle->transform().parent() == nullptr) {
        return nullptr;
    }
    return &toggle->transform().parent()->gameObject();
}

// The whole text must be a number: "50" passes, while "50%" leaves a character over and "+5" is
// not accepted by from_chars. "inf" and "nan" do parse, so the finite check turns them away.
std::optional<float> ParseNumber(const std::string& text) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Drops trailing zeros and keeps up to six significant digits: 50.0 prints as "50", 0.25 as
// "0.25".
std::string FormatNumber(float value) { return fmt::format("{:g}", value); }
}  // namespace

SettingsCommand::SettingsCommand(Options options, std::ostream& out)
    : options_(std::move(options)), out_(out), session_(options_.session, out) {}

// A fixed list kept apart from the table in Controls, so a key added to one must be added to the
// other. It does not depend on which widgets the scene has.
std::vector<std::string> SettingsCommand::Keys() {
    return {"steer", "sensitivity", "side",     "schedule", "timeCycle",   "rain",        "graphics",
            "light", "shadows",     "traffic",  "driverPosition", "leftMirror", "rightMirror"};
}

// Each entry fills one of the three widget pointers. Entries whose widget is missing are removed
// at the end, which is why Read and Apply may use the radio group unchecked once slider and toggle
// are null.
std::vector<SettingsCommand::Control> SettingsCommand::Controls(const SettingsMenu& page) {
    const auto group = [](const engine::Ref<engine::GameObject>& object) { return object.get(); };
    std::vector<Control> controls{
        {"steer", group(page.steerTypeToggleGroup), nullptr, nullptr},
        {"sensitivity", nullptr, nullptr, page.sensitivitySlider.get()},
        {"side", ParentOf(page.steerLeftToggle), nullptr, nullptr},
        {"schedule", ParentOf(page.scheduleMorningToggle), nullptr, nullptr},
        {"timeCycle", nullptr, page.timeCycleToggle.get(), nullptr},
        {"rain", nullptr, page.rainToggle.get(), nullptr},
        {"graphics", group(page.graphicToggleGroup), nullptr, nullptr},
        {"light", group(page.lightToggleGroup), nullptr, nullptr},
        {"shadows", group(page.shadowsToggleGroup), nullptr, nullptr},
        {"traffic", page.trafficDensityToggle.empty() ? nullptr : ParentOf(page.trafficDensityToggle.front()),
         nullptr, nullptr},
        {"driverPosition", nullptr, nullptr, page.driverPosition.get()},
        {"leftMirror", nullptr, page.leftRearviewToggle.get(), nullptr},
        {"rightMirror", nullptr, page.rightRearviewToggle.get(), nullptr},
    };
    // A scene may leave optional widgets out.
    std::erase_if(controls, [](const Control& c) { return !c.radioGroup && !c.toggle && !c.slider; });
    return controls;
}

std::string SettingsCommand::Read(const Control& control) {
    if (control.slider != nullptr) {
        return FormatNumber(control.slider->value());
    }
    if (control.toggle != nullptr) {
        return control.toggle->isOn() ? "on" : "off";
    }
    // Collects every button that is on, so two lit buttons would show as "Low, High" and none as
    // "(none)".
    std::string shown;
    for (const engine::Toggle* toggle : RadioButtons(*control.radioGroup)) {
        if (toggle->isOn()) {
            shown += (shown.empty() ? "" : ", ") + LabelOf(*toggle);
        }
    }
    return shown.empty() ? "(none)" : shown;
}

// With dryRun the value is judged by the same branches but no widget is touched, so the check and
// the real run cannot disagree about what is valid.
bool SettingsCommand::Apply(const Control& control, const std::string& value, bool dryRun) {
    if (control.slider != nullptr) {
        const auto number = ParseNumber(value);
        if (!number) {
            return false;
        }
        if (!dryRun) {
            control.slider->SetValue(*number);  // as a drag to that point
        }
        return true;
    }
    if (control.toggle != nullptr) {
        const std::string wanted = Lower(value);
        if (wanted != "on" && wanted != "off") {
            return false;
        }
        // A click flips the toggle, so it is sent only when the state differs; asking for "on"
        // while it is on does nothing and still succeeds.
        if (!dryRun && control.toggle->isOn() != (wanted == "on")) {
            control.toggle->Click();
        }
        return true;
    }
    // Labels are compared without regard to case and the first match wins. A button that is
    // already on is not tapped again.
    for (engine::Toggle* toggle : RadioButtons(*control.radioGroup)) {
        if (Lower(LabelOf(*toggle)) == Lower(value)) {
            if (!dryRun && !toggle->isOn()) {
                toggle->Click();
            }
            return true;
        }
    }
    return false;
}

int SettingsCommand::Run() {
    if (!session_.Start() || !session_.ReachMainMenu()) {
        return 1;
    }
    out_ << "busgame: tap [Settings]\n";
    // The wait starts only if the tap succeeded, and the page object is looked up only after the
    // wait has seen it open.
    if (!InterfaceProbe::Press("Settings") ||
        !session_.StepUntil([] { return InterfaceProbe::IsOpen("page SettingsMenu"); }, kMaxWaitFrames,
                            "the settings page")) {
        return 1;
    }
    const SettingsMenu* page = engine::FindObjectOfType<SettingsMenu>();
    PrintPage(*page);
    if (!ApplyChanges(*page)) {
        return 1;
    }
    // Without changes the second printout would repeat the first.
    if (!options_.changes.empty()) {
        PrintPage(*page);
    }
    out_ << "busgame: tap [Close]\n";
    if (!InterfaceProbe::Press("Close") ||
        !session_.StepUntil([] { return !InterfaceProbe::IsOpen("page SettingsMenu"); }, kMaxWaitFrames,
                            "the settings page to close")) {
        return 1;
    }
    // Closing the page is what saves the settings, so the stored values are read after the wait
    // for it to close.
    PrintStored();
    session_.Stop();
    return 0;
}

// Two passes: the first checks every change and stops at the first bad one, the second applies
// them. One wrong entry therefore leaves the page untouched.
bool SettingsCommand::ApplyChanges(const SettingsMenu& page) {
    const std::vector<Control> controls = Controls(page);
    std::vector<std::pair<const Control*, std::string>> planned;
    for (const std::string& change : options_.changes) {
        // Splits at the first equals sign, so a value may contain further ones. Without any, the
        // whole text becomes the key and the test below rejects it.
        const auto equals = change.find('=');
        const std::string key = change.substr(0, equals);
        const auto control = std::find_if(controls.begin(), controls.end(), [&key](const Control& c) {
            return Lower(c.key) == Lower(key);
        });
        // The order of these tests matters: the control is dereferenced and the value cut out only
        // once both are known to exist.
        if (equals == std::string::npos || control == controls.end() ||
            !Apply(*control, change.substr(equals + 1), true)) {
            out_ << "busgame: cannot set \"" << change << "\"; keys: " << fmt::format("{}", fmt::join(Keys(), ", "))
                 << '\n';
            return false;
        }
        // Stores a pointer into the controls vector, which must not change size until the second
        // pass is done.
        planned.emplace_back(&*control, change.substr(equals + 1));
    }
    // Runs in the order given, so when a key appears twice the later value is the one that stays.
    // The result needs no check because the dry run accepted the same value.
    for (const auto& [control, value] : planned) {
        out_ << "busgame: set " << control->key << " to " << value << '\n';
        Apply(*control, value, false);
    }
    return true;
}

// Builds the control list afresh and reads the widgets as they are now, so the printout after the
// changes shows their effect.
void SettingsCommand::PrintPage(const SettingsMenu& page) {
    out_ << "[settings]\n";
    for (const Control& control : Controls(page)) {
        out_ << "    " << control.key << ": " << Read(control) << '\n';
    }
}

void SettingsCommand::PrintStored() {
    using SM = StringManager;
    out_ << "[stored settings]\n";
    // Text settings are read here and whole numbers in the loop below; a new key belongs in the
    // loop whose getter fits its stored type.
    for (const char* key : {SM::SettingSteerId, SM::SettingBusPreference}) {
        out_ << "    " << key << " = " << engine::StoredSettings::GetString(key) << '\n';
    }
    for (const char* key : {SM::SettingSteerSensitivity, SM::SettingSteerLeft, SM::SettingMorning,
                            SM::SettingTimeCycle, SM::SettingRain, SM::SettingGraphic, SM::SettingShaders,
                            SM::SettingShadows, SM::SettingTrafficDensity, SM::SettingLeftRearView,
                            SM::SettingRightRearView}) {
        out_ << "    " << key << " = " << engine::StoredSettings::GetInt(key) << '\n';
    }
}
