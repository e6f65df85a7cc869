#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "text/TextTable.h"

namespace tako {

// The one text table of a run: loads the shipped table when created, keeps it across scene loads, and hands
// out the texts of the current language and the font each language is set in. A second manager arriving
// with a scene destroys its own object.
class LocalisationManager : public Component {
    TAKO_COMPONENT(LocalisationManager, Component)

public:
    static constexpr const char* MISSING_TEXT = "No Text Found";
    // The font of a language whose font the table does not name: the renderer's own default.
    static constexpr const char* MISSING_FONT = "DejaVu Sans";
    // The language every table must have; the one to fall back on.
    static constexpr const char* FALLBACK_LANGUAGE = "en";

    // File name of the working copy in the persistent data directory.
    std::string persistentTextPath = "refText.csv";
    // Resource path of the shipped table.
    std::string textPath = "lang/refText";
    // Resource folder of the fonts.
    std::string fontPath = "fonts/";
    // Index of the first language column.
    int lineStart = 2;

    // The manager of the run, or null before one is created.
    static LocalisationManager* Instance();

    void Created() override;
    void Destroyed() override;

    // Makes `language` the current one when the table has a column for it (true); otherwise nothing changes
    // and a warning says so (false).
    bool LoadLanguage(const std::string& language);
    // The current language's text for `key`, or MISSING_TEXT (also before any language is loaded). A key
    // missing from a loaded language is logged once.
    std::string GetLocalisedValue(std::string_view key) const;
    // That language's text for `key`; the key itself when the table has none (logged once per language and
    // key).
    std::string GetText(std::string_view language, std::string_view key) const;
    // The font name for texts of the current language (see GetFont(language)); MISSING_FONT before any
    // language is loaded.
    std::string GetFont() const;
    // The font name for texts of `language`, loaded from `fontPath` (a font file bundled there, else an
    // installed family of that name); MISSING_FONT for a language the font row does not name.
    std::string GetFont(std::string_view language) const;

    const std::vector<std::string>& Languages() const { return _languages; }
    bool IsLoaded() const { return _isLoaded; }
    // The language LoadLanguage made current; empty before.
    const std::string& CurrentLanguage() const { return _currentLanguage; }

    // Every LocalisedText of the loaded scenes, shown or hidden, fetches its text and font again.
    void UpdateAllText();

    static void Fields(FieldList<LocalisationManager>& f);

private:
    void LoadTable();
    void TakeTable(TextTable table, const std::string& source);

    static Ref<LocalisationManager> _instance;

    std::vector<std::string> _languages;
    std::map<std::string, std::string, std::less<>> _fonts;
    std::map<std::string, TextsByKey, std::less<>> _textRepositry;
    const TextsByKey* _localisedText = nullptr;
    std::string _currentLanguage;
    bool _isLoaded = false;
    mutable std::set<std::pair<std::string, std::string>> _missingReported;
};

}  // namespace tako
