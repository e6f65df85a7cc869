/*
 * Decodes an Ogg Vorbis stream from memory on demand, giving vorbisfile callbacks that read, seek
 * and tell over one byte cursor. Open attaches the decoder and settles channels, rate and length
 * once; Read and Seek rely on those values staying fixed. Both move the same decoder position and
 * share the ended flag: the end or damage sets it and Read then writes nothing, until a successful
 * Seek inside the length clears it.
 */
#include "platform/audio/VorbisStream.h"

#include "platform/audio/VorbisRules.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tako {

namespace {

// vorbisfile reads the bytes in memory through these.
using Cursor = VorbisStream::Cursor;

// Follows fread: only whole items are copied and counted, so with 10 bytes left, a size of 4 and a
// count of 5 it copies 8 bytes and returns 2. Zero means the end.
std::size_t ReadBytes(void* into, std::size_t size, std::size_t count, void* source) {
    auto& c = *static_cast<Cursor*>(source);
    if (size == 0 || count == 0 || c.at >= c.bytes->size()) return 0;
    const std::size_t wanted = std::min(count, (c.bytes->size() - c.at) / size);
    std::memcpy(into, c.bytes->data() + c.at, wanted * size);
    c.at += wanted * size;
    return wanted;
}

// A target equal to the size is allowed, since vorbisfile seeks to the end to find the length. A
// refused seek leaves the cursor where it was.
int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto& c = *static_cast<Cursor*>(source);
    const auto size = static_cast<ogg_int64_t>(c.bytes->size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(c.at) : size;
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size) return -1;
    c.at = static_cast<std::size_t>(to);
    return 0;
}

long TellBytes(void* source) { return static_cast<long>(static_cast<Cursor*>(source)->at); }

std::unique_ptr<VorbisStream> Refuse(std::string* error, const char* reason) {
    if (error) *error = reason;
    return nullptr;
}

// Decoding gives no sound this many times in a row (holes, empty links): the stream is taken as broken.
constexpr int kMostEmptyReads = 64;

}  // namespace

VorbisStream::~VorbisStream() {
    if (_file) ov_clear(_file.get());
}

std::unique_ptr<VorbisStream> VorbisStream::Open(Bytes bytes, std::string* error) {
    if (!bytes) return Refuse(error, "no data");
    std::unique_ptr<VorbisStream> stream(new VorbisStream());
    stream->_cursor.bytes = std::move(bytes);
    stream->_file = std::make_unique<OggVorbis_File>();
    // No close callback: the cursor's shared pointer owns the bytes.
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    const int opened = ov_open_callbacks(&stream->_cursor, stream->_file.get(), nullptr, 0, callbacks);
    if (opened != 0) {
        stream->_file.reset();  // a failed open leaves nothing to clear
        return Refuse(error, VorbisOpenFailure(opened));
    }

    // From here on a refusal destroys the stream, and its destructor clears the opened decoder.
    if (const char* problem = VorbisLayoutProblem(*stream->_file, stream->_frames)) return Refuse(error, problem);
    if (stream->_frames == 0) return Refuse(error, "no length");
    // The first link speaks for the whole chain, because the layout check refused mixed channels
    // or rates.
    const vorbis_info* info = ov_info(stream->_file.get(), 0);
    stream->_channels = info->channels;
    stream->_rate = static_cast<int>(info->rate);
    return stream;
}

void VorbisStream::Fail(const char* reason) {
    _ended = true;
    _error = reason;
}

std::size_t VorbisStream::Read(float* out, std::size_t frames, bool loop) {
    std::size_t written = 0;
    int emptyReads = 0;
    while (written < frames && !_ended) {
        float** pcm = nullptr;
        int link = 0;
        const int wanted = static_cast<int>(std::min<std::size_t>(frames - written, 4096));
        const long got = ov_read_float(_file.get(), &pcm, wanted, &link);
        if (got > 0) {
            emptyReads = 0;
            const auto n = static_cast<std::size_t>(got);
            for (std::size_t i = 0; i < n; ++i) {
                for (int c = 0; c < _channels; ++c) {
                    const float v = pcm[c][i];
                    // Damaged data can decode to anything; keep the mix finite and within range.
                    out[(written + i) * static_cast<std::size_t>(_channels) + static_cast<std::size_t>(c)] =
                        std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
                }
            }
            written += n;
            continue;
        }
        // Holes, errors and loop restarts all count here and only sound resets the count, so a
        // looping stream that decodes to nothing stops at the 65th empty read instead of spinning
        // forever.
        if (++emptyReads > kMostEmptyReads) {
            Fail("the stream gives no sound");
            break;
        }
        if (got == OV_HOLE) continue;  // a gap in the data: decoding goes on after it
        if (got < 0) {
            Fail("damaged audio data");
            break;
        }
        // The end of the stream.
        if (!loop) {
            _ended = true;
            break;
        }
        if (ov_pcm_seek(_file.get(), 0) != 0) Fail("cannot go back to the start of the loop");
    }
    return written;
}

// At 48000 Hz with 96000 frames, 2.5 s is frame 120000: looping wraps it to 24000, otherwise the
// stream is marked ended, which counts as success. The modulo relies on Open having refused a
// length of 0.
bool VorbisStream::Seek(double seconds, bool loop) {
    if (!std::isfinite(seconds) || seconds < 0.0) seconds = 0.0;
    auto frame = static_cast<std::uint64_t>(seconds * _rate);
    if (loop) frame %= _frames;
    if (frame >= _frames) {
        _ended = true;
        return true;
    }
    if (ov_pcm_seek(_file.get(), static_cast<ogg_int64_t>(frame)) != 0) return false;
    _ended = false;
    return true;
}

}  // namespace tako
