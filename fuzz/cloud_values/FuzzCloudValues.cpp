// Feeds arbitrary bytes to the cloud value store parser. Whatever it accepts must serialise and parse back to
// the same values, and merging it with itself must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/CloudVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const tako::CloudVariables::ParseResult first = tako::CloudVariables::Parse(text);
    if (!first.validHeader) return 0;
    const std::string serialised = first.variables.Serialise();
    const tako::CloudVariables::ParseResult second = tako::CloudVariables::Parse(serialised);
    if (!second.validHeader || second.badLines != 0 || !(second.variables == first.variables)) std::abort();
    if (second.variables.Serialise() != serialised) std::abort();
    tako::CloudVariables merged = first.variables;
    if (merged.MergeFrom(first.variables) || !(merged == first.variables)) std::abort();
    return 0;
}
