#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace tako {

// Where a paragraph may be broken into lines, by the Unicode line breaking rules (ICU): after spaces, between
// Chinese and Japanese characters (not before closing punctuation or small kana), between Thai words (found
// by dictionary, as Thai puts no spaces between them); Korean keeps its words whole, breaking at spaces. Indices are code points at which a new line may start, ascending,
// each in (0, size]; the last is the paragraph's size. Empty for an empty paragraph.
std::vector<std::size_t> LineBreakOpportunities(std::u32string_view paragraph);

// Boundaries of user-perceived characters (grapheme clusters: a base with its marks, a Hangul syllable from
// jamo), in the same form: where a word too long for its line may be cut.
std::vector<std::size_t> CharacterBoundaries(std::u32string_view paragraph);

}  // namespace tako
