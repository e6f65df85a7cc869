#include "platform/ui/Fonts.h"

#include <map>

namespace tako {

namespace {
std::map<std::string, std::shared_ptr<const IFontMetrics>, std::less<>>& Registry() {
    static std::map<std::string, std::shared_ptr<const IFontMetrics>, std::less<>> registry;
    return registry;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || c == 0x200B || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}
}  // namespace

float FallbackFontMetrics::Advance(char32_t codePoint, int fontSize) const {
    const float em = static_cast<float>(fontSize);
    if (IsCombining(codePoint)) {
        return 0.0f;
    }
    return IsWide(codePoint) ? em : 0.5f * em;
}

float FallbackFontMetrics::LineHeight(int fontSize) const { return 1.2f * static_cast<float>(fontSize); }

float FallbackFontMetrics::Ascent(int fontSize) const { return 0.9f * static_cast<float>(fontSize); }

void Fonts::Register(std::string name, std::shared_ptr<const IFontMetrics> metrics) {
    if (metrics == nullptr) {
        Unregister(name);
        return;
    }
    Registry()[std::move(name)] = std::move(metrics);
}

void Fonts::Unregister(std::string_view name) {
    auto& registry = Registry();
    if (auto it = registry.find(name); it != registry.end()) {
        registry.erase(it);
    }
}

const IFontMetrics& Fonts::Metrics(std::string_view name) {
    const auto& registry = Registry();
    if (auto it = registry.find(name); it != registry.end()) {
        return *it->second;
    }
    return Fallback();
}

const IFontMetrics& Fonts::Fallback() {
    static const FallbackFontMetrics fallback;
    return fallback;
}

void Fonts::Clear() { Registry().clear(); }

}  // namespace tako
