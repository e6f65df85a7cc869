/*
 * Turns sample buffers into Ogg Vorbis streams in memory and back again. EncodeVorbis feeds
 * libvorbis in chunks and collects the finished Ogg pages; DecodeVorbis hands vorbisfile a block
 * of memory through read, seek and tell callbacks. EncodeLoop joins the two directions: it encodes
 * a loop from several starting points, decodes each result and keeps the one with the smoothest
 * seam. Calls share no state, as each encode has its own Encoder and each decode its own
 * MemoryStream. Failures are reported by exceptions.
 */
#include "Vorbis.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <utility>

#include "Measure.h"

namespace tako::soundgen {

namespace {

// The libvorbis encoder's state, released in reverse order of set-up.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // The two flags record how far set-up came. When the encoder refuses the settings,
    // EncodeVorbis throws with both still false, and the destructor then clears just the comment
    // and info that the constructor set up.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would free the same libvorbis memory twice. The DSP state and block also point to
    // their neighbours in this struct, so it has to stay where it is.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// Frames of a loop's beginning fed after its end: more than the longest Vorbis block.
constexpr std::size_t kLoopRunOn = 8192;

// A page's header and body lie in libogg's own memory, which later calls on the stream reuse, so
// both are copied out at once, header first.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeVorbis(const Buffer& sound, float quality, std::uint32_t serial) {
    Encoder e;
    const int channels = sound.Channels();
    // This fills in the info that the DSP set-up below reads, so it has to succeed first.
    if (vorbis_encode_init_vbr(&e.info, channels, sound.SampleRate(), quality) != 0) {
        throw std::runtime_error("the Vorbis encoder refuses this rate, channel count or quality");
    }
    vorbis_comment_add_tag(&e.comment, "ENCODER", "tako_soundgen");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    // A fixed serial number: the same sound always gives the same bytes.
    ogg_stream_init(&e.stream, static_cast<int>(serial));
    e.streamReady = true;

    std::vector<std::uint8_t> out;
    ogg_packet id;
    ogg_packet comments;
    ogg_packet codebooks;
    // The format asks for these three packets in this order ahead of all audio: a decoder cannot
    // read the sound without the codebooks.
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // The headers end on a page of their own, so that audio starts on a fresh page.
    while (ogg_stream_flush(&e.stream, &page) != 0) Append(out, page);

    // A loop is followed into the encoder by its own beginning, so that the encoder codes its last samples
    // as they sound when the loop goes round rather than as a cut into silence. The stream ends with the
    // packet that completes the loop: its granule position trims the decoded sound to the loop's length.
    const std::size_t frames = sound.Frames();
    // A loop of 10000 frames is fed as 18192. One shorter than the run-on is fed exactly twice, so
    // 3000 frames become 6000.
    const std::size_t fed = sound.Loops() ? frames + std::min(kLoopRunOn, frames) : frames;
    const auto length = static_cast<ogg_int64_t>(frames);
    bool ended = false;
    // Moves every block the encoder has ready into pages. It runs after each chunk and returns
    // when libvorbis needs more input. Once the closing packet is queued, the flag stops both
    // loops and the feeding, and whatever the encoder still holds of the run-on is dropped.
    auto drain = [&] {
        while (!ended && vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            // With no packet given here, the coded block goes through the bitrate manager, which
            // hands out the packets below.
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (!ended && vorbis_bitrate_flushpacket(&e.dsp, &packet) != 0) {
                // A packet's granule position counts the frames complete once it is decoded. With
                // a length of 10000, a packet at 9600 passes unchanged, while the next one, at
                // 10624, is set back to 10000 and marked as the last.
                if (packet.granulepos >= length) {
                    packet.granulepos = length;
                    packet.e_o_s = 1;
                    ended = true;
                }
                ogg_stream_packetin(&e.stream, &packet);
                while (ogg_stream_pageout(&e.stream, &page) != 0) Append(out, page);
            }
        }
    };
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; at < fed && !ended; at += kChunk) {
        // At least 1, since at is below fed. That matters because reporting 0 frames to libvorbis
        // means the end of the stream.
        const std::size_t n = std::min(kChunk, fed - at);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(n));
        for (int c = 0; c < channels; ++c) {
            const std::span<const float> samples = sound.Channel(c);
            // The remainder leads from the loop's end back to its beginning: with 10000 frames,
            // the chunk at 8192 takes frame 0 at i = 1808. An empty sound feeds nothing, so there
            // is no division by zero.
            for (std::size_t i = 0; i < n; ++i) buffer[c][i] = samples[(at + i) % frames];
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(n));
        drain();
    }
    // Without enough run-on the last samples still wait in the encoder for a following block;
    // announcing the end brings them out.
    if (!ended) {
        vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
        drain();
    }
    while (ogg_stream_flush(&e.stream, &page) != 0) Append(out, page);
    return out;
}

