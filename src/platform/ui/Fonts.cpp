/*
 * Resolves font names to metrics and to content files through one process-wide registry. Metrics
 * tries the registered fonts, then the source's cached answers, then the fallback. Load and
 * ContentFile deal only with files; Metrics never reads those, but a newly loaded file still
 * counts as a change, so the source is asked again for its names. Each change goes through
 * Changed, which is what moves Generation.
 */
#include "platform/ui/Fonts.h"

#include <array>
#include <map>

#include "platform/io/Resources.h"

namespace tako {

namespace {

using MetricsByName = std::map<std::string, std::shared_ptr<const IFontMetrics>, std::less<>>;

struct Registry {
    MetricsByName registered;
    IFontSource* source = nullptr;
    MetricsByName fromSource;  // null entries: the source has no font of that name
    std::map<std::string, std::filesystem::path, std::less<>> files;  // fonts that Load found in the content
    std::uint64_t generation = 0;

    void Changed() {
        // Drops the cache's shares of the metrics, so a reference obtained from Metrics should not
        // be kept across a change.
        fromSource.clear();
        ++generation;
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The content file of a resource path when it is a font file.
std::optional<std::filesystem::path> FontFileAt(std::string_view resourcePath) {
    static constexpr std::array<std::string_view, 3> Extensions{".ttf", ".otf", ".ttc"};
    try {
        std::optional<std::filesystem::path> file = Resources::FindFile(resourcePath);
        if (!file) return std::nullopt;
        // The comparison is exact, so an extension in capitals such as ".TTF" does not count as a
        // font file.
        const std::string extension = file->extension().string();
        for (std::string_view known : Extensions) {
            if (extension == known) return file;
        }
    } catch (const ResourceError&) {
        // No content folder: no content fonts.
    }
    return std::nullopt;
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

float FallbackFontMetrics::Advance(std::u32string_view run, int fontSize) const {
    const float em = static_cast<float>(fontSize);
    float advance = 0.0f;
    for (char32_t c : run) {
        // At size 20, a wide character, a Latin letter and a combining mark give 20 + 10 + 0 = 30.
        if (!IsCombining(c)) advance += IsWide(c) ? em : 0.5f * em;
    }
    return advance;
}

float FallbackFontMetrics::LineHeight(int fontSize) const { return 1.2f * static_cast<float>(fontSize); }

float FallbackFontMetrics::Ascent(int fontSize) const { return 0.9f * static_cast<float>(fontSize); }

void Fonts::Register(std::string name, std::shared_ptr<const IFontMetrics> metrics) {
    // Null metrics are never stored, which lets Metrics dereference a registered entry unchecked.
    if (metrics == nullptr) {
        Unregister(name);
        return;
    }
    Registry& r = TheRegistry();
    r.registered[std::move(name)] = std::move(metrics);
    r.Changed();
}

void Fonts::Unregister(std::string_view name) {
    Registry& r = TheRegistry();
    // Removing an unknown name leaves the generation alone, so no layout measures again for
    // nothing.
    if (auto it = r.registered.find(name); it != r.registered.end()) {
        r.registered.erase(it);
        r.Changed();
    }
}

void Fonts::SetSource(IFontSource* source) {
    Registry& r = TheRegistry();
    r.source = source;
    r.Changed();
}

void Fonts::ClearSource(const IFontSource* source) {
    // A source that goes after another has replaced it must not remove its successor.
    if (TheRegistry().source == source) SetSource(nullptr);
}

const IFontMetrics& Fonts::Metrics(std::string_view name) {
    Registry& r = TheRegistry();
    if (auto it = r.registered.find(name); it != r.registered.end()) {
        return *it->second;
    }
    if (r.source != nullptr) {
        auto it = r.fromSource.find(name);
        if (it == r.fromSource.end()) {
            // A null answer is cached as well, so a source without the font is not asked again
            // until the next change.
            it = r.fromSource.emplace(std::string(name), r.source->MetricsFor(name)).first;
        }
        if (it->second != nullptr) return *it->second;
    }
    return Fallback();
}

std::string Fonts::Load(std::string_view resourcePath) {
    const std::size_t slash = resourcePath.find_last_of('/');
    // For "fonts/Loma" the slash is at 5 and the name is "Loma"; a path without a slash is the
    // name itself.
    std::string name(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
    std::optional<std::filesystem::path> file = FontFileAt(resourcePath);
    if (!file) return name;
    Registry& r = TheRegistry();
    const auto it = r.files.find(name);
    // Loading the same file again changes nothing; a different file under the same last segment
    // replaces the earlier one.
    if (it == r.files.end() || it->second != *file) {
        r.files.insert_or_assign(name, std::move(*file));
        r.Changed();
    }
    return name;
}

std::optional<std::filesystem::path> Fonts::ContentFile(std::string_view name) {
    const Registry& r = TheRegistry();
    if (const auto it = r.files.find(name); it != r.files.end()) return it->second;
    // An empty name would otherwise look up the bare "fonts/" path.
    if (name.empty()) return std::nullopt;
    return FontFileAt("fonts/" + std::string(name));
}

const IFontMetrics& Fonts::Fallback() {
    static const FallbackFontMetrics fallback;
    return fallback;
}

std::uint64_t Fonts::Generation() { return TheRegistry().generation; }

void Fonts::Clear() {
    Registry& r = TheRegistry();
    r.registered.clear();
    r.files.clear();
    r.source = nullptr;
    // The generation goes on counting instead of returning to 0, so a layout that remembers an
    // older number still notices the change.
    r.Changed();
}

}  // namespace tako
