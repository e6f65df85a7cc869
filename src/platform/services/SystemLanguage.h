#pragma once

#include <optional>
#include <string_view>

namespace tako {

// The device's language, as the operating system reports it. Chinese has three values: the plain language
// (no script or region given) and its simplified and traditional scripts.
enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

// "ChineseSimplified" for SystemLanguage::ChineseSimplified.
std::string_view SystemLanguageName(SystemLanguage language);
// The value of a name as SystemLanguageName gives it (case-insensitive); none for anything else.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

// The language of a POSIX or BCP 47 locale: "de_DE.UTF-8", "pt-BR", "zh_TW", "zh-Hans", "sr@latin".
// Chinese: script Hans or region CN/SG give ChineseSimplified, script Hant or region TW/HK/MO give
// ChineseTraditional, plain "zh" gives Chinese. "C", "POSIX", empty and unknown codes give Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace tako
