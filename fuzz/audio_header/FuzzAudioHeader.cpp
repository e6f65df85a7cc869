// WAV headers come from content files: the parser may not read outside the bytes it is given, and what it
// accepts must describe samples inside the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/audio/AudioFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::span<const std::uint8_t> head = bytes.first(std::min(size, tako::kMaxWavHeaderBytes));
    if (const auto wav = tako::ParseWavHeader(head, size)) {
        if (wav->dataOffset + wav->dataBytes > size || wav->channels < 1 || wav->sampleRate < 1) std::abort();
    }
    return 0;
}
