/*
 * Turns the readable text sources into the comma-separated table, refusing whatever would break
 * its rows or columns. LoadSources reads a folder into a map of file name to content, and
 * ParseSources hands that map to one Parser. The Parser takes the key list first, then the
 * language list, then the texts, because a text is checked against the keys, placeholders and fit
 * classes gathered before it. A problem does not end the run: it joins the errors returned beside
 * whatever was parsed. BuildTable needs an error-free result, since only then does each language
 * hold a text for every key.
 */
#include "TextSources.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>
#include <optional>
#include <set>
#include <string_view>

#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/io/Utf8.h"
#include "text/TextTable.h"

namespace tako::texttable {

namespace {

// Run handles these two names apart; any other file name is taken as a language code plus ".txt".
constexpr std::string_view LanguagesFile = "languages.txt";
constexpr std::string_view KeysFile = "keys.txt";

// Returns a view into the caller's characters, so those must outlive it. A carriage return is no
// blank here; Lines() has already taken it off the line end.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Splits at the same blanks Trim() removes, so a line that is not blank after Trim() yields at
// least one word. Callers rely on that when they take the first word unchecked.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // Trailing blanks leave `i` equal to `start` at the end of the line; without this test
        // they would add an empty word.
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// A source file split into numbered lines: LF or CRLF line ends, a leading byte order mark dropped.
struct SourceLine {
    int number = 0;
    std::string_view text;
};

// Blank lines are kept and counted, so the numbers match what an editor shows: "a\r\n\nb" gives 1
// "a", 2 "" and 3 "b". A final line feed adds no extra line. The views point into `content`.
std::vector<SourceLine> Lines(std::string_view content) {
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    std::vector<SourceLine> lines;
    int number = 0;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back({++number, line});
        // The last line may lack a line feed. Going on would compute npos + 1, which wraps to 0,
        // and the loop would never end.
        if (end == std::string_view::npos) break;
        content.remove_prefix(end + 1);
    }
    return lines;
}

// "#" counts only as the first character after blanks. In a language's file a later "#" is
// therefore part of the text.
bool IsCommentOrBlank(std::string_view line) {
    const std::string_view t = Trim(line);
    return t.empty() || t.front() == '#';
}

// The casts are needed because std::isalpha and std::isalnum are undefined for negative values,
// which UTF-8 bytes become where char is signed. No comma or "=" passes, so a key is one table
// cell and ends before the first "=" of its line.
bool IsKeyName(std::string_view key) {
    if (key.empty() || std::isalpha(static_cast<unsigned char>(key.front())) == 0) return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '.';
    });
}

// Language codes as the game stores them: "en", "zh-Hans", "pt".
bool IsLanguageCode(std::string_view code) {
    // The size test comes first because front() and back() need a character. Hyphens may only join
    // parts: "zh-Hans" passes, while "-de", "de-" and "zh--Hans" do not.
    if (code.size() < 2 || code.front() == '-' || code.back() == '-' || code.find("--") != std::string_view::npos) {
        return false;
    }
    return std::all_of(code.begin(), code.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; });
}

