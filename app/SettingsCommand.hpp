// The runner's "settings" command: opens the settings page, changes it through its widgets and closes it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/GameSession.hpp"

namespace engine {
class GameObject;
class Slider;
class Toggle;
}  // namespace engine
class SettingsMenu;

/// `busgame settings [--set KEY=VALUE ...]`: runs the title flow, taps "Settings" on the main
/// menu, prints what the page shows, applies each change as a player would (tapping a radio
/// button or toggle, moving a slider), taps "Close" (which saves the settings) and prints the
/// stored settings keys.
///
/// Keys: steer (Wheel, Tilt, Arrows), sensitivity (0 to 100), side (Left, Right), schedule
/// (Morning, Night), timeCycle, rain, leftMirror, rightMirror (on, off), graphics (Low, Medium,
/// High), light (Low, Medium, High), shadows (Off, On), traffic (Auto, Low, Medium, High),
/// driverPosition (-45 to 45).
class SettingsCommand {
public:
    struct Options {
        GameSession::Options session;
        /// Changes as "KEY=VALUE", applied in order.
        std::vector<std::string> changes;
    };

    SettingsCommand(Options options, std::ostream& out);

    /// 0 on success; 1 when the page did not open or a change names an unknown key or value
    /// (nothing is changed then).
    int Run();

    /// The keys --set accepts, in the order the page shows them.
    static std::vector<std::string> Keys();

private:
    /// One widget of the page as the command reads and changes it.
    struct Control {
        std::string key;
        engine::GameObject* radioGroup = nullptr;  ///< radio buttons: the parent of the toggles
        engine::Toggle* toggle = nullptr;           ///< a single on/off toggle
        engine::Slider* slider = nullptr;
    };

    static std::vector<Control> Controls(const SettingsMenu& page);
    static std::string Read(const Control& control);
    /// Applies value through the widget; false when the value is not one the widget offers.
    static bool Apply(const Control& control, const std::string& value, bool dryRun);
    bool ApplyChanges(const SettingsMenu& page);
    void PrintPage(const SettingsMenu& page);
    void PrintStored();

    Options options_;
    std::ostream& out_;
    GameSession session_;
};
