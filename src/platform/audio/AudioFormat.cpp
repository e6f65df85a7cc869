/*
 * Reads channel count, sample rate and length from WAV and Ogg Vorbis data without decoding it to
 * samples. ParseWavHeader walks the RIFF chunks in the first bytes of a file and stops at the data
 * chunk's header, so the samples need not be in the span. ReadOggVorbis leaves the parsing to
 * vorbisfile, which reaches the stream through the callbacks here. Both apply the same channel and
 * rate limits and leave through Fail, with a reason, when the input does not qualify.
 */
#include "platform/audio/AudioFormat.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>

namespace tako {

namespace {

// Assembled byte by byte, so host byte order and alignment do not matter: 0x44 0xAC gives 0xAC44,
// 44100. The caller must have checked that both bytes are in range.
std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
    // Widened before shifting, since a byte promoted to int could be shifted into the sign bit by
    // 24.
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    // Compares four bytes without a length check; callers first make sure that they lie inside the
    // span.
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

std::optional<AudioFormat> Fail(std::string* error, const char* reason) {
    // A caller that passes null for the error just loses the reason.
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
    if (head.size() > fileSize) return Fail(error, "header longer than the file");
    if (head.size() > kMaxWavHeaderBytes) head = head.first(kMaxWavHeaderBytes);
    if (head.size() < 12 || !Tag(head, 0, "RIFF") || !Tag(head, 8, "WAVE")) {
        return Fail(error, "not a RIFF/WAVE file");
    }
    // The RIFF size counts from byte 8; chunks must stay inside it and inside the file.
    const std::uint64_t riffEnd = std::uint64_t{Le32(head, 4)} + 8;
    // The end is summed in 64 bits, so a size field near its maximum cannot wrap to a small value.
    // Bytes after the RIFF end are accepted.
    if (riffEnd > fileSize) return Fail(error, "RIFF size larger than the file");

    AudioFormat format;
    bool haveFormat = false;
    int blockAlign = 0;
    std::size_t at = 12;
    while (true) {
        // Each round needs a whole chunk header of 8 bytes, id and size. The position grows by at
        // least 8 per round, so the walk ends here at the latest.
        if (at + 8 > head.size()) {
            return Fail(error, haveFormat ? "no data chunk in the header" : "no fmt chunk in the header");
        }
        const std::uint64_t size = Le32(head, at + 4);
        const std::uint64_t body = at + 8;
        // Measured against the file and not the head: a chunk, typically the data, may run past
        // the bytes at hand.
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
                // The sub-format starts 24 bytes in: 16 of basic fields, 2 of cbSize, 2 of valid
                // bits and 4 of channel mask. From here on its code is treated like a plain format
                // tag.
                tag = Le16(head, f + 24);
            }
            if (tag != kFormatPcm) return Fail(error, "not PCM");
            if (bits != 16) return Fail(error, "not 16-bit samples");
            if (channels < 1 || channels > kMaxChannels) return Fail(error, "unsupported channel count");
            if (rate < 1 || rate > kMaxSampleRate) return Fail(error, "unsupported sample rate");
            // A frame is one 2-byte sample per channel, so stereo needs 4. This also keeps the
            // alignment above zero for the division in the data branch.
            if (blockAlign != channels * 2) return Fail(error, "block alignment does not match the channels");
            // 44100 Hz stereo must state 44100 * 4 = 176400. The limits checked above keep the
            // product well inside 32 bits.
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
            // A partial frame at the end is dropped: 10 bytes at 4 per frame give 2 frames and 8
            // data bytes.
            format.frameCount = size / static_cast<std::uint64_t>(blockAlign);
            format.dataBytes = format.frameCount * static_cast<std::uint64_t>(blockAlign);
            return format;
        }
        // Chunks are padded to an even size.
        at = static_cast<std::size_t>(body + size + (size & 1));
    }
}

namespace {

// vorbisfile reads through these from a std::istream.
std::size_t ReadStream(void* into, std::size_t size, std::size_t count, void* source) {
    auto& in = *static_cast<std::istream*>(source);
    if (size == 0 || count == 0) return 0;
    in.read(static_cast<char*>(into), static_cast<std::streamsize>(size * count));
    // Counts whole items, as fread does; the early return for a zero size keeps this from dividing
    // by zero.
    return static_cast<std::size_t>(in.gcount()) / size;
}

int SeekStream(void* source, ogg_int64_t offset, int whence) {
    auto& in = *static_cast<std::istream*>(source);
    // A read that hit the end leaves the fail bit set, and seekg would then fail too, so the state
    // is cleared first.
    in.clear();
    const std::ios::seekdir from = whence == SEEK_SET ? std::ios::beg : whence == SEEK_CUR ? std::ios::cur : std::ios::end;
    in.seekg(static_cast<std::streamoff>(offset), from);
    return in.fail() ? -1 : 0;
}

long TellStream(void* source) {
    auto& in = *static_cast<std::istream*>(source);
    // tellg gives -1 on failure, which is also how vorbisfile expects an error to be told.
    return static_cast<long>(in.tellg());
}

const char* OpenFailure(int code) {
    switch (code) {
        case OV_EREAD: return "cannot be read";
        case OV_EVERSION: return "unknown Vorbis version";
        case OV_EBADHEADER: return "damaged Vorbis headers";
        case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
        default: return "not a readable Ogg Vorbis stream";
    }
}

// More than a day of samples is not a game sound; it is a broken page.
constexpr double kMostSeconds = 86400.0;

}  // namespace

std::optional<AudioFormat> ReadOggVorbis(std::istream& stream, std::string* error) {
    // Starts from the beginning whatever was read before; the stream must be seekable.
    stream.clear();
    stream.seekg(0);
    OggVorbis_File vf;
    // With no close callback, ov_clear leaves the stream open; it still belongs to the caller.
    const ov_callbacks callbacks{ReadStream, SeekStream, nullptr, TellStream};
    const int opened = ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks);
    if (opened != 0) return Fail(error, OpenFailure(opened));
    // Made only after a successful open, so every later return frees the decoder state.
    const std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> closer(&vf, ov_clear);

    const vorbis_info* first = ov_info(&vf, 0);
    if (first == nullptr) return Fail(error, "not a readable Ogg Vorbis stream");
    // A file may chain several logical streams. The result has room for one channel count and one
    // rate, so each link must match the first.
    for (long link = 1; link < ov_streams(&vf); ++link) {
        const vorbis_info* info = ov_info(&vf, static_cast<int>(link));
        if (info == nullptr || info->channels != first->channels || info->rate != first->rate) {
            return Fail(error, "a chain of streams of different formats");
        }
    }
    if (first->channels < 1 || first->channels > kMaxChannels) return Fail(error, "unsupported channel count");
    if (first->rate < 1 || first->rate > static_cast<long>(kMaxSampleRate)) return Fail(error, "unsupported sample rate");
    // -1 asks for the total over all links; a negative answer is an error code.
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (frames < 0) return Fail(error, "no length");
    // Compared as frames, in double: at 48000 Hz the limit is 86400 * 48000 = 4147200000.
    if (static_cast<double>(frames) > kMostSeconds * static_cast<double>(first->rate)) {
        return Fail(error, "implausible length");
    }

    AudioFormat format;
    format.kind = AudioFileKind::OggVorbis;
    format.channels = first->channels;
    format.sampleRate = static_cast<int>(first->rate);
    format.frameCount = static_cast<std::uint64_t>(frames);
    return format;
}

}  // namespace tako
