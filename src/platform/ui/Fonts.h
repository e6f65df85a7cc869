#pragma once

#include <cstdint>
#include <memory>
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
    static const IFontMetrics& Fallback();
    // Counts changes to what Metrics answers, so that layouts know when to measure again.
    static std::uint64_t Generation();
    // Forgets every registered font and the source (tests).
    static void Clear();
};

}  // namespace tako
