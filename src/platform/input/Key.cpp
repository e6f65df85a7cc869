/*
 * Converts between keys and their names through one table indexed by enumerator value, so both
 * directions agree as long as the table keeps the enum's order.
 */
#include "platform/input/Key.h"

#include <array>

namespace tako {

namespace {

constexpr std::array<std::string_view, KeyCount> Names = {
    "None",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "Escape", "Space", "Return", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus",
    "Minus", "Equals", "Comma", "Period", "Slash", "Backslash", "Semicolon", "Quote", "LeftBracket", "RightBracket",
    "BackQuote",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
};

// The table always has KeyCount entries, so a forgotten name leaves the last one empty and fails
// here.
static_assert(Names.back() == "RightAlt", "key names must follow the enumerators");

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A negative value becomes a huge index in the cast, so this one comparison covers both ends
    // of the range.
    return index < KeyCount ? Names[index] : std::string_view{};
}

std::optional<Key> ParseKey(std::string_view name) {
    // Starts at 1 so that "None" yields nullopt.
    for (std::size_t i = 1; i < KeyCount; ++i) {
        if (Names[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

}  // namespace tako
