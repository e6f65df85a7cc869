/*
 * Packs glyph bitmaps into one texture from left to right in shelves, and remembers where each one
 * went. Get looks a glyph up, and on a miss renders it through the font library, finds room,
 * uploads it and stores its texture coordinates. When the height runs out, Reset forgets all
 * placements and raises the generation, which tells callers that coordinates they hold are stale.
 */
#include "platform/gl/GlyphAtlas.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/gl/FontLibrary.h"
#include "platform/io/Log.h"

namespace tako {

GlyphAtlas::~GlyphAtlas() {
    if (_texture != 0) glDeleteTextures(1, &_texture);
}

unsigned GlyphAtlas::Texture() {
    if (_texture == 0) {
        glGenTextures(1, &_texture);
        glBindTexture(GL_TEXTURE_2D, _texture);
        const std::vector<unsigned char> zeros(static_cast<std::size_t>(Size * Size), 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Size, Size, 0, GL_RED, GL_UNSIGNED_BYTE, zeros.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return _texture;
}

void GlyphAtlas::Reset() {
    _glyphs.clear();
    _shelfX = 1;
    _shelfY = 1;
    _shelfHeight = 0;
    ++_generation;
}

// The reference stays valid while glyphs are added, since map entries do not move, but a Reset
// ends it. Glyphs that fail to render or have no pixels are stored too, so they are not rendered
// again.
const GlyphAtlas::Glyph& GlyphAtlas::Get(int face, unsigned glyphIndex, int pixelSize) {
    const auto key = std::make_tuple(face, glyphIndex, pixelSize);
    const auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;

    Glyph glyph;
    FontLibrary::GlyphBitmap bitmap;
    if (_fonts.RenderGlyph(face, glyphIndex, pixelSize, bitmap)) {
        glyph.left = bitmap.left;
        glyph.top = bitmap.top;
        glyph.width = bitmap.width;
        glyph.height = bitmap.height;
        // The limit lets the retry after Reset end: the largest accepted side is 1021, and 1 +
        // 1021 + 1 fits in 1024. Larger glyphs keep their metrics but are not drawable.
        if (bitmap.width > 0 && bitmap.height > 0 && bitmap.width < Size - 2 && bitmap.height < Size - 2) {
            // The extra pixel is a gap that keeps linear filtering from picking up a neighbour. At
            // _shelfX 1000 a glyph 30 wide needs 1031, so it opens a new shelf below the tallest
            // glyph of this one.
            if (_shelfX + bitmap.width + 1 > Size) {
                _shelfX = 1;
                _shelfY += _shelfHeight + 1;
                _shelfHeight = 0;
            }
            if (_shelfY + bitmap.height + 1 > Size) {
                Log::PlatformInfo("Fonts: the glyph atlas is full; starting it again");
                Reset();
                return Get(face, glyphIndex, pixelSize);
            }
            glBindTexture(GL_TEXTURE_2D, Texture());
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // Rows go in top first; v therefore grows downward on screen, which the quads account for.
            glTexSubImage2D(GL_TEXTURE_2D, 0, _shelfX, _shelfY, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                            bitmap.pixels.data());
            glyph.drawable = true;
            glyph.u0 = static_cast<float>(_shelfX) / Size;
            glyph.v0 = static_cast<float>(_shelfY) / Size;
            glyph.u1 = static_cast<float>(_shelfX + bitmap.width) / Size;
            glyph.v1 = static_cast<float>(_shelfY + bitmap.height) / Size;
            _shelfX += bitmap.width + 1;
            if (bitmap.height > _shelfHeight) _shelfHeight = bitmap.height;
        }
    }
    return _glyphs.emplace(key, glyph).first->second;
}

}  // namespace tako
