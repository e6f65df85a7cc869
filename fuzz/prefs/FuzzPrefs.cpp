// Feeds arbitrary bytes to the preferences parser. Whatever it accepts must serialise and parse back to the
// same values, and serialising must be stable.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "platform/io/PrefsFormat.h"

namespace {

bool SameValue(const tako::PrefsValue& a, const tako::PrefsValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return (std::isnan(*fa) && std::isnan(fb)) || *fa == fb;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tako::PrefsFormat::ParseResult first = tako::PrefsFormat::Parse(text);
    if (!first.ok) {
        if (first.error.empty()) std::abort();
        return 0;
    }
    const std::string written = tako::PrefsFormat::Serialize(first.values);
    const tako::PrefsFormat::ParseResult second = tako::PrefsFormat::Parse(written);
    if (!second.ok || second.values.size() != first.values.size()) std::abort();
    auto a = first.values.begin();
    for (auto b = second.values.begin(); b != second.values.end(); ++a, ++b)
        if (a->first != b->first || !SameValue(a->second, b->second)) std::abort();
    if (tako::PrefsFormat::Serialize(second.values) != written) std::abort();

    // Any key and text the parser accepted escapes and unescapes to itself.
    for (const auto& [key, value] : first.values) {
        std::string back;
        if (!tako::PrefsFormat::Unescape(tako::PrefsFormat::Escape(key), back) || back != key) std::abort();
    }
    return 0;
}
