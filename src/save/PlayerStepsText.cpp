/*
 * Turns an integer table into one line of text for the cloud, and such a text back into key and
 * value pairs. Read does the parsing and sorts the pieces into entries and unreadable ones; Parse
 * calls it, logs the unreadable pieces and hands on the rest. No state is kept between calls.
 */
#include "save/PlayerStepsText.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/io/Log.h"

namespace tako::Ostrel::SceneManagement {

std::string PlayerStepsText::Flatten(const CustomSerializableIntDictionary& table) {
    std::string text;
    const auto& keys = table.GetKeys();
    const auto& values = table.GetValues();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) text += '.';
        text += keys[i];
        text += '-';
        text += std::to_string(values[i]);
    }
    return text;
}

PlayerStepsText::Reading PlayerStepsText::Read(std::string_view text) {
    Reading reading;
    // Without this return the loop would see one empty piece and report it as unreadable.
    if (text.empty()) return reading;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('.', start), text.size());
        const std::string_view piece = text.substr(start, end - start);
        const std::size_t dash = piece.find('-');
        std::int32_t value = 0;
        bool ok = dash != std::string_view::npos;
        if (ok) {
            const std::string_view number = piece.substr(dash + 1);
            const char* first = number.data();
            const char* last = first + number.size();
            const auto result = std::from_chars(first, last, value);
            // from_chars stops at the first character that does not fit, so the pointer test
            // refuses 7x; 0--5 gives key 0 and value -5.
            ok = !number.empty() && result.ec == std::errc() && result.ptr == last;
        }
        if (ok)
            reading.entries.emplace_back(std::string(piece.substr(0, dash)), value);
        else
            reading.unreadable.emplace_back(piece);
        if (end == text.size()) break;
        start = end + 1;
    }
    return reading;
}

PlayerStepsText::Entries PlayerStepsText::Parse(std::string_view text) {
    Reading reading = Read(text);
    for (const std::string& piece : reading.unreadable) Log::Warning("Unreadable PlayerSteps entry \"" + piece + "\"");
    return std::move(reading.entries);
}

}  // namespace tako::Ostrel::SceneManagement
