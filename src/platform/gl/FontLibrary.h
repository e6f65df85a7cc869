#pragma once

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct hb_font_t;

namespace tako {

// Font files opened with FreeType (drawing) and HarfBuzz (shaping), found by name: a content font (the file
// Fonts::Load found for the name, else "fonts/<name>.ttf", ".otf" or ".ttc"; in a collection the face of that
// family), else the fontconfig family of that name, else DejaVu Sans (one warning per name). Characters a font
// lacks come from the font fontconfig picks for their script (Noto CJK for Japanese, Korean and Chinese, TLWG
// or Noto for Thai, DejaVu for the rest); a character no installed font has is reported once and drawn as
// nothing.
class FontLibrary {
public:
    struct GlyphBitmap {
        int width = 0;
        int height = 0;
        int left = 0;  // glyph origin to the bitmap's left edge
        int top = 0;   // baseline to the bitmap's top edge
        std::vector<unsigned char> pixels;  // width * height coverage, top row first
    };

    // A font file and the face's index in it (font collections hold several).
    struct FontFile {
        std::string path;
        int index = 0;
    };

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool Ok() const { return _library != nullptr; }
    // Index of the face used for a font name; -1 when no font at all can be opened.
    int FaceFor(std::string_view fontName);
    bool HasGlyph(int face, char32_t codePoint) const;
    // The face that draws `codePoint` in a text set in `face`: that face when it has the character, else a
    // fallback, chosen with `language` ("ja", "ko", "zh-cn", "th"; empty: any) when given. -1 when none has it.
    int FaceWithGlyph(int face, char32_t codePoint, std::string_view language = {});
    // HarfBuzz font of a face at a pixel size: positions in 1/64 pixel.
    hb_font_t* ShapingFont(int face, int pixelSize);
    float LineHeight(int face, int pixelSize);
    float Ascent(int face, int pixelSize);
    bool RenderGlyph(int face, unsigned glyph, int pixelSize, GlyphBitmap& out);
    const std::string& FacePath(int face) const;
    // The face's family name as the font file gives it.
    std::string FamilyName(int face) const;

private:
    void WaitForFontconfig();

    struct Face {
        void* ft = nullptr;  // FT_Face
        void* hb = nullptr;  // hb_face_t
        std::string path;
        int index = 0;  // in a font collection
        int pixelSize = 0;
    };
    // The content's font file for a name (Fonts::ContentFile), with the face of that family in a collection.
    FontFile ContentFont(const std::string& name) const;
    int OpenFace(const FontFile& file);
    bool SetSize(int face, int pixelSize);
    void* FtFace(int face) const;

    void* _library = nullptr;  // FT_Library
    std::future<void> _fontconfig;  // fontconfig's start, on a worker thread
    std::vector<Face> _faces;
    std::unordered_map<std::string, int> _byName;
    std::uint64_t _namesGeneration = 0;  // Fonts::Generation() when _byName was filled
    std::map<std::pair<std::string, int>, int> _byFile;
    std::map<std::tuple<int, char32_t, std::string>, int> _fallbacks;
    std::map<std::pair<int, int>, hb_font_t*> _shapingFonts;
    std::unordered_set<char32_t> _missingReported;
    std::unordered_set<std::string> _unknownNamesReported;
};

}  // namespace tako
