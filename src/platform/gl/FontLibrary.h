#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tako {

class IFontMetrics;

// Font files opened with FreeType, found by name: a content font ("fonts/<name>.ttf" or ".otf"), else the
// fontconfig family of that name, else DejaVu Sans (one warning per name). Characters the font lacks come
// from the font fontconfig picks for them (CJK, Thai, ...); a character no installed font has is reported
// once and drawn as nothing.
class FontLibrary {
public:
    struct GlyphBitmap {
        int width = 0;
        int height = 0;
        int left = 0;  // pen to the bitmap's left edge
        int top = 0;   // baseline to the bitmap's top edge
        float advance = 0.0f;
        std::vector<unsigned char> pixels;  // width * height coverage, top row first
    };

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool Ok() const { return _library != nullptr; }
    // Index of the face used for a font name.
    int FaceFor(std::string_view fontName);
    // The face that draws `codePoint` for a text in face `face`; -1 when no font has it.
    int FaceWithGlyph(int face, char32_t codePoint);
    float Advance(int face, char32_t codePoint, int pixelSize);
    float LineHeight(int face, int pixelSize);
    float Ascent(int face, int pixelSize);
    bool Render(int face, char32_t codePoint, int pixelSize, GlyphBitmap& out);
    const std::string& FacePath(int face) const;

    // Measures for the UI layout that agree with what is drawn (register them with Fonts).
    std::shared_ptr<const IFontMetrics> Metrics(std::string_view fontName);

private:
    int OpenFace(const std::string& path);
    bool SetSize(int face, int pixelSize);
    static std::string Match(const std::string& family, char32_t codePoint);

    void* _library = nullptr;  // FT_Library
    std::vector<void*> _faces;  // FT_Face
    std::vector<std::string> _paths;
    std::vector<int> _faceSizes;
    std::unordered_map<std::string, int> _byName;
    std::unordered_map<std::string, int> _byPath;
    std::map<std::pair<int, char32_t>, int> _fallbacks;
    std::map<std::tuple<int, char32_t, int>, float> _advances;
    std::unordered_set<char32_t> _missingReported;
};

}  // namespace tako
