/*
 * Finds the layout and length of WAV and Ogg Vorbis files from a few bytes, without decoding
 * samples. The WAV parser walks the chunks until it reaches the data chunk, while the Ogg parser
 * takes the format from the first page and the length from the last usable page in the tail. The
 * small readers at the top do no bounds checks, so each caller compares offsets with the span size
 * first.
 */
#include "platform/audio/AudioFormat.h"

#include <array>
#include <cstring>

namespace tako {

namespace {

std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Widened to unsigned before the shifts, since a byte of 128 or more shifted by 24 would not fit a
// signed int.
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint64_t Le64(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint64_t>(Le32(b, at)) | (static_cast<std::uint64_t>(Le32(b, at + 4)) << 32);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

// Lets a parser store the reason and return the empty result in one statement; error may be null.
std::optional<AudioFormat> Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 384000;

}  // namespace

std::optional<AudioFormat> ParseWavHeader(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                          std::string* error) {
    // Checked before the cut below, so the sizes compared are those the caller passed.
    if (head.size() > fileSize) return Fail(error, "header longer than the file");
    if (head.size() > kMaxWavHeaderBytes) head = head.first(kMaxWavHeaderBytes);
    if (head.size() < 12 || !Tag(head, 0, "RIFF") || !Tag(head, 8, "WAVE")) {
        return Fail(error, "not a RIFF/WAVE file");
    }
    // The RIFF size counts from byte 8; chunks must stay inside it and inside the file.
    const std::uint64_t riffEnd = std::uint64_t{Le32(head, 4)} + 8;
    // A file of 44 header bytes and 1000 sample bytes has RIFF size 1036, so riffEnd is 1044.
    // Bytes after riffEnd are allowed and ignored. The 64-bit sum cannot wrap.
    if (riffEnd > fileSize) return Fail(error, "RIFF size larger than the file");

    AudioFormat format;
    bool haveFormat = false;
    int blockAlign = 0;
    std::size_t at = 12;
    // Each pass moves at by at least the 8 bytes of a chunk header, so the walk ends. A 5-byte
    // chunk at 36 puts the next one at 36 + 8 + 5 + 1 = 50.
    while (true) {
        // Only the chunk header must lie within head; the samples of the data chunk usually run
        // far beyond it.
        if (at + 8 > head.size()) {
            return Fail(error, haveFormat ? "no data chunk in the header" : "no fmt chunk in the header");
        }
        const std::uint64_t size = Le32(head, at + 4);
        const std::uint64_t body = at + 8;
        // Both terms are 64-bit, so a huge chunk size cannot wrap around and pass the test.
        if (body + size > riffEnd) return Fail(error, "chunk runs past the end of the file");
        if (Tag(head, at, "fmt ")) {
            if (haveFormat) return Fail(error, "two fmt chunks");
            if (size < 16 || body + 16 > head.size()) return Fail(error, "fmt chunk too short");
            const std::size_t f = static_cast<std::size_t>(body);
            std::uint16_t tag = Le16(head, f);
            const int channels = Le16(head, f + 2);
            const std::uint32_t rate = Le32(head, f + 4);
            const std::uint32_t byteRate = Le32(head, f + 8);
            blockAlign = Le16(head, f + 12);
            const int bits = Le16(head, f + 14);
            if (tag == kFormatExtensible) {
                // cbSize 22, valid bits, channel mask, then the sub-format GUID whose first two bytes name it.
                if (size < 40 || body + 40 > head.size() || Le16(head, f + 16) < 22) {
                    return Fail(error, "extensible fmt chunk too short");
                }
                // The sub-format follows 16 basic bytes, 2 of cbSize, 2 of valid bits and 4 of
                // channel mask, which makes offset 24. From here on both forms go through the same
                // PCM check.
                tag = Le16(head, f + 24);
            }
            if (tag != kFormatPcm) return Fail(error, "not PCM");
            if (bits != 16) return Fail(error, "not 16-bit samples");
            if (channels < 1 || channels > kMaxChannels) return Fail(error, "unsupported channel count");
            if (rate < 1 || rate > kMaxSampleRate) return Fail(error, "unsupported sample rate");
            // Two bytes per 16-bit sample. With at least one channel this also keeps blockAlign
            // above zero for the division in the data chunk.
            if (blockAlign != channels * 2) return Fail(error, "block alignment does not match the channels");
            // Stereo at 44100 needs 44100 * 4 = 176400. The limits above keep the product at
            // 384000 * 16 or less, well within 32 bits.
            if (byteRate != rate * static_cast<std::uint32_t>(blockAlign)) {
                return Fail(error, "byte rate does not match the sample rate");
            }
            format.channels = channels;
            format.sampleRate = static_cast<int>(rate);
            format.bitsPerSample = bits;
            haveFormat = true;
        } else if (Tag(head, at, "data")) {
            if (!haveFormat) return Fail(error, "data chunk before the fmt chunk");
            format.kind = AudioFileKind::Wav;
            format.dataOffset = body;
            // A trailing partial frame is dropped: 1003 bytes with 4-byte frames give 250 frames
            // and 1000 data bytes.
            format.frameCount = size / static_cast<std::uint64_t>(blockAlign);
            format.dataBytes = format.frameCount * static_cast<std::uint64_t>(blockAlign);
            return format;
        }
        // Chunks are padded to an even size.
        at = static_cast<std::size_t>(body + size + (size & 1));
    }
}

namespace {

// The CRC of Ogg pages: polynomial 0x04C11DB7, no reflection, zero start value.
std::uint32_t OggCrc(std::span<const std::uint8_t> page) {
    // Built once, on the first call. Entry i is what eight single-bit steps make of byte i, so the
    // loop below can take a whole byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // The checksum field itself (bytes 22..25) counts as zero.
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

// Sizes are in bytes from the start of the page, so headerSize is also the offset of the body.
struct OggPage {
    std::uint64_t granule = 0;
    std::uint32_t serial = 0;
    std::size_t headerSize = 0;
    std::size_t size = 0;  // header and body
};

// A whole, checksum-valid page at `at`, or none.
std::optional<OggPage> ReadPage(std::span<const std::uint8_t> b, std::size_t at) {
    // 27 bytes is the fixed part of a page header; the segment count is its last byte. Testing the
    // length first keeps the reads after it in range.
    if (at + 27 > b.size() || !Tag(b, at, "OggS") || b[at + 4] != 0) return std::nullopt;
    const std::size_t segments = b[at + 26];
    OggPage page;
    page.headerSize = 27 + segments;
    if (at + page.headerSize > b.size()) return std::nullopt;
    std::size_t body = 0;
    // The body length is the sum of the segment table. One segment of 30 bytes gives a header of
    // 28 and a page of 58 bytes.
    for (std::size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
    page.size = page.headerSize + body;
    if (at + page.size > b.size()) return std::nullopt;
    // The letters "OggS" can also turn up inside compressed data; the checksum keeps such a spot
    // from being taken for a page.
    if (OggCrc(b.subspan(at, page.size)) != Le32(b, at + 22)) return std::nullopt;
    page.granule = Le64(b, at + 6);
    page.serial = Le32(b, at + 14);
    return page;
}

}  // namespace

std::optional<AudioFormat> ParseOggVorbis(std::span<const std::uint8_t> head, std::span<const std::uint8_t> tail,
                                          std::string* error) {
    const std::optional<OggPage> first = ReadPage(head, 0);
    if (!first) return Fail(error, "not an Ogg file");
    // Bit 0x02 of the flags byte marks the first page of a logical stream.
    if ((head[5] & 0x02) == 0) return Fail(error, "first page does not begin a stream");
    // The identification header: type 1, "vorbis", version, channels, rate.
    const std::size_t packet = first->headerSize;
    // The 16 bytes are type (1), "vorbis" (6), version (4), channels (1) and rate (4). Checking
    // the size first keeps the fixed offsets below inside the page.
    if (first->size - first->headerSize < 16 || head[packet] != 1 ||
        std::memcmp(head.data() + packet + 1, "vorbis", 6) != 0) {
        return Fail(error, "not a Vorbis stream");
    }
    if (Le32(head, packet + 7) != 0) return Fail(error, "unknown Vorbis version");
    const int channels = head[packet + 11];
    const std::uint32_t rate = Le32(head, packet + 12);
    if (channels < 1 || channels > kMaxChannels) return Fail(error, "unsupported channel count");
    if (rate < 1 || rate > kMaxSampleRate) return Fail(error, "unsupported sample rate");

    // The last complete page of this stream that ends a packet carries the total sample count.
    std::optional<std::uint64_t> granule;
    // Searches backwards, so the first hit is the last page. The decrement in the condition makes
    // the first position tried size - 27, the last with room for a page header; a tail under 27
    // bytes skips the loop.
    for (std::size_t at = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; at-- > 0;) {
        if (tail[at] != 'O') continue;
        const std::optional<OggPage> page = ReadPage(tail, at);
        // Skips pages of other streams, and pages where no packet ends, whose granule has all bits
        // set.
        if (!page || page->serial != first->serial || page->granule == ~std::uint64_t{0}) continue;
        granule = page->granule;
        break;
    }
    if (!granule) return Fail(error, "no final page with a sample position");
    // More than a day of samples is not a game sound; it is a broken page.
    if (*granule > std::uint64_t{rate} * 86400) return Fail(error, "implausible length");

    AudioFormat format;
    format.kind = AudioFileKind::OggVorbis;
    format.channels = channels;
    format.sampleRate = static_cast<int>(rate);
    // The granule position counts samples per channel: 88200 at 44100 Hz is 2 seconds.
    format.frameCount = *granule;
    return format;
}

}  // namespace tako
