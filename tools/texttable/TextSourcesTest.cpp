// The text table's sources: what they build, and every kind of source the generator refuses, reported with
// its file and line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TextSources.h"
#include "platform/io/Resources.h"

namespace tako::texttable {
namespace {

using Files = std::map<std::string, std::string>;

// Two languages, three fit classes' worth of keys, a placeholder and both kinds of markup.
Files ValidSources() {
    return {
        {"languages.txt", "# code font\nen DejaVu Sans\nja Noto Sans CJK JP\n"},
        {"keys.txt",
         "@fit short lines=1 width=7\n"
         "@fit text lines=3 width=16 wrap\n"
         "@placeholder [ch_no] the chapter number\n"
         "\n"
         "play          short          # title screen: starts the game\n"
         "chapterTitle  short [ch_no]  # chapter page: heading\n"
         "hello         text           # a panel\n"},
        {"en.txt", "# English\nplay = Play\nchapterTitle = Chapter [ch_no]\nhello = One[comma]two[br]three\n"},
        {"ja.txt", "play = プレイ\nchapterTitle = 第[ch_no]章\nhello = 一、二[br]三\n"},
    };
}

// Errors are compared as their printed text, which checks file, line and reason together and keeps
// failure output readable.
std::vector<std::string> Described(const LoadResult& result) {
    std::vector<std::string> out;
    for (const SourceError& e : result.errors) out.push_back(Describe(e));
    return out;
}

TEST(TextSources, BuildTheTableWithLanguagesInColumnsAndKeysInTheirOrder) {
    const LoadResult result = ParseSources(ValidSources());
    // Must stop the test on failure: BuildTable() throws when a text is missing, and keys[1] below
    // needs a second key.
    ASSERT_TRUE(result.Ok()) << testing::PrintToString(Described(result));
    // The empty second column appears in each row, and the markup stays as written; it is resolved
    // only by Displayed().
    EXPECT_EQ(BuildTable(result.sources),
              "key,,en,ja\n"
              "font,,DejaVu Sans,Noto Sans CJK JP\n"
              "play,,Play,プレイ\n"
              "chapterTitle,,Chapter [ch_no],第[ch_no]章\n"
              "hello,,One[comma]two[br]three,一、二[br]三\n");
    EXPECT_EQ(Displayed("One[comma]two[br]three"), "One, two\nthree");
    EXPECT_EQ(result.sources.keys[1].placeholders, std::vector<std::string>{"[ch_no]"});
}

TEST(TextSources, ReadByteOrderMarksAndWindowsLineEnds) {
    Files files = ValidSources();
    // Rewrites each file in place, with a byte order mark in front and "\r\n" for each "\n". A
    // mark left in would become part of the first line, and a carriage return left in would be
    // refused as a control character at the end of a text.
    for (auto& [name, content] : files) {
        std::string crlf = "\xEF\xBB\xBF";
        for (char c : content) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        content = crlf;
    }
    const LoadResult plain = ParseSources(ValidSources());
    const LoadResult windows = ParseSources(files);
    ASSERT_TRUE(windows.Ok()) << testing::PrintToString(Described(windows));
    // Compared with the table from the plain files, so the test holds whatever the base sources
    // contain.
    EXPECT_EQ(BuildTable(windows.sources), BuildTable(plain.sources));
}

TEST(TextSources, RefuseBrokenSourcesNamingFileAndLine) {
    // One change to the valid sources and the single error it must lead to. Line numbers in
    // `error` count within the `content` of the case when the reported file is the replaced one.
    struct Case {
        const char* file;
        const char* content;  // replaces the file; nullptr removes it
        const char* error;
        // Needed where one change would cause a second error: with "en" gone from languages.txt, a
        // remaining en.txt would also be reported as an unknown language.
        const char* removed = nullptr;  // a second file to take away
    };
    // A new case must break one rule only. In the last one all keys use the class "text", because
    // a key of the refused class "short" would add an error for an unknown fit class.
    const Case cases[] = {
        // Texts.
        {"ja.txt", "play = プレイ\nchapterTitle = 第[ch_no]章\nhello = 一, 二\n",
         "lang/texts/ja.txt:3: hello: a comma in the text: cells cannot hold one; write [comma] for a comma and a blank"},
        {"ja.txt", "play = プレイ\nchapterTitle = 第[ch_no]章\n", "lang/texts/ja.txt: missing key hello"},
        {"ja.txt", "play = プレイ\nchapterTitle = 第[ch_no]章\nhello = 三\nplay = 遊ぶ\n",
         "lang/texts/ja.txt:4: duplicate key play (first at line 1)"},
        {"ja.txt", "play =\nchapterTitle = 第[ch_no]章\nhello = 三\n", "lang/texts/ja.txt:1: play: empty text"},
        {"ja.txt", "play = プレイ\nchapterTitle = 第[ch_no]章\nhello = 三\nquit = 終了\n",
         "lang/texts/ja.txt:4: unknown key quit: keys.txt does not list it"},
        {"ja.txt", "play = プレイ\nchapterTitle = 第章\nhello = 三\n",
         "lang/texts/ja.txt:2: chapterTitle: placeholders none where keys.txt gives [ch_no]"},
        {"ja.txt", "play = プレイ[ch_no]\nchapterTitle = 第[ch_no]章\nhello = 三\n",
         "lang/texts/ja.txt:1: play: placeholders [ch_no] where keys.txt gives none"},
        {"ja.txt", "play = プレイ\nchapterTitle = 第[chno]章\nhello = 三\n",
         "lang/texts/ja.txt:2: chapterTitle: unknown markup [chno]"},
        {"ja.txt", "play = [プレイ]\nchapterTitle = 第[ch_no]章\nhello = 三\n",
         "lang/texts/ja.txt:1: play: \"[\" starts no markup here ([プレイ])"},
        {"en.txt", "play = Play\nchapterTitle = Chapter [ch_no]\nhello = One [comma]two\n",
         "lang/texts/en.txt:3: hello: no blank around [comma]: it stands for a comma and a blank"},
        {"en.txt", "play = Pl[br]ay\nchapterTitle = Chapter [ch_no]\nhello = One\n",
         "lang/texts/en.txt:1: play: 2 lines where fit class short allows 1"},
        {"en.txt", "play = Pl\tay\nchapterTitle = Chapter [ch_no]\nhello = One\n",
         "lang/texts/en.txt:1: play: a control character in the text"},
        {"en.txt", "play = Play\nchapterTitle = Chapter [ch_no]\nhello = One\nthanks Thanks\n",
         "lang/texts/en.txt:4: expected: key = text"},
        {"en.txt", "play = Pl\xE9y\nchapterTitle = Chapter [ch_no]\nhello = One\n", "lang/texts/en.txt: not UTF-8"},
        // Languages.
        {"de.txt", "play = Spielen\n", "lang/texts/de.txt: unknown language \"de\": languages.txt does not list it"},
        {"ja.txt", nullptr, "lang/texts/languages.txt:3: language ja has no file ja.txt"},
        {"languages.txt", "en DejaVu Sans\nja Noto Sans CJK JP\nen DejaVu Sans\n",
         "lang/texts/languages.txt:3: duplicate language en (first at line 1)"},
        {"languages.txt", "en DejaVu Sans\nja Noto Sans, CJK\n",
         "lang/texts/languages.txt:2: the font name \"Noto Sans, CJK\" holds a comma"},
        {"languages.txt", "en DejaVu Sans\nja\n", "lang/texts/languages.txt:2: language ja has no font"},
        {"languages.txt", "ja Noto Sans CJK JP\n",
         "lang/texts/languages.txt: no \"en\": English is the language the game falls back to", "en.txt"},
        // Keys.
        {"keys.txt",
         "@fit short lines=1 width=7\n@fit text lines=3 width=16 wrap\n@placeholder [ch_no] n\n"
         "play short # a\nchapterTitle short [ch_no] # b\nhello text # c\nplay short # d\n",
         "lang/texts/keys.txt:7: duplicate key play (first at line 4)"},
        {"keys.txt",
         "@fit short lines=1 width=7\n@fit text lines=3 width=16 wrap\n"
         "play short # a\nchapterTitle short [ch_no] # b\nhello text # c\n",
         "lang/texts/keys.txt:4: undeclared placeholder \"[ch_no]\""},
        {"keys.txt",
         "@fit short lines=1 width=7\n@placeholder [ch_no] n\n"
         "play short # a\nchapterTitle short [ch_no] # b\nhello text # c\n",
         "lang/texts/keys.txt:5: unknown fit class \"text\""},
        {"keys.txt",
         "@fit short lines=1 width=7\n@fit text lines=3 width=16 wrap\n@placeholder [ch_no] n\n"
         "play short\nchapterTitle short [ch_no] # b\nhello text # c\n",
         "lang/texts/keys.txt:4: key play does not say where it shows (\"# ...\")"},
        {"keys.txt",
         "@fit short lines=1\n@fit text lines=3 width=16 wrap\n@placeholder [ch_no] n\n"
         "chapterTitle text [ch_no] # b\nhello text # c\nplay text # a\n",
         "lang/texts/keys.txt:1: expected: @fit <name> lines=<n> width=<em> [wrap]"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all of them share the same assertion line.
        SCOPED_TRACE(c.error);
        Files files = ValidSources();
        if (c.content == nullptr) {
            files.erase(c.file);
        } else {
            // Replaces a file of the base or adds a new one; "de.txt" is added this way to get a
            // file that no language claims.
            files[c.file] = c.content;
        }
        if (c.removed != nullptr) files.erase(c.removed);
        const LoadResult result = ParseSources(files);
        // Asks for exactly this one error, so it also proves that there are no follow-up errors.
        // For instance, a key refused for its placeholder must not make the texts for it unknown,
        // and a language refused for its font must not make its file unknown.
        EXPECT_THAT(Described(result), testing::ElementsAre(c.error));
    }
}

// The game loads the table by resource name; its codes must be those the start-up maps system languages to.
TEST(ShippedTextTable, IsTheResourceLangRefTextWithTheGamesLanguagesInOrder) {
    Resources::SetContentRoot(TAKO_CONTENT_DIR);
    // Looked up without an extension, as the game does it; the next checks make sure that the name
    // leads to the .csv file.
    const auto file = Resources::FindFile("lang/refText");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(std::filesystem::path(*file).filename(), "refText.csv");

    // SourceFolder is relative to the content folder, so it has to be joined to it. This reads the
    // real sources, so a mistake in any shipped language file fails here with its file and line.
    const LoadResult sources = LoadSources(std::filesystem::path(TAKO_CONTENT_DIR) / SourceFolder);
    ASSERT_TRUE(sources.Ok()) << testing::PrintToString(Described(sources));
    std::vector<std::string> codes;
    for (const Language& l : sources.sources.languages) codes.push_back(l.code);
    // The order is that of languages.txt and so of the table's columns. Adding, removing or moving
    // a language there means changing this list as well.
    EXPECT_THAT(codes, testing::ElementsAre("en", "zh-Hans", "zh-Hant", "cs", "da", "de", "el", "es", "fi", "fr", "hu",
                                            "id", "it", "ja", "ko", "nb", "pl", "pt", "ro", "ru", "sk", "sv", "th", "tr",
                                            "uk", "vi"));
    // Each language names itself in its own words: no column left with the English name.
    std::map<std::string, std::string> names;
    // The name serves as the map key, so a second language with the same name fails to insert. The
    // message then reads the code stored first, which names both languages. at() finds "langName"
    // in every language once the key is listed, because the sources were found free of errors
    // above.
    for (const Language& l : sources.sources.languages) {
        const std::string& name = l.texts.at("langName");
        EXPECT_TRUE(names.emplace(name, l.code).second) << l.code << " and " << names[name] << " share \"" << name << "\"";
    }
    Resources::Reset();
}

}  // namespace
}  // namespace tako::texttable
