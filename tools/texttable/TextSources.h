#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tako::texttable {

// The readable sources of the game's text table (content/lang/texts/):
//   languages.txt  the languages in column order, each with the font its texts are set in
//   keys.txt       every key in table order, with its fit class, its placeholders and where it shows;
//                  directives declare the fit classes and the placeholders
//   <code>.txt     one language's texts, "key = text"
// BuildTable() turns them into the shipped comma-separated table "lang/refText".

// One problem in the sources: the file (relative to the content folder), its line (0: the file as a whole)
// and why it is refused.
struct SourceError {
    std::string file;
    int line = 0;
    std::string why;

    bool operator==(const SourceError&) const = default;
};

// "lang/texts/de.txt:12: why", or "lang/texts/de.txt: why" for the whole file.
std::string Describe(const SourceError& error);

// How much room a text gets: at most `lines` lines, each at most `widthEm` font sizes wide. Texts of a class
// with `wraps` are broken to that width by the text layout; the others break only at "[br]".
struct FitClass {
    std::string name;
    int lines = 1;
    float widthEm = 0.0f;
    bool wraps = false;
};

struct KeyInfo {
    std::string key;
    std::string fit;
    std::vector<std::string> placeholders;  // sorted, e.g. "[ch_no]"
    std::string where;                      // where the text shows in the game
};

struct Language {
    std::string code;
    std::string font;
    std::map<std::string, std::string> texts;  // key -> text as written (with its markup)
};

struct TextSources {
    std::map<std::string, FitClass> fits;
    std::map<std::string, std::string> placeholders;  // token -> meaning
    std::vector<KeyInfo> keys;                        // table order
    std::vector<Language> languages;                  // column order

    const FitClass& FitOf(const KeyInfo& key) const { return fits.at(key.fit); }
};

struct LoadResult {
    TextSources sources;
    std::vector<SourceError> errors;

    bool Ok() const { return errors.empty(); }
};

// Folder of the sources and name of the shipped table, relative to the content folder.
inline constexpr const char* SourceFolder = "lang/texts";
inline constexpr const char* TableFile = "lang/refText.csv";

// For the tools: the content folder to work on, `option` when given, else the one the game would find; none,
// with the reason on stderr, when there is none or it cannot be indexed. The log stays off the console.
std::optional<std::filesystem::path> OpenContentFolder(const std::string& option);

// The sources given as file name -> content (names as in the folder: "languages.txt", "keys.txt",
// "de.txt"). Every problem is collected; the result is usable only when there is none.
LoadResult ParseSources(const std::map<std::string, std::string>& files);

// Reads every ".txt" file of `folder` (content/lang/texts) and parses them.
LoadResult LoadSources(const std::filesystem::path& folder);

// The shipped table: a header of language codes from column 2, the font row, one row per key; LF line ends.
std::string BuildTable(const TextSources& sources);

// A text as the game shows it: "[br]" becomes a line feed and "[comma]" a comma and a blank.
std::string Displayed(const std::string& text);

}  // namespace tako::texttable
