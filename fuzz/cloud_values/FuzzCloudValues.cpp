// Feeds arbitrary bytes to the cloud file reader. Whatever it accepts must serialise and read back to the same
// values; merging it into itself must change nothing, and merging it into an empty store must give it back.
// Whatever it refuses must carry no values and say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/services/CloudVariables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using tako::CloudVariables;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const CloudVariables::ParseResult first = CloudVariables::Parse(text);
    if (first.status != CloudVariables::ParseStatus::Ok) {
        if (!(first.variables == CloudVariables()) || first.error.empty()) std::abort();
        return 0;
    }
    const std::string serialised = first.variables.Serialise();
    const CloudVariables::ParseResult second = CloudVariables::Parse(serialised);
    if (second.status != CloudVariables::ParseStatus::Ok || !(second.variables == first.variables)) std::abort();
    if (second.variables.Serialise() != serialised) std::abort();

    CloudVariables merged = first.variables;
    if (merged.MergeFrom(first.variables) || !(merged == first.variables)) std::abort();
    CloudVariables empty;
    empty.SetDevice(first.variables.Device());
    empty.MergeFrom(first.variables);
    if (!(empty == first.variables)) std::abort();
    return 0;
}
