/*
 * Translates between language values, their names and locale strings by linear search of two
 * constant tables. A locale is cut at its codeset or modifier, lowercased and split into parts;
 * the first part selects the language through Codes, and for Chinese the remaining parts select
 * the script variant. Text is lowercased before it is compared, so letter case does not matter.
 * There is no shared mutable state.
 */
#include "platform/services/SystemLanguage.h"

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace tako {

namespace {

// Serves both directions, so a new enumerator needs an entry here or its name reads "Unknown" and
// cannot be looked up. The views point to string literals and stay valid for the whole run.
constexpr std::pair<SystemLanguage, std::string_view> Names[] = {
    {SystemLanguage::Afrikaans, "Afrikaans"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},
    {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},
    {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Icelandic, "Icelandic"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Latvian, "Latvian"},
    {SystemLanguage::Lithuanian, "Lithuanian"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::SerboCroatian, "SerboCroatian"},
    {SystemLanguage::Slovak, "Slovak"},
    {SystemLanguage::Slovenian, "Slovenian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Unknown, "Unknown"},
};

// ISO 639 codes (two-letter, plus the old and three-letter forms systems still report).
constexpr std::pair<std::string_view, SystemLanguage> Codes[] = {
    {"af", SystemLanguage::Afrikaans},   {"ar", SystemLanguage::Arabic},      {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},  {"bg", SystemLanguage::Bulgarian},   {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},     {"cs", SystemLanguage::Czech},       {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},       {"en", SystemLanguage::English},     {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese},     {"fi", SystemLanguage::Finnish},     {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},      {"el", SystemLanguage::Greek},       {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},      {"hu", SystemLanguage::Hungarian},   {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian},  {"in", SystemLanguage::Indonesian},  {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},    {"ko", SystemLanguage::Korean},      {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},  {"no", SystemLanguage::Norwegian},   {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},   {"pl", SystemLanguage::Polish},      {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},    {"mo", SystemLanguage::Romanian},    {"ru", SystemLanguage::Russian},
    {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},    {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},     {"sv", SystemLanguage::Swedish},     {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},     {"uk", SystemLanguage::Ukrainian},   {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},       {"zho", SystemLanguage::Chinese},    {"chi", SystemLanguage::Chinese},
    {"eng", SystemLanguage::English},    {"jpn", SystemLanguage::Japanese},
};

// The casts keep tolower defined for bytes from 0x80 up, which may be negative as plain char.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Expects lowercased subtags without the language code. Two separate passes make the script win
// wherever it stands: "zh_CN_Hant" gives {"cn", "hant"} and so ChineseTraditional, although "cn"
// comes first.
SystemLanguage ChineseVariant(const std::vector<std::string>& subtags) {
    // A script subtag decides; otherwise the region.
    for (const std::string& tag : subtags) {
        if (tag == "hans") return SystemLanguage::ChineseSimplified;
        if (tag == "hant") return SystemLanguage::ChineseTraditional;
    }
    for (const std::string& tag : subtags) {
        if (tag == "cn" || tag == "sg") return SystemLanguage::ChineseSimplified;
        // "mo" is a region here; as the first part of a locale it is a language code, which Codes
        // maps to Romanian.
        if (tag == "tw" || tag == "hk" || tag == "mo") return SystemLanguage::ChineseTraditional;
    }
    // No known script or region, as in plain "zh", leaves the general value.
    return SystemLanguage::Chinese;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    for (const auto& [value, name] : Names) {
        if (value == language) return name;
    }
    return "Unknown";
}

// Matches whole names only, so a code such as "en" gives none. "Unknown" is in the table and gives
// a value, which callers must tell apart from none.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    const std::string wanted = Lower(name);
    for (const auto& [value, text] : Names) {
        if (Lower(text) == wanted) return value;
    }
    return std::nullopt;
}

// For "zh-Hant_HK.UTF-8" the cut leaves "zh-Hant_HK", the parts are "zh", "hant" and "hk", and the
// result is ChineseTraditional.
SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Drop the codeset and modifier: "zh_CN.UTF-8@stroke" -> "zh_CN".
    const std::size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    const std::string text = Lower(locale);
    // Tested after the cut, so "C.UTF-8" is recognised as "c" and a string that is only a codeset
    // as empty.
    if (text.empty() || text == "c" || text == "posix") return SystemLanguage::Unknown;

    std::vector<std::string> parts;
    std::size_t start = 0;
    // Both '_' and '-' separate parts. A trailing separator, as in "en_", leaves start equal to
    // the length and adds an empty last part, which matches nothing. At least one part is stored,
    // so parts.front() is valid.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("_-", start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const std::string& code = parts.front();
    for (const auto& [iso, language] : Codes) {
        // The whole code must match: "eng" is listed and found, while "deu" is not listed and ends
        // as Unknown.
        if (iso != code) continue;
        // Only Chinese looks at the later parts; "pt_BR" and "pt_PT" both give Portuguese. With
        // "zh" alone, begin() + 1 equals end() and the subtag list is empty.
        if (language == SystemLanguage::Chinese) {
            return ChineseVariant(std::vector<std::string>(parts.begin() + 1, parts.end()));
        }
        return language;
    }
    return SystemLanguage::Unknown;
}

}  // namespace tako
