// Feeds arbitrary bytes to the text table parser. Whatever it takes must be a well-formed table: unique
// languages, texts free of markup and line ends other than those "[br]" gave, and written out again as a
// table it must parse back to the same languages, fonts and texts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "text/TextTable.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A text as a cell again: the inverse of UnescapeText for what the parser produces.
std::string Escaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            out += tako::LINE_BREAK;
        } else if (text.substr(i).starts_with(tako::COMMA_VALUE)) {
            out += tako::COMMA;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Written(const tako::TextTable& table) {
    std::string out = "key,";
    for (const std::string& language : table.languages) out += "," + language;
    out += "\nfont,";
    for (const std::string& language : table.languages) {
        const auto it = table.fonts.find(language);
        out += "," + (it != table.fonts.end() ? it->second : std::string());
    }
    out += "\n";
    std::set<std::string> keys;
    for (const auto& [language, texts] : table.texts)
        for (const auto& [key, text] : texts) keys.insert(key);
    for (const std::string& key : keys) {
        out += key + ",";
        for (const std::string& language : table.languages) {
            const auto& texts = table.texts.at(language);
            const auto it = texts.find(key);
            out += "," + (it != texts.end() ? Escaped(it->second) : std::string());
        }
        out += "\n";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tako::TextTable table = tako::ParseTextTable(text);

    const std::set<std::string> languages(table.languages.begin(), table.languages.end());
    Check(languages.size() == table.languages.size());
    Check(table.texts.size() == table.languages.size());
    for (const std::string& language : table.languages) {
        Check(!language.empty() && language.find_first_of(",\r\n") == std::string::npos);
        Check(table.texts.contains(language));
    }
    for (const auto& [language, font] : table.fonts) Check(languages.contains(language) && !font.empty());
    for (const auto& [language, texts] : table.texts) {
        for (const auto& [key, shown] : texts) {
            Check(!key.empty() && key.find_first_of(",\r\n") == std::string::npos);
            Check(!shown.empty() && shown.find('\r') == std::string::npos);
            Check(shown.find(tako::LINE_BREAK) == std::string::npos && shown.find(tako::COMMA) == std::string::npos);
        }
    }
    for (const tako::TextTableProblem& problem : table.problems) Check(problem.line >= 0 && !problem.why.empty());

    if (table.languages.empty()) return 0;
    const tako::TextTable again = tako::ParseTextTable(Written(table));
    Check(again.languages == table.languages);
    Check(again.fonts == table.fonts);
    Check(again.texts == table.texts);
    return 0;
}
