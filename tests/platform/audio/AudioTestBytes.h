/*
 * Builds sound files in memory for the audio tests, so that they need no files on disk. MakeWav
 * writes the header fields from a WavSpec in file order and can make them disagree with the bytes
 * that follow; MakeOgg encodes a real tone. The Put helpers append to a growing vector.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Vorbis.h"

namespace tako::test {

// Low byte first, as RIFF files store numbers; bits above the 16th are dropped.
inline void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a tag must have at least four.
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A 16-bit PCM WAV file whose every header field can be bent.
struct WavSpec {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    // Goes into the header alone; the amount of sample data follows from the block alignment.
    std::uint16_t bits = 16;
    int blockAlign = -1;  // -1: channels * 2
    int byteRate = -1;    // -1: rate * block alignment
    std::uint32_t frames = 22050;
    bool extensible = false;
    std::uint16_t subFormat = 1;
    // Below 16 the chunk loses its last fields, above 16 it gains zeros; ignored when extensible
    // is set.
    std::uint32_t fmtSize = 16;
    std::uint32_t extraChunkBytes = 0;  // a "LIST" chunk before "data" (odd sizes are padded)
    bool dataFirst = false;
    long dataSizeDelta = 0;   // added to the true data size in the header
    long riffSizeDelta = 0;
};

inline std::vector<std::uint8_t> MakeWav(const WavSpec& s) {
    // Zero counts as a chosen value here, so a test can ask for a block alignment of 0.
    const std::uint16_t align = static_cast<std::uint16_t>(s.blockAlign >= 0 ? s.blockAlign : s.channels * 2);
    const std::uint32_t byteRate = s.byteRate >= 0 ? static_cast<std::uint32_t>(s.byteRate) : s.rate * align;
    std::vector<std::uint8_t> fmt;
    Put16(fmt, s.extensible ? 0xFFFE : s.format);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    Put32(fmt, byteRate);
    Put16(fmt, align);
    Put16(fmt, s.bits);
    std::uint32_t fmtSize = s.fmtSize;
    if (s.extensible) {
        // Counts the bytes that follow it: 2 + 4 + 16 = 22. With the 18 up to here that makes the
        // 40 set below.
        Put16(fmt, 22);
        Put16(fmt, s.bits);
        Put32(fmt, 0);
        Put16(fmt, s.subFormat);
        static const std::uint8_t guidTail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guidTail, guidTail + 14);
        fmtSize = 40;
    }
    fmt.resize(fmtSize, 0);
    const std::uint32_t dataBytes = s.frames * align;
    std::vector<std::uint8_t> chunks;
    auto putFmt = [&] {
        PutTag(chunks, "fmt ");
        Put32(chunks, fmtSize);
        chunks.insert(chunks.end(), fmt.begin(), fmt.end());
    };
    auto putData = [&] {
        PutTag(chunks, "data");
        // Bends the size in the header alone; the samples appended next keep their true length.
        Put32(chunks, static_cast<std::uint32_t>(static_cast<long>(dataBytes) + s.dataSizeDelta));
        chunks.resize(chunks.size() + dataBytes, 0);
    };
    if (s.dataFirst) putData();
    putFmt();
    if (s.extraChunkBytes > 0) {
        PutTag(chunks, "LIST");
        Put32(chunks, s.extraChunkBytes);
        // The pad byte is written but not counted in the chunk's size, as RIFF requires.
        chunks.resize(chunks.size() + s.extraChunkBytes + (s.extraChunkBytes & 1), 'x');
    }
    if (!s.dataFirst) putData();
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The extra 4 is the WAVE tag. The default spec gives 44132 + 4 = 44136, which is 8 less than
    // the whole file.
    Put32(out, static_cast<std::uint32_t>(static_cast<long>(chunks.size() + 4) + s.riffSizeDelta));
    PutTag(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

}  // namespace tako::test

namespace tako::test {

// A real Ogg Vorbis stream of a soft tone, `frames` long, from the sound generator's encoder.
inline std::vector<std::uint8_t> MakeOgg(int channels, int rate, std::size_t frames,
                                         std::uint32_t serial = soundgen::kOggSerial) {
    soundgen::Buffer sound = soundgen::Buffer::OfFrames(frames, false, channels, rate);
    soundgen::Note tone;
    tone.frequency = 330.0;
    tone.length = static_cast<double>(frames) / rate;
    tone.gain = 0.3;
    sound.Add(tone);
    return soundgen::EncodeVorbis(sound, 0.0f, serial);
}

}  // namespace tako::test
