#pragma once

#include <memory>
#include <string>
#include <vector>

#include "TextSources.h"

namespace tako::texttable {

// A text that would not show right in the game: its language, key and why.
struct FitProblem {
    std::string language;
    std::string key;
    std::string why;
};

// How a text lays out at the measuring size.
struct TextMeasure {
    float widestLineEm = 0.0f;  // the widest laid-out line, in font sizes
    int lines = 0;
};

// Sets every text of the table with the game's own fonts, shaping and line breaking (the renderer's
// FontLibrary and TextShaper as the UI layout's font source) and checks what a player would see:
//   - each language's font is installed under its name (the game would otherwise fall back to another);
//   - that font has every character of the language's texts (no empty boxes, no characters from a font of
//     another region);
//   - each text fits its key's fit class: no more lines than it allows, no line wider than its width, and in
//     wrapped texts no word so long that it must be cut.
class TextFitter {
public:
    // Measures at `fontSize` pixels; the fit classes scale with it.
    explicit TextFitter(int fontSize = 32);
    ~TextFitter();
    TextFitter(const TextFitter&) = delete;
    TextFitter& operator=(const TextFitter&) = delete;

    std::vector<FitProblem> Check(const TextSources& sources);
    TextMeasure Measure(const Language& language, const KeyInfo& key, const FitClass& fit);

    int FontSize() const { return _fontSize; }

private:
    struct State;
    int _fontSize;
    std::unique_ptr<State> _state;
};

}  // namespace tako::texttable
