/*
 * Loads the text table once, when the first manager is created, and answers lookups from it
 * afterwards. LoadTable prefers the shipped table and falls back on the working copy,
 * ParseTextTable turns the text into maps, and TakeTable reports its problems and stores them.
 * LoadLanguage then points _localisedText at one language's map, which GetLocalisedValue reads.
 * Texts already on screen change only when UpdateAllText is called after LoadLanguage.
 */
#include "text/LocalisationManager.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>

#include "platform/core/SceneObject.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/ui/Fonts.h"
#include "text/LocalisedText.h"

namespace tako {

namespace {

// The shipped table's file as the content names it ("lang/refText.csv"), for messages.
std::string ContentName(const std::filesystem::path& file) {
    try {
        // The relative path is empty when the two paths have no common root; that case, like a
        // content root that cannot be had, ends with the full path.
        const std::filesystem::path relative = file.lexically_relative(Resources::ContentRoot());
        if (!relative.empty()) return relative.generic_string();
    } catch (const ResourceError&) {
    }
    return file.string();
}

}  // namespace

Ref<LocalisationManager> LocalisationManager::_instance;

LocalisationManager* LocalisationManager::Instance() { return _instance.Get(); }

void LocalisationManager::Fields(FieldList<LocalisationManager>& f) {
    f.Add("persistentTextPath", &LocalisationManager::persistentTextPath);
    f.Add("textPath", &LocalisationManager::textPath);
    f.Add("fontPath", &LocalisationManager::fontPath);
    f.Add("lineStart", &LocalisationManager::lineStart);
}

void LocalisationManager::Created() {
    LocalisationManager* known = _instance.Get();
    if (known != nullptr && known != this) {
        // A duplicate leaves before LoadTable, so it neither reads the table again nor rewrites
        // the working copy.
        Destroy(Owner());
        return;
    }
    _instance = this;
    KeepAcrossLoads(Owner());
    LoadTable();
}

void LocalisationManager::Destroyed() {
    if (_instance.Get() == this) _instance = nullptr;
}

// None of the failures caught here stops the start-up: each is logged, and the next source is
// tried with what is left. In the worst case the manager stays without languages and lookups
// return their missing-text results.
void LocalisationManager::LoadTable() {
    std::optional<std::filesystem::path> shippedFile;
    try {
        shippedFile = Resources::FindFile(textPath);
    } catch (const ResourceError& e) {
        Log::Error(std::string("Text table: no content to load it from: ") + e.what());
    }
    // Stays empty when no file was found, so a filled shipped also means that shippedFile can be
    // dereferenced below.
    std::optional<std::string> shipped = shippedFile ? Resources::LoadText(textPath) : std::nullopt;

    std::optional<std::filesystem::path> copy;
    try {
        copy = Files::PersistentDir() / persistentTextPath;
    } catch (const std::exception& e) {
        Log::Warning(std::string("Text table: no data directory for the working copy: ") + e.what());
    }

    if (shipped) {
        if (copy) {
            try {
                // Rewritten on each run that finds the shipped table, so edits made to the working
                // copy do not last. A failed write costs only the fallback for a later run.
                Files::WriteAllText(*copy, *shipped);
            } catch (const std::exception& e) {
                Log::Warning(std::string("Text table: cannot write the working copy (") + e.what() +
                             "); the texts come from the shipped table");
            }
        }
        // The working copy holds what was just written: the shipped text is read as it is.
        TakeTable(ParseTextTable(*shipped, lineStart), ContentName(*shippedFile));
    } else {
        Log::Error("Text table " + Quoted(textPath) + " is missing from the content");
        std::optional<std::string> earlier;
        try {
            if (copy && Files::Exists(*copy)) earlier = Files::ReadAllText(*copy);
        } catch (const std::exception& e) {
            Log::Warning(std::string("Text table: cannot read the working copy: ") + e.what());
        }
        if (earlier) {
            Log::Warning("Text table: using the working copy " + copy->string() + " of an earlier run");
            TakeTable(ParseTextTable(*earlier, lineStart), copy->string());
        }
    }
    if (_languages.empty()) Log::Error("Text table: no language, so no text can be shown");
    // Set even when no table was found: it tells that loading has been tried, not that there are
    // texts.
    _isLoaded = true;
}

void LocalisationManager::TakeTable(TextTable table, const std::string& source) {
    if (table.byteOrderMark) Log::Info(source + ": starts with a byte order mark, which is skipped");
    if (table.crlf) Log::Info(source + ": CR LF line ends, read as LF");
    for (const TextTableProblem& problem : table.problems) {
        const std::string where = problem.line > 0 ? source + ":" + std::to_string(problem.line) : source;
        Log::Warning(where + ": " + problem.why);
    }
    // A table without languages is left out here because LoadTable reports that case itself.
    if (!table.languages.empty() &&
        std::find(table.languages.begin(), table.languages.end(), FALLBACK_LANGUAGE) == table.languages.end()) {
        Log::Warning(source + ": no column for " + Quoted(FALLBACK_LANGUAGE) + ", the language to fall back on");
    }
    _languages = std::move(table.languages);
    _fonts = std::move(table.fonts);
    // _localisedText points into this map, so a table has to be taken before a language is chosen;
    // replacing it later would leave that pointer on a map that is gone.
    _textRepositry = std::move(table.texts);
}

bool LocalisationManager::LoadLanguage(const std::string& language) {
    const auto it = _textRepositry.find(language);
    if (it == _textRepositry.end()) {
        Log::Warning("Language " + Quoted(language) + " has no column in the text table; " +
                     (_currentLanguage.empty() ? std::string("no language is loaded")
                                               : "the texts stay in " + Quoted(_currentLanguage)));
        return false;
    }
    // A pointer is enough because map entries keep their address for as long as they exist, and
    // the table is not changed after loading.
    _localisedText = &it->second;
    _currentLanguage = language;
    return true;
}

std::string LocalisationManager::GetLocalisedValue(std::string_view key) const {
    if (_localisedText == nullptr) return MISSING_TEXT;
    if (const auto it = _localisedText->find(key); it != _localisedText->end()) return it->second;
    // emplace reports true only for a pair not yet in the set, so a text fetched again and again
    // logs one line. GetText uses the same set, so a gap reported by one method is not repeated by
    // the other.
    if (_missingReported.emplace(_currentLanguage, std::string(key)).second) {
        Log::Warning("Text table: no text for " + Quoted(key) + " in " + Quoted(_currentLanguage));
    }
    return MISSING_TEXT;
}

std::string LocalisationManager::GetText(std::string_view language, std::string_view key) const {
    if (const auto texts = _textRepositry.find(language); texts != _textRepositry.end()) {
        if (const auto it = texts->second.find(key); it != texts->second.end()) return it->second;
    }
    if (_missingReported.emplace(std::string(language), std::string(key)).second) {
        Log::Warning("Text table: no text for " + Quoted(key) + " in " + Quoted(language));
    }
    return std::string(key);
}

std::string LocalisationManager::GetFont() const { return GetFont(_currentLanguage); }

std::string LocalisationManager::GetFont(std::string_view language) const {
    const auto it = _fonts.find(language);
    // One branch is a temporary, so the expression yields a new string in both cases, and binding
    // it to the const reference keeps it alive to the end of the function.
    const std::string& name = it != _fonts.end() ? it->second : std::string(MISSING_FONT);
    std::string folder = fontPath;
    // Lets fontPath be written as "fonts" or "fonts/"; an empty folder gets no slash, which would
    // otherwise turn the name into an absolute path.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return Fonts::Load(folder + name);
}

void LocalisationManager::UpdateAllText() {
    for (LocalisedText* text : FindAllOfType<LocalisedText>(true)) text->Refresh();
}

}  // namespace tako
