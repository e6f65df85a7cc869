#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tako {

// Keyboard keys the platform reports. The system back button arrives as Escape.
enum class Key {
    None = 0,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    Escape, Space, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus,
    Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket, BackQuote,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Count
};

inline constexpr std::size_t KeyCount = static_cast<std::size_t>(Key::Count);

// The enumerator's name ("LeftArrow", "A", "Alpha0", "F1"); "" for Count or out-of-range values.
std::string_view KeyName(Key key);

// Inverse of KeyName, exact and case-sensitive; nullopt for unknown names, "None" and "Count".
std::optional<Key> ParseKey(std::string_view name);

}  // namespace tako
