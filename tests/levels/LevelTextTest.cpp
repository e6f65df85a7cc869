/*
 * Checks reading of level text at two depths. ParseLevelText turns the text into a tree of
 * TextValue nodes holding a scalar, a list or a map, and ReadLevelDescription turns the text into
 * typed level fields. Both report bad input by throwing LevelError, which carries the file name
 * given by the caller, a line counted from 1 and a problem text. The failure tests are tables of
 * broken inputs, and the second table is made by editing one valid base level, so its expected
 * line numbers depend on the layout of that base.
 */
#include <gtest/gtest.h>

#include "LevelDescription.h"
#include "LevelText.h"

namespace tako::levelc {
namespace {

TEST(LevelTextTest, ReadsNestedKeysBlocksAndFlowValuesInFileOrder) {
    const TextValue root = ParseLevelText(R"(name: Level001   # a comment
note: Walk, then turn: the view.
view: {start: 45, range: 0-90, list: [a, b (1,2,3) top]}
outside:
  y0: |
    ##.
    #..

  y1: |
    #
elements:
  exit: outside (0,0,2) top
  exit: inside (1,0,0) floor {endLevel: false}
)", "t.level");
    ASSERT_EQ(root.entries.size(), 5u);
    EXPECT_EQ(root.Find("name")->scalar, "Level001");
    // Only the first colon ends the key: the later colon and the comma belong to the scalar,
    // because the value does not open with a bracket.
    EXPECT_EQ(root.Find("note")->scalar, "Walk, then turn: the view.");
    const TextValue& view = *root.Find("view");
    ASSERT_TRUE(view.IsMap());
    EXPECT_EQ(view.Find("start")->scalar, "45");
    ASSERT_TRUE(view.Find("list")->IsList());
    // Commas inside the parentheses do not separate list items, so the list has "b (1,2,3) top" as
    // its second item and not "b (1".
    EXPECT_EQ(view.Find("list")->items[1].scalar, "b (1,2,3) top");
    // The block loses its common indentation and the blank line after it, and each remaining row
    // ends with a newline.
    EXPECT_EQ(root.Find("outside")->Find("y0")->scalar, "##.\n#..\n");
    EXPECT_EQ(root.Find("outside")->Find("y1")->line, 9);
    const TextValue& elements = *root.Find("elements");
    ASSERT_EQ(elements.entries.size(), 2u);  // repeated keys stay in order
    // A value that starts with plain text stays one scalar even when braces follow, so the options
    // in "{endLevel: false}" are still unparsed text at this level.
    EXPECT_EQ(elements.entries[1].value.scalar, "inside (1,0,0) floor {endLevel: false}");
    EXPECT_EQ(elements.entries[1].value.line, 13);
}

// One broken input. `line` counts from 1 and `problem` is only a part of the expected message, so
// the rest of the wording may change freely.
struct TextCase {
    const char* text;
    int line;
    const char* problem;
};

TEST(LevelTextTest, SyntaxErrorsNameTheLine) {
    const TextCase cases[] = {
        {"a: 1\n  b: 2\n", 2, "unexpected indentation"},
        {"a: 1\nnot a key\n", 2, "expected \"key: value\""},
        {"a: {b: 1\n", 1, "expected \",\" or \"}\""},
        {"a: {b 1}\n", 1, "expected \"key: value\""},
        {"a: [1, 2\n", 1, "expected \",\" or \"]\""},
        {"a: [b (1,2\n", 1, "unclosed bracket"},
        {"a: |\nb: 1\n", 1, "followed by no indented text"},
        {"a:\n\tb: 1\n", 2, "tabs are not allowed"},
        {"a: {b: 1} x\n", 1, "unexpected"},
    };
    for (const TextCase& c : cases) {
        try {
            ParseLevelText(c.text, "t.level");
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const LevelError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << c.text << " -> " << e.what();
            // Calling rfind with position 0 tests for a prefix, so what() must begin with, for
            // example, "t.level:2: ".
            EXPECT_EQ(std::string(e.what()).rfind("t.level:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(LevelTextTest, DeeplyNestedFlowValuesAreRefused) {
    std::string text = "a: ";
    for (int i = 0; i < 200; ++i) text += "[";
    EXPECT_THROW(ParseLevelText(text + "\n", "t.level"), LevelError);
}

// A small valid level. The tests below find pieces of it by their exact text and expect fixed
// lines (elements: on 9, start on 10, endbutton on 11), so a line added here shifts the numbers in
// the problem table.
const char* const Base = R"(name: Level002
chapter: 1
level: 2
target: 3
note: n
outside:
  y0: |
    ##
elements:
  start: outside (0,0,0) top
  endbutton: outside (1,0,0) top
)";

TEST(LevelDescriptionTest, ReadsTheLevelFields) {
    const LevelDescription d = ReadLevelDescription(Base, "t.level");
    EXPECT_EQ(d.name, "Level002");
    EXPECT_EQ(d.chapter, 1);
    EXPECT_EQ(d.level, 2);
    EXPECT_EQ(d.target, 3);
    ASSERT_EQ(d.cells.at(World::Outside).size(), 2u);
    // The second '#' of the only row in y0 gives x = 1, y = 0, z = 0.
    EXPECT_EQ(d.cells.at(World::Outside)[1], (Cell{1, 0, 0}));
    ASSERT_TRUE(d.start.has_value());
    EXPECT_EQ(d.start->line, 10);
    ASSERT_EQ(d.endButtons.size(), 1u);
    // The base level has no view block, so this is the default angle.
    EXPECT_FLOAT_EQ(d.startAngle, 90.0f);
}

// The level-complete door opens after the chapter's last level only; the others leave through the button.
TEST(LevelDescriptionTest, OnlyTheLastLevelOfAChapterOpensTheDoor) {
    EXPECT_FALSE(ReadLevelDescription(Base, "t.level").endButtons.at(0).endLevel);
    std::string last = Base;
    // Name, chapter and level must change together, since the reader refuses a name that does not
    // fit the other two. With six levels to a chapter, chapter 2 level 6 is number 6 + 6 = 12.
    last.replace(last.find("name: Level002"), 14, "name: Level012");
    last.replace(last.find("chapter: 1"), 10, "chapter: 2");
    last.replace(last.find("level: 2"), 8, "level: 6");
    EXPECT_TRUE(ReadLevelDescription(last, "t.level").endButtons.at(0).endLevel);
}

// Replaces the first occurrence of `from` in the base level.
std::string With(const std::string& from, const std::string& to) {
    std::string s = Base;
    const std::size_t at = s.find(from);
    // ASSERT_NE cannot be used in a function that returns a value. If `from` is missing, this
    // records the failure and the replace below throws std::out_of_range.
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
}

TEST(LevelDescriptionTest, ProblemsNameTheFileAndLine) {
    struct Case {
        std::string text;
        int line;
        const char* problem;
    };
    const Case table[] = {
        {With("name: Level002", "name: Level2"), 1, "\"Level\" and three digits"},
        {With("name: Level002", "name: Level003"), 1, "is named Level002"},
        {With("chapter: 1", "chapter: 7"), 2, "chapter must be 1..6"},
        {With("target: 3", "target: 0"), 4, "at least 1"},
        {With("target: 3", "target: three"), 4, "whole number"},
        {With("note: n\n", ""), 1, "needs \"note:\""},
        {With("    ##\n", "    #x\n"), 8, "only '#'"},
        {With("  y0: |", "  z0: |"), 7, "y0, y1"},
        {With("  start: outside (0,0,0) top", "  start: outside (0,0) top"), 10, "three coordinates"},
        {With("  start: outside (0,0,0) top", "  start: outside (0,0,0) floor"), 10, "unknown face \"floor\""},
        {With("  start: outside (0,0,0) top", "  start: beside (0,0,0) top"), 10, "unknown world"},
        {With("  start: outside (0,0,0) top", "  cage: outside (0,0,0) top"), 10, "not supported by the level compiler yet"},
        {With("  start: outside (0,0,0) top", "  portal: outside (0,0,0) top"), 10, "unknown element"},
        {With("  start: outside (0,0,0) top\n", ""), 9, "needs a \"start:\""},
        {With("  endbutton: outside (1,0,0) top", "  endbutton: outside (1,0,0) top {spin: 1}"), 11, "unknown key \"spin\""},
        {With("  endbutton: outside (1,0,0) top", "  endbutton: outside (1,0,0) top {endLevel: true}"), 11, "last level of a chapter"},
        {With("  endbutton: outside (1,0,0) top", "  link: {from: outside (0,0,0) top, to: inside (1,0,0) floor}"), 11, "one world"},
        {With("note: n", "note: n\nview: {start: 120, range: 0-90}"), 6, "outside the view range"},
        {With("note: n", "note: n\ncamera: {zoom: 5}"), 6, "zoom must lie"},
        {With("note: n", "note: n\nnote: m"), 6, "given twice"},
        {With("note: n", "note: n\ncells:\n  outside (0,0,0): {movable: 0, spin: 1}"), 7, "unknown key \"spin\""},
    };
    for (const Case& c : table) {
        try {
            ReadLevelDescription(c.text, "levels/t.level");
            ADD_FAILURE() << "no error for:\n" << c.text;
        } catch (const LevelError& e) {
            // The path comes back as it was passed in, with its directory.
            EXPECT_EQ(e.File(), "levels/t.level");
            EXPECT_EQ(e.Line(), c.line) << e.what();
            EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tako::levelc
