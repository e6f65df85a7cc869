/*
 * Builds small WAV and Ogg files in memory as input for parser tests. Both formats are put
 * together from the same little-endian writers, which append to a byte vector. MakeWav turns a
 * WavSpec into a RIFF file and can make header fields disagree with the content, while MakeOgg
 * joins three checksummed pages into one stream. The audio content is filler; only the headers and
 * sizes carry meaning.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tako::test {

// Low byte first, so 0x1234 becomes 34 12. Bits above the lower 16 are dropped.
inline void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so shorter names need padding, as in "fmt ".
inline void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A 16-bit PCM WAV file whose every header field can be bent.
struct WavSpec {
    std::uint16_t format = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    int blockAlign = -1;  // -1: channels * 2
    int byteRate = -1;    // -1: rate * block alignment
    std::uint32_t frames = 22050;
    bool extensible = false;
    std::uint16_t subFormat = 1;
    // The fmt body is cut or filled with zeros to this size. Ignored when extensible is set, which
    // fixes it at 40.
    std::uint32_t fmtSize = 16;
    std::uint32_t extraChunkBytes = 0;  // a "LIST" chunk before "data" (odd sizes are padded)
    bool dataFirst = false;
    long dataSizeDelta = 0;   // added to the true data size in the header
    // Added to the RIFF size in the header; the file itself keeps its length.
    long riffSizeDelta = 0;
};

inline std::vector<std::uint8_t> MakeWav(const WavSpec& s) {
    // The default follows from the channels alone and does not change with bits, so a spec with
    // other bits keeps two bytes per sample unless blockAlign is set.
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
    // The extension's size of 22 covers 2 bytes of bits, 4 of channel mask and a 16-byte GUID that
    // begins with subFormat. With the 16 bytes before it and the size field itself that makes 40.
    if (s.extensible) {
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
        // Only the number in the header changes; dataBytes bytes follow regardless. The sum is
        // signed so that a negative delta can announce too little.
        Put32(chunks, static_cast<std::uint32_t>(static_cast<long>(dataBytes) + s.dataSizeDelta));
        chunks.resize(chunks.size() + dataBytes, 0);
    };
    if (s.dataFirst) putData();
    putFmt();
    if (s.extraChunkBytes > 0) {
        PutTag(chunks, "LIST");
        Put32(chunks, s.extraChunkBytes);
        // The pad byte is written but not counted in the chunk's size: a size of 3 is followed by
        // 4 bytes.
        chunks.resize(chunks.size() + s.extraChunkBytes + (s.extraChunkBytes & 1), 'x');
    }
    if (!s.dataFirst) putData();
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    // The RIFF size counts "WAVE" and all chunks but not its own 8-byte header. The default spec
    // gives 8 + 16 + 8 + 44100 + 4 = 44136 in a file of 44144 bytes.
    Put32(out, static_cast<std::uint32_t>(static_cast<long>(chunks.size() + 4) + s.riffSizeDelta));
    PutTag(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

}  // namespace tako::test

namespace tako::test {

// Ogg's page checksum, written independently of the parser's (CRC-32, polynomial 0x04C11DB7, MSB first, zero
// start, no final xor).
inline std::uint32_t OggChecksum(const std::vector<std::uint8_t>& bytes) {
    std::uint32_t crc = 0;
    for (std::uint8_t byte : bytes) {
        crc ^= static_cast<std::uint32_t>(byte) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

inline std::vector<std::uint8_t> OggPage(std::uint8_t type, std::uint64_t granule, std::uint32_t serial,
                                         std::uint32_t sequence, const std::vector<std::uint8_t>& body) {
    std::vector<std::uint8_t> p;
    PutTag(p, "OggS");
    p.push_back(0);
    p.push_back(type);
    Put32(p, static_cast<std::uint32_t>(granule));
    Put32(p, static_cast<std::uint32_t>(granule >> 32));
    Put32(p, serial);
    Put32(p, sequence);
    Put32(p, 0);  // checksum, filled in below
    // A packet's length is written as a run of 255s and a final smaller value: 700 gives 255, 255,
    // 190. A multiple of 255 ends with 0, since the value below 255 marks the packet's end. The
    // count must fit one byte, so a body may have at most 65024 bytes.
    std::vector<std::uint8_t> lacing(body.size() / 255, 255);
    lacing.push_back(static_cast<std::uint8_t>(body.size() % 255));
    p.push_back(static_cast<std::uint8_t>(lacing.size()));
    p.insert(p.end(), lacing.begin(), lacing.end());
    p.insert(p.end(), body.begin(), body.end());
    const std::uint32_t crc = OggChecksum(p);
    // The checksum is computed with its own field at zero and then stored there, low byte first.
    // Its offset is 4 + 1 + 1 + 8 + 4 + 4 = 22.
    for (int i = 0; i < 4; ++i) p[22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
    return p;
}

inline std::vector<std::uint8_t> VorbisIdHeader(std::uint8_t channels, std::uint32_t rate) {
    std::vector<std::uint8_t> b = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    Put32(b, 0);
    b.push_back(channels);
    Put32(b, rate);
    Put32(b, 0);
    Put32(b, 96000);
    Put32(b, 0);
    b.push_back(0xB8);
    b.push_back(1);
    return b;
}

// A stream: identification page, a data page, and a last page at `granule` samples.
inline std::vector<std::uint8_t> MakeOgg(std::uint8_t channels, std::uint32_t rate, std::uint64_t granule,
                                         std::uint32_t serial = 0x1234) {
    // The type marks the first page with 0x02 and the last with 0x04. All pages share the serial
    // and count up in sequence, and the last granule gives the stream's length in samples.
    std::vector<std::uint8_t> file = OggPage(0x02, 0, serial, 0, VorbisIdHeader(channels, rate));
    const std::vector<std::uint8_t> middle = OggPage(0x00, granule / 2, serial, 1, std::vector<std::uint8_t>(700, 7));
    const std::vector<std::uint8_t> last = OggPage(0x04, granule, serial, 2, std::vector<std::uint8_t>(300, 9));
    file.insert(file.end(), middle.begin(), middle.end());
    file.insert(file.end(), last.begin(), last.end());
    return file;
}

}  // namespace tako::test