namespace {

// Reads a stream from memory for vorbisfile.
struct MemoryStream {
    // A view, so the caller's bytes must outlive the stream. The read and seek callbacks keep the
    // position between 0 and the size, which lets ReadMemory subtract without wrapping.
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Follows fread: it copies whole items and returns their number, 0 at the end. With 10 bytes left,
// 5 items of 4 bytes give 2 items, and the position moves by 8.
std::size_t ReadMemory(void* into, std::size_t size, std::size_t count, void* source) {
    auto* m = static_cast<MemoryStream*>(source);
    const std::size_t n = size == 0 ? 0 : std::min(count, (m->bytes.size() - m->at) / size);
    std::copy_n(m->bytes.data() + m->at, n * size, static_cast<std::uint8_t*>(into));
    m->at += n * size;
    return n;
}

// Follows fseek: 0 on success, -1 with the position unchanged when the target lies outside the
// data. The very end is allowed, since vorbisfile goes there to learn the size.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryStream*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                                                        : static_cast<ogg_int64_t>(m->bytes.size());
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(m->bytes.size())) return -1;
    m->at = static_cast<std::size_t>(to);
    return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

// Where a loop may begin instead of at its start: the start itself, then ever further on either side, 3 ms
// apart, within 0.1 s.
std::vector<std::size_t> LoopStarts(const Buffer& loop, std::size_t count) {
    const std::size_t frames = loop.Frames();
    // At 44100 Hz the step is 132 frames, so the starts run 0, 132, frames - 132, 264 and so on.
    // With 32 wanted, the count ends the list at 2112.
    const auto step = static_cast<std::size_t>(loop.SampleRate() / 333);
    // A quarter of the loop at most, so the two sides cannot meet: 1000 frames at 44100 Hz give
    // just 0, 132 and 868.
    const std::size_t span = std::min(frames / 4, static_cast<std::size_t>(loop.SampleRate() / 10));
    std::vector<std::size_t> starts = {0};
    for (std::size_t k = 1; starts.size() < count && k * step <= span; ++k) {
        starts.push_back(k * step);
        if (starts.size() < count) starts.push_back(frames - k * step);
    }
    return starts;
}

}  // namespace

EncodedLoop EncodeLoop(const Buffer& loop, float quality) {
    if (!loop.Loops()) throw std::invalid_argument("EncodeLoop needs a looping sound");
    constexpr std::size_t kTries = 32;
    EncodedLoop best;
    // Any finite ratio beats this, so the first one is taken.
    best.seamRatio = std::numeric_limits<double>::infinity();
    for (std::size_t start : LoopStarts(loop, kTries)) {
        // Each try turns a fresh copy, so the turns do not add up and the start is the whole turn
        // from the original loop.
        Buffer turned = loop;
        turned.TurnLeft(start);
        std::vector<std::uint8_t> bytes = EncodeVorbis(turned, quality);
        const double ratio = SeamRatio(DecodeVorbis(bytes, true));
        // The strict comparison keeps the earlier start on a tie, which lies no further from the
        // loop's own beginning.
        if (ratio < best.seamRatio) best = {std::move(bytes), start, ratio};
        if (best.seamRatio <= 1.0) break;
    }
    return best;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

Buffer DecodeVorbis(std::span<const std::uint8_t> bytes, bool loop) {
    MemoryStream source{bytes};
    OggVorbis_File vf;
    // No close callback, as the memory belongs to the caller.
    const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
    if (ov_open_callbacks(&source, &vf, nullptr, 0, callbacks) != 0) throw std::runtime_error("not an Ogg Vorbis stream");
    // Made only after a successful open, because vorbisfile cleans up by itself when opening
    // fails. From here on each throw and return releases the decoder.
    const std::unique_ptr<OggVorbis_File, int (*)(OggVorbis_File*)> guard(&vf, ov_clear);
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (info == nullptr || total < 0 || info->channels < 1 || info->channels > 2) {
        throw std::runtime_error("an Ogg Vorbis stream without a length, or of an unsupported channel count");
    }
    Buffer sound = Buffer::OfFrames(static_cast<std::size_t>(total), loop, info->channels, static_cast<int>(info->rate));
    std::size_t at = 0;
    while (true) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n == 0) break;
        if (n < 0) throw std::runtime_error("damaged Ogg Vorbis audio data");
        // The buffer was sized from the stated length, so this check has to come before the copy.
        // The position never passes Frames(), so the subtraction cannot wrap.
        if (static_cast<std::size_t>(n) > sound.Frames() - at) throw std::runtime_error("Ogg Vorbis stream longer than its stated length");
        for (int c = 0; c < info->channels; ++c) {
            std::copy(pcm[c], pcm[c] + n, sound.Channel(c).begin() + static_cast<std::ptrdiff_t>(at));
        }
        at += static_cast<std::size_t>(n);
    }
    if (at != sound.Frames()) throw std::runtime_error("Ogg Vorbis stream shorter than its stated length");
    return sound;
}

Buffer DecodeVorbis(const std::filesystem::path& file, bool loop) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the file's buffer directly and leave the stream's flags alone; a file
    // that did not open is caught by its fail flag.
    if (!in.eof() && !in) throw std::runtime_error("cannot read " + file.string());
    try {
        return DecodeVorbis(bytes, loop);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

}  // namespace tako::soundgen
