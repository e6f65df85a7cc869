// Feeds arbitrary text to the date-time parser: an accepted text must be exactly what formatting the parsed
// value gives back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = tako::DateTime::Parse(text);
    if (!parsed) return 0;
    if (parsed->Format() != text) std::abort();
    if (tako::DateTime::Parse(parsed->Format()) != parsed) std::abort();
    return 0;
}
