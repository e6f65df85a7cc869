#pragma once

#include <map>
#include <tuple>

namespace tako {

class FontLibrary;

// Rendered glyphs, by face, glyph index and pixel size, packed into one single-channel GL texture (rows of
// shelves). When it is full it starts over, empty, and glyphs are rendered again as they are asked for.
class GlyphAtlas {
public:
    static constexpr int Size = 1024;

    struct Glyph {
        bool drawable = false;  // false for blanks and glyphs that do not render
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int width = 0;
        int height = 0;
        int left = 0;
        int top = 0;
    };

    explicit GlyphAtlas(FontLibrary& fonts) : _fonts(fonts) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // A glyph of a face at a pixel size. A restart of a full atlas invalidates glyphs handed out before: check
    // Generation() between calls.
    const Glyph& Get(int face, unsigned glyph, int pixelSize);
    unsigned Texture();
    int Generation() const { return _generation; }

private:
    void Reset();

    FontLibrary& _fonts;
    unsigned _texture = 0;
    int _shelfX = 1;
    int _shelfY = 1;
    int _shelfHeight = 0;
    int _generation = 0;
    std::map<std::tuple<int, unsigned, int>, Glyph> _glyphs;
};

}  // namespace tako
