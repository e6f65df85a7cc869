#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "Synth.h"

namespace tako::soundgen {

// The whole sound as an Ogg Vorbis stream at a variable bit rate of `quality` (-0.1 smallest .. 1 best).
// The stream's last granule position is the buffer's exact frame count, so a decoder returns as many frames
// as were written and a loop keeps its length. Throws std::runtime_error when the encoder refuses. Streams
// to be chained one after another need serial numbers of their own.
inline constexpr std::uint32_t kOggSerial = 0x74616b6f;
std::vector<std::uint8_t> EncodeVorbis(const Buffer& sound, float quality, std::uint32_t serial = kOggSerial);

// A loop coded so that its seam survives the codec. The codec's errors at the two ends of a file do not
// continue into each other, so the decoded seam can step where the sound itself flows on. A loop has no fixed
// start: it is tried beginning at its start and at a few points up to 0.1 s either side, and the first whose
// decoded seam steps no more than its neighbouring samples (else the best) is kept.
struct EncodedLoop {
    std::vector<std::uint8_t> bytes;
    std::size_t turnedBy = 0;  // frames moved from the loop's start to its end
    double seamRatio = 0.0;    // SeamRatio of the decoded loop
};
EncodedLoop EncodeLoop(const Buffer& loop, float quality);

// Writes bytes to a file; throws std::runtime_error when it cannot.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Decodes an Ogg Vorbis stream completely (what a player will hear). Throws std::runtime_error when it cannot.
Buffer DecodeVorbis(std::span<const std::uint8_t> bytes, bool loop);
Buffer DecodeVorbis(const std::filesystem::path& file, bool loop);

}  // namespace tako::soundgen
