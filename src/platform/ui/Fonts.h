#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/IFontMetrics.h"

namespace tako {

// Built-in measures for headless runs and fonts without real metrics: wide (East Asian full-width) characters
// advance one em, combining marks nothing, all others half an em; lines are 1.2 em apart.
class FallbackFontMetrics final : public IFontMetrics {
public:
    float Advance(std::u32string_view run, int fontSize) const override;
    float LineHeight(int fontSize) const override;
    float Ascent(int fontSize) const override;
};

// Font metrics by font name (the resource name a Text names): a name registered here, else what the font
// source gives for it (asked once per name), else the fallback.
class Fonts {
public:
    static void Register(std::string name, std::shared_ptr<const IFontMetrics> metrics);
    static void Unregister(std::string_view name);
    // The drawing backend's fonts; it must clear itself (ClearSource) before it goes.
    static void SetSource(IFontSource* source);
    // Clears the source if it is `source`.
    static void ClearSource(const IFontSource* source);
    static const IFontMetrics& Metrics(std::string_view name);

    // A font by its resource path ("fonts/Loma"), for texts to be set in: returns its name, the path's last
    // segment ("Loma"), which Text::SetFont takes. A font file at that path in the content (.ttf, .otf or
    // .ttc) is what the renderer draws for the name; without one the name is an installed family (found
    // through fontconfig on the desktop).
    static std::string Load(std::string_view resourcePath);
    // The content file the renderer draws for a font name: the one Load found for it, else a font file
    // "fonts/<name>" in the content; none when neither exists.
    static std::optional<std::filesystem::path> ContentFile(std::string_view name);
    static const IFontMetrics& Fallback();
    // Counts changes to what Metrics answers, so that layouts know when to measure again.
    static std::uint64_t Generation();
    // Forgets every registered font, every loaded font file and the source (tests).
    static void Clear();
};

}  // namespace tako
