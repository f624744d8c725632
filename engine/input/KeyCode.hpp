// Keyboard keys the game reads (the device's back button arrives as Escape).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : int {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete, BackQuote,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Mouse0, Mouse1, Mouse2,
    Count
};

inline constexpr std::size_t KeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

/// The key's name as written here ("Alpha1", "LeftControl"); "None" for an unknown value.
std::string_view KeyName(KeyCode key);
/// The key with that name, or none.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace engine
