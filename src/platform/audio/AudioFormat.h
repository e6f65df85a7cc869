#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

namespace tako {

enum class AudioFileKind { Wav, OggVorbis };

// What the platform needs to know of an audio file without decoding it: its layout and length. The device
// backend decodes the samples itself.
struct AudioFormat {
    AudioFileKind kind = AudioFileKind::Wav;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;         // 16 for WAV; 0 for compressed files
    std::uint64_t frameCount = 0;  // samples per channel
    std::uint64_t dataOffset = 0;  // WAV: first byte of the samples
    std::uint64_t dataBytes = 0;   // WAV: bytes of whole sample frames

    double LengthSeconds() const { return sampleRate > 0 ? static_cast<double>(frameCount) / sampleRate : 0.0; }
};

// The most a WAV file may put before its samples; a "data" chunk that starts later is refused.
inline constexpr std::size_t kMaxWavHeaderBytes = 64 * 1024;

// Reads a RIFF/WAVE header of 16-bit PCM (plain or WAVE_FORMAT_EXTENSIBLE) from the first bytes of a file.
// `head` holds the start of the file (up to kMaxWavHeaderBytes), `fileSize` the whole file's size. Refused,
// with the reason in `error`: a missing RIFF/WAVE signature, chunks that run past the file or the RIFF size, no
// or a short "fmt " chunk, "data" before "fmt ", another encoding or sample size, channel counts outside 1..8,
// rates outside 1..384000, inconsistent block alignment or byte rate, a data chunk that runs past the file.
std::optional<AudioFormat> ParseWavHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                          std::string* error = nullptr);

// Ogg Vorbis through libvorbisfile: channels and rate from the stream's headers (all of which must be
// sound), the length in sample frames from its last page. `stream` is read from its start and must be
// seekable. Refused, with the reason in `error`: not an Ogg Vorbis stream, damaged headers, a chain of streams
// of different formats, channel counts outside 1..8, rates outside 1..384000, no length or more than a day.
std::optional<AudioFormat> ReadOggVorbis(std::istream& stream, std::string* error = nullptr);

}  // namespace tako