// "[name]" with a lower-case name: the table's markup and placeholders.
bool IsToken(std::string_view token) {
    // Three characters are the least that leave a name between the brackets, so "[]" and a lone
    // "[" are refused.
    if (token.size() < 3 || token.front() != '[' || token.back() != ']') return false;
    return std::all_of(token.begin() + 1, token.end() - 1,
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// The whole view must be the number: "3" gives 3, while "3x", an empty view and a value too large
// for int give nothing. The end pointer is compared because from_chars stops quietly at the first
// character it cannot use.
std::optional<int> ParseInt(std::string_view s) {
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Same rule as ParseInt(). from_chars ignores the locale, so the decimal sign is "." on every
// machine.
std::optional<float> ParseFloat(std::string_view s) {
    float value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// The start of a text, up to its first "]" and at most a few characters, for messages.
std::string Excerpt(std::string_view text) {
    constexpr int MaxCharacters = 16;
    std::size_t end = 0;
    for (int n = 0; end < text.size() && n < MaxCharacters; ++n) {
        // Steps by whole characters, not bytes, so that the message does not end inside a
        // multi-byte character.
        const Utf8Step step = DecodeUtf8At(text, end);
        end += step.length;
        if (text[end - 1] == ']') break;
    }
    return std::string(text.substr(0, end));
}

std::string Quoted(std::string_view s) {
    std::string out(1, '"');
    out += s;
    out += '"';
    return out;
}

// The word "none" keeps the placeholder message readable when one side has no token.
std::string JoinTokens(const std::vector<std::string>& tokens) {
    if (tokens.empty()) return "none";
    std::string out;
    for (const std::string& t : tokens) out += (out.empty() ? "" : " ") + t;
    return out;
}

// Serves one run: Run() moves the result out, and the sets filled on the way are not cleared. The
// file map is held by reference, and the line views point into it, so it must outlive the parser.
class Parser {
public:
    explicit Parser(const std::map<std::string, std::string>& files) : _files(files) {}

    LoadResult Run() {
        const auto languages = _files.find(std::string(LanguagesFile));
        const auto keys = _files.find(std::string(KeysFile));
        if (languages == _files.end()) Error(LanguagesFile, 0, "missing: it lists the languages and their fonts");
        if (keys == _files.end()) Error(KeysFile, 0, "missing: it lists every key of the table");
        // Each list is parsed even when the other is missing, so that one run reports the problems
        // of both. Both must be done before the loop below, which looks up languages and keys.
        if (keys != _files.end()) ParseKeys(keys->second);
        if (languages != _files.end()) ParseLanguages(languages->second);
        // Without the key list every text would be reported; the missing file says enough.
        if (keys == _files.end()) return std::move(_result);
        // The map is sorted by name, so errors in the texts come in file name order, not in column
        // order.
        for (const auto& [name, content] : _files) {
            if (name == LanguagesFile || name == KeysFile) continue;
            const std::string code = name.ends_with(".txt") ? name.substr(0, name.size() - 4) : name;
            // Points into the vector of languages. It stays valid because nothing is added to that
            // vector once ParseLanguages() has returned.
            Language* language = Find(code);
            // Without languages.txt no language is known and every text file ends up here; the one
            // error for the missing list is enough.
            if (language == nullptr) {
                // A language that languages.txt lists on a refused line is reported there already.
                if (languages != _files.end() && !_refusedLanguages.contains(code)) {
                    Error(name, 0, "unknown language " + Quoted(code) + ": languages.txt does not list it");
                }
                continue;
            }
            ParseTexts(name, content, *language);
        }
        return std::move(_result);
    }

private:
    void Error(std::string_view file, int line, std::string why) {
        _result.errors.push_back({std::string(SourceFolder) + "/" + std::string(file), line, std::move(why)});
    }

    // The lines of a source file without comments and blank lines; none when it is not UTF-8 (reported).
    std::optional<std::vector<SourceLine>> ContentLines(std::string_view file, const std::string& content) {
        // Checked before splitting, so that later steps can count on whole characters. Callers
        // return at once on nothing, which gives a badly encoded language file one error instead
        // of a missing key for each key.
        if (!IsValidUtf8(content)) {
            Error(file, 0, "not UTF-8");
            return std::nullopt;
        }
        std::vector<SourceLine> lines = Lines(content);
        // Every line carries its own number, so dropping some does not shift the numbers in later
        // messages.
        std::erase_if(lines, [](const SourceLine& l) { return IsCommentOrBlank(l.text); });
        return lines;
    }

    // Notes `name` as seen on `line`; false, with the error, when it was seen before.
    bool FirstTime(std::map<std::string, int, std::less<>>& seen, std::string_view file, int line,
                   std::string_view what, const std::string& name) {
        // emplace() keeps the first entry, so a third occurrence is still reported against the
        // first line, not the second.
        const auto [it, inserted] = seen.emplace(name, line);
        if (!inserted) {
            Error(file, line,
                  "duplicate " + std::string(what) + " " + name + " (first at line " + std::to_string(it->second) + ")");
        }
        return inserted;
    }

    Language* Find(std::string_view code) {
        for (Language& l : _result.sources.languages) {
            if (l.code == code) return &l;
        }
        return nullptr;
    }

    void ParseLanguages(const std::string& content) {
        const std::string_view file = LanguagesFile;
        const auto lines = ContentLines(file, content);
        if (!lines) return;
        std::map<std::string, int, std::less<>> seen;
        for (const SourceLine& line : *lines) {
            const std::vector<std::string_view> words = Words(line.text);
            // Safe to take unchecked: ContentLines() has removed the blank lines, so there is a
            // first word.
            const std::string_view code = words.front();
            // The font is the whole rest of the line, since font names hold blanks: "ja Noto Sans
            // CJK JP" gives code "ja" and font "Noto Sans CJK JP".
            const std::string_view font = Trim(Trim(line.text).substr(code.size()));
            // Marked as refused in advance and cleared only when the line is accepted, so each
            // `continue` below leaves the mark. A duplicate leaves it too, without effect, because
            // Run() looks for the accepted language first.
            _refusedLanguages.insert(std::string(code));
            if (!IsLanguageCode(code)) {
                Error(file, line.number, Quoted(code) + " is no language code (letters, digits and \"-\")");
                continue;
            }
            if (font.empty()) {
                Error(file, line.number, "language " + std::string(code) + " has no font");
                continue;
            }
            // The font becomes a cell of the font row, which has no quoting; a comma would shift
            // the fonts of all later columns.
            if (font.find(',') != std::string_view::npos) {
                Error(file, line.number, "the font name " + Quoted(font) + " holds a comma");
                continue;
            }
            // Comes after the other checks, so a refused line does not count as the first and a
            // correct later line for the same code is still accepted.
            if (!FirstTime(seen, file, line.number, "language", std::string(code))) continue;
            _refusedLanguages.erase(std::string(code));
            _result.sources.languages.push_back({std::string(code), std::string(font), {}});
            _languageLines[std::string(code)] = line.number;
        }
        if (!seen.contains("en")) Error(file, 0, "no \"en\": English is the language the game falls back to");
        // Run() visits only files that exist, so a listed language without a file has to be found
        // from this side. It is reported at the line that lists it.
        for (const Language& l : _result.sources.languages) {
            if (!_files.contains(l.code + ".txt")) {
                Error(file, _languageLines[l.code], "language " + l.code + " has no file " + l.code + ".txt");
            }
        }
    }

    void ParseKeys(const std::string& content) {
        const std::string_view file = KeysFile;
        const auto lines = ContentLines(file, content);
        if (!lines) return;
        TextSources& s = _result.sources;
        std::map<std::string, int, std::less<>> seen;
        // Directives first, wherever they stand, so that keys may use classes declared below them.
        for (const SourceLine& line : *lines) {
            const std::string_view t = Trim(line.text);
            // The prefix is a loose match on purpose of routing only: "@fits" also goes to
            // ParseFit(), which compares the whole word and reports it.
            if (t.starts_with("@fit")) ParseFit(line);
            if (t.starts_with("@placeholder")) ParsePlaceholder(line);
        }
        for (const SourceLine& line : *lines) {
            if (Trim(line.text).front() == '@') continue;
            // The first "#" parts the columns from the description: "chapterTitle short [ch_no] #
            // chapter page: heading" gives three words and "chapter page: heading".
            const std::size_t hash = line.text.find('#');
            const std::vector<std::string_view> words = Words(line.text.substr(0, hash));
            const std::string_view where = hash == std::string_view::npos ? "" : Trim(line.text.substr(hash + 1));
            if (words.size() < 2) {
                Error(file, line.number, "expected: key, fit class, placeholders, \"#\" and where the text shows");
                continue;
            }
            KeyInfo key{std::string(words[0]), std::string(words[1]), {}, std::string(where)};
            // Collected rather than left at once, so that one line can report several problems.
            bool ok = true;
            if (!IsKeyName(key.key)) {
                Error(file, line.number, Quoted(key.key) + " is no key name (a letter, then letters, digits, \"_\", \".\")");
                ok = false;
            }
            if (!s.fits.contains(key.fit)) {
                Error(file, line.number, "unknown fit class " + Quoted(key.fit));
                ok = false;
            }
            for (std::size_t i = 2; i < words.size(); ++i) {
                if (!s.placeholders.contains(std::string(words[i]))) {
                    Error(file, line.number, "undeclared placeholder " + Quoted(words[i]));
                    ok = false;
                }
                key.placeholders.emplace_back(words[i]);
            }
            if (where.empty()) {
                Error(file, line.number, "key " + key.key + " does not say where it shows (\"# ...\")");
                ok = false;
            }
            // Runs even for a line already found wrong, so its key counts as seen and a repetition
            // is reported as a duplicate.
            if (!FirstTime(seen, file, line.number, "key", key.key)) continue;
            // CheckText() compares this list with the sorted tokens of a text, so both sides must
            // be in the same order.
            std::sort(key.placeholders.begin(), key.placeholders.end());
            if (ok) s.keys.push_back(std::move(key));
            // Also done for a refused key, so that the texts for it are not called unknown. Taken
            // from `words`, because `key` may just have been moved from.
            _knownKeys.insert(std::string(words[0]));
        }
        // Refused keys are in `seen` as well, so a list whose keys were all turned down is not
        // also called empty.
        if (s.keys.empty() && seen.empty()) Error(file, 0, "lists no key");
    }

    // "@fit short lines=1 width=7" or "@fit text lines=5 width=16 wrap", then an optional "# comment".
    void ParseFit(const SourceLine& line) {
        const std::vector<std::string_view> words = Words(line.text.substr(0, line.text.find('#')));
        FitClass fit;
        // Four words are the directive, the name and at least two options. The options may stand
        // in any order; the loop ends at the first bad one.
        bool ok = words.size() >= 4 && words[0] == "@fit";
        if (ok) fit.name = std::string(words[1]);
        for (std::size_t i = 2; ok && i < words.size(); ++i) {
            const std::string_view w = words[i];
            if (w == "wrap") {
                fit.wraps = true;
            } else if (w.starts_with("lines=")) {
                // Both "lines=" and "width=" are six characters long, so substr(6) is the value:
                // "lines=3" gives "3".
                const auto n = ParseInt(w.substr(6));
                ok = n.has_value() && *n >= 1;
                if (ok) fit.lines = *n;
            } else if (w.starts_with("width=")) {
                const auto em = ParseFloat(w.substr(6));
                ok = em.has_value() && *em > 0.0f;
                if (ok) fit.widthEm = *em;
            } else {
                ok = false;
            }
        }
        // An accepted width is above zero, so zero here means that none was given: "@fit short
        // lines=1 wrap" has its four words but is refused at this point.
        if (!ok || fit.widthEm <= 0.0f) {
            Error(KeysFile, line.number, "expected: @fit <name> lines=<n> width=<em> [wrap]");
            return;
        }
        // emplace() leaves the first declaration in force when the name comes again.
        if (!_result.sources.fits.emplace(fit.name, fit).second) {
            Error(KeysFile, line.number, "fit class " + fit.name + " is declared twice");
        }
    }

    // "@placeholder [ch_no] the chapter number, from 1".
    void ParsePlaceholder(const SourceLine& line) {
        const std::vector<std::string_view> words = Words(line.text);
        // The markup for a line break and for a comma is built in. CheckText() tests for those two
        // before it looks at placeholders, so one declared under such a name would never be
        // matched.
        if (words.size() < 3 || words[0] != "@placeholder" || !IsToken(words[1]) || words[1] == LINE_BREAK ||
            words[1] == COMMA) {
            Error(KeysFile, line.number, "expected: @placeholder [name] what the game puts there");
            return;
        }
        const std::string_view token = words[1];
        // The meaning is all that follows the token, blanks included: "@placeholder [ch_no] the
        // chapter number" gives "the chapter number".
        const std::string_view meaning = Trim(Trim(line.text).substr(Trim(line.text).find(token) + token.size()));
        if (!_result.sources.placeholders.emplace(std::string(token), std::string(meaning)).second) {
            Error(KeysFile, line.number, "placeholder " + std::string(token) + " is declared twice");
        }
    }

    // Finds accepted keys only; a null result may also mean that the key was refused in keys.txt,
    // which `_knownKeys` tells apart.
    const KeyInfo* Key(std::string_view name) const {
        for (const KeyInfo& k : _result.sources.keys) {
            if (k.key == name) return &k;
        }
        return nullptr;
    }

    void ParseTexts(const std::string& file, const std::string& content, Language& language) {
        const auto lines = ContentLines(file, content);
        if (!lines) return;
        std::map<std::string, int, std::less<>> seen;
        for (const SourceLine& line : *lines) {
            // Only the first "=" separates, so "a = b = c" is key "a" with the text "b = c".
            const std::size_t equals = line.text.find('=');
            if (equals == std::string_view::npos) {
                Error(file, line.number, "expected: key = text");
                continue;
            }
            const std::string key(Trim(line.text.substr(0, equals)));
            const std::string_view text = Trim(line.text.substr(equals + 1));
            if (!IsKeyName(key)) {
                Error(file, line.number, Quoted(key) + " is no key name");
                continue;
            }
            // Noted before the text is checked, so a refused text is not reported a second time as
            // a missing key.
            if (!FirstTime(seen, file, line.number, "key", key)) continue;
            const KeyInfo* info = Key(key);
            if (info == nullptr) {
                // A key keys.txt refused is reported there already.
                if (!_knownKeys.contains(key)) Error(file, line.number, "unknown key " + key + ": keys.txt does not list it");
                continue;
            }
            if (const std::string why = CheckText(*info, text); !why.empty()) {
                Error(file, line.number, key + ": " + why);
                continue;
            }
            language.texts.emplace(key, std::string(text));
        }
        // Goes by `seen`, not by the stored texts, and reports in table order.
        for (const KeyInfo& k : _result.sources.keys) {
            if (!seen.contains(k.key)) Error(file, 0, "missing key " + k.key);
        }
    }

    // Why a text cannot go into the table as it stands, or nothing.
    std::string CheckText(const KeyInfo& key, std::string_view text) const {
        if (text.empty()) return "empty text";
        for (const char c : text) {
            // The cast keeps UTF-8 bytes of 0x80 and above from being negative, and so below 0x20,
            // where char is signed. A tab inside the text is caught here; those around it are
            // already trimmed.
            if (static_cast<unsigned char>(c) < 0x20) return "a control character in the text";
        }
        if (text.find(',') != std::string_view::npos) {
            return "a comma in the text: cells cannot hold one; write [comma] for a comma and a blank";
        }
        std::vector<std::string> placeholders;
        int lines = 1;
        for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
            const std::size_t close = text.find(']', at);
            // An unclosed "[" becomes a one-character token, which IsToken() refuses. Past that
            // check `close` is therefore a real position.
            const std::string_view token = text.substr(at, close == std::string_view::npos ? 1 : close - at + 1);
            if (!IsToken(token)) return "\"[\" starts no markup here (" + Excerpt(text.substr(at)) + ")";
            if (token == LINE_BREAK) {
                ++lines;
            } else if (token == COMMA) {
                // In "One [comma]two" the token starts at 4 and position 3 is a blank, so the text
                // is refused: it would show two blanks or one before the comma.
                const bool blankBefore = at > 0 && text[at - 1] == ' ';
                const bool blankAfter = close + 1 < text.size() && text[close + 1] == ' ';
                if (blankBefore || blankAfter) return "no blank around [comma]: it stands for a comma and a blank";
            } else if (_result.sources.placeholders.contains(std::string(token))) {
                placeholders.emplace_back(token);
            } else {
                return "unknown markup " + std::string(token);
            }
        }
        std::sort(placeholders.begin(), placeholders.end());
        // Both lists are sorted and keep repetitions, so a translation may reorder its
        // placeholders but must use each as often as keys.txt lists it.
        if (placeholders != key.placeholders) {
            return "placeholders " + JoinTokens(placeholders) + " where keys.txt gives " + JoinTokens(key.placeholders);
        }
        // FitOf() throws for an unknown class; that cannot happen here because ParseKeys() accepts
        // a key only when its class is declared.
        const FitClass& fit = _result.sources.FitOf(key);
        // Counts written breaks only: "Pl[br]ay" makes 2 lines, too many for a class with lines=1.
        // Lines added by wrapping and the width are not measured here.
        if (lines > fit.lines) {
            return std::to_string(lines) + " lines where fit class " + fit.name + " allows " + std::to_string(fit.lines);
        }
        return {};
    }

    const std::map<std::string, std::string>& _files;
    LoadResult _result;
    // Language code to its line in languages.txt, for errors found after that file has been read.
    std::map<std::string, int> _languageLines;
    // Keys named in keys.txt, the refused ones included.
    std::set<std::string, std::less<>> _knownKeys;
    std::set<std::string, std::less<>> _refusedLanguages;
};

}  // namespace

std::string Describe(const SourceError& error) {
    return error.file + (error.line > 0 ? ":" + std::to_string(error.line) : std::string()) + ": " + error.why;
}

std::optional<std::filesystem::path> OpenContentFolder(const std::string& option) {
    // Turned off before the first call into Resources, so that nothing it logs reaches the
    // console.
    Log::SetConsoleEnabled(false);
    try {
        if (!option.empty()) Resources::SetContentRoot(option);
        return Resources::ContentRoot();
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return std::nullopt;
    }
}

LoadResult ParseSources(const std::map<std::string, std::string>& files) { return Parser(files).Run(); }

LoadResult LoadSources(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::filesystem::path& path : Files::List(folder)) {
        const std::string name = path.filename().string();
        // The name starting with a dot is tested apart, because a file such as ".old.txt" has the
        // extension ".txt" too.
        if (name.starts_with('.') || path.extension() != ".txt") continue;
        files[name] = Files::ReadAllText(path);
    }
    // Answered here with one error naming the folder; parsing an empty map would report both lists
    // as missing instead.
    if (files.empty()) {
        LoadResult result;
        result.errors.push_back({SourceFolder, 0, "no source files in " + folder.string()});
        return result;
    }
    return ParseSources(files);
}

std::string BuildTable(const TextSources& sources) {
    // Column 1 is empty in every row. The comma here and the one before each language make
    // "key,,en,ja", which puts the first language in column 2.
    std::string header = "key,";
    std::string fonts = "font,";
    for (const Language& l : sources.languages) {
        header += "," + l.code;
        fonts += "," + l.font;
    }
    std::string table = header + "\n" + fonts + "\n";
    for (const KeyInfo& k : sources.keys) {
        table += k.key + ",";
        // Nothing is quoted or escaped: the parser has kept commas out of keys, fonts and texts.
        // at() throws when a language lacks the key, so sources with errors must not get this far.
        for (const Language& l : sources.languages) table += "," + l.texts.at(k.key);
        table += "\n";
    }
    return table;
}

std::string Displayed(const std::string& text) { return UnescapeText(text); }

}  // namespace tako::texttable
