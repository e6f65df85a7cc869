#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/IFontMetrics.h"

namespace tako {

// Built-in measures for headless runs and fonts without registered metrics: wide (East Asian full-width)
// characters advance one em, combining marks nothing, all others half an em; lines are 1.2 em apart.
class FallbackFontMetrics final : public IFontMetrics {
public:
    float Advance(char32_t codePoint, int fontSize) const override;
    float LineHeight(int fontSize) const override;
    float Ascent(int fontSize) const override;
};

// Font metrics by font name (the resource name a Text names). Unknown names use the fallback.
class Fonts {
public:
    static void Register(std::string name, std::shared_ptr<const IFontMetrics> metrics);
    static void Unregister(std::string_view name);
    static const IFontMetrics& Metrics(std::string_view name);
    static const IFontMetrics& Fallback();
    // Forgets every registered font (tests).
    static void Clear();
};

}  // namespace tako
