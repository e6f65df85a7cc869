// Music files come from content: reading an Ogg Vorbis stream's format and length must not crash on any
// bytes, and what it accepts must be a format the device can play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/audio/AudioFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (const auto ogg = tako::ReadOggVorbis(in, &error)) {
        if (ogg->channels < 1 || ogg->channels > 8 || ogg->sampleRate < 1) std::abort();
        if (ogg->LengthSeconds() > 86400.0) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
