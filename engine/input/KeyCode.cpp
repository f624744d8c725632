/*
 * Maps key codes to their names and back through one table indexed by the enum's integer value.
 * The order of the names must match the order in KeyCode, since KeyName indexes by position and
 * KeyFromName returns the position it finds.
 */
#include "engine/input/KeyCode.hpp"

#include <array>

namespace engine {
namespace {

constexpr std::array<std::string_view, KeyCodeCount> kNames = {
    "None", "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "BackQuote",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Mouse0", "Mouse1", "Mouse2",
};

}  // namespace

std::string_view KeyName(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // A negative value becomes a huge index in the cast, so this one test catches both ends; Count
    // itself also reads "None".
    return index < kNames.size() ? kNames[index] : kNames[0];
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
    // Starts at 1, so the name "None" gives no key rather than KeyCode::None.
    for (std::size_t i = 1; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace engine
