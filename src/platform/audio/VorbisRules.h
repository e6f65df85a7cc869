#pragma once

#include <cstdint>

struct OggVorbis_File;

namespace tako {

// The one set of rules for Ogg Vorbis files, shared by the format reader and the streaming decoder.

// The reason ov_open_callbacks refused a stream, from its result code.
const char* VorbisOpenFailure(int code);

// Null when the opened stream is one the game plays: every part of a chain with the same 1 to 8 channels and
// rate of 1 to 384000 Hz, a length above 0 and at most a day. Else the reason. `frames` gets the length.
const char* VorbisLayoutProblem(OggVorbis_File& file, std::uint64_t& frames);

}  // namespace tako
