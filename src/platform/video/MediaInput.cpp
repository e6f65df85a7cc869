/*
 * Opens a WebM clip through FFmpeg, checks that its video track can be played, and hands out that
 * track's packets one at a time. The bytes flow from a ByteReader through two C callbacks into an
 * AVIOContext, and the Matroska demuxer reads them from there. The open functions pick the reader
 * and then run Impl::Open, which throws VideoError at the first thing that rules the clip out, so
 * a MediaInput exists only once its format, stream index, start and info are set. Reading and
 * seeking share the one demuxer position.
 */
#include "platform/video/MediaInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/io/Resources.h"
#include "platform/video/VideoError.h"

namespace tako {

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
// Inclusive limit for each side. At four bytes a pixel, 16384 x 16384 comes to 1,073,741,824
// bytes, which still fits a 32-bit int.
constexpr int kMaxFrameSide = 16384;

// FFmpeg writes its own diagnostics to stderr; the player reports each failure once in the game's log.
void QuietFfmpegOnce() {
    // The log level is global to the process, so setting it once is enough; call_once covers
    // inputs opened on several threads.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Where the container's bytes come from.
class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Up to `size` bytes; 0 at the end, -1 on a read error.
    virtual int Read(std::uint8_t* into, int size) = 0;
    // Absolute position; -1 when out of range or failed.
    virtual std::int64_t Seek(std::int64_t position) = 0;
    virtual std::int64_t Position() const = 0;
    virtual std::int64_t Size() const = 0;

    // A read has come to the end of the bytes.
    bool reachedEnd = false;
};

// Keeps _at between 0 and the size: Read stops at the end and Seek refuses anything beyond it.
class MemoryReader final : public ByteReader {
public:
    explicit MemoryReader(std::vector<std::uint8_t> bytes) : _bytes(std::move(bytes)) {}
    int Read(std::uint8_t* into, int size) override {
        // The subtraction cannot wrap because _at never passes the size. With 10 bytes and _at at
        // 8, a request for 4 gives 2, and the next one gives 0.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size), _bytes.size() - _at);
        std::copy_n(_bytes.data() + _at, n, into);
        _at += n;
        return static_cast<int>(n);
    }
    std::int64_t Seek(std::int64_t position) override {
        if (position < 0 || position > Size()) return -1;
        _at = static_cast<std::size_t>(position);
        return position;
    }
    std::int64_t Position() const override { return static_cast<std::int64_t>(_at); }
    std::int64_t Size() const override { return static_cast<std::int64_t>(_bytes.size()); }

private:
    std::vector<std::uint8_t> _bytes;
    std::size_t _at = 0;
};

// Owns the FILE handle and closes it. The size is the one given at construction, and Seek checks
// against it.
class FileReader final : public ByteReader {
public:
    explicit FileReader(std::FILE* file, std::int64_t size) : _file(file), _size(size) {}
    ~FileReader() override { std::fclose(_file); }
    int Read(std::uint8_t* into, int size) override {
        const std::size_t n = std::fread(into, 1, static_cast<std::size_t>(size), _file);
        // fread returns 0 both at the end and on an error; only ferror tells them apart.
        if (n == 0 && std::ferror(_file) != 0) return -1;
        _at += static_cast<std::int64_t>(n);
        return static_cast<int>(n);
    }
    std::int64_t Seek(std::int64_t position) override {
        if (position < 0 || position > _size) return -1;
        if (std::fseek(_file, static_cast<long>(position), SEEK_SET) != 0) return -1;
        // Moved only after fseek succeeded, so a refused seek leaves the known position as it was.
        _at = position;
        return position;
    }
    std::int64_t Position() const override { return _at; }
    std::int64_t Size() const override { return _size; }

private:
    std::FILE* _file;
    std::int64_t _size;
    std::int64_t _at = 0;
};

// Turns the reader's results into FFmpeg's: -1 becomes an I/O error and 0 becomes AVERROR_EOF, the
// way a read callback reports the end. A short read also sets reachedEnd, which Open uses to
// choose its error text.
int ReadCallback(void* opaque, std::uint8_t* buffer, int size) {
    auto* reader = static_cast<ByteReader*>(opaque);
    const int n = reader->Read(buffer, size);
    if (n < 0) return AVERROR(EIO);
    if (n < size) reader->reachedEnd = true;
    return n == 0 ? AVERROR_EOF : n;
}

std::int64_t SeekCallback(void* opaque, std::int64_t offset, int whence) {
    auto* reader = static_cast<ByteReader*>(opaque);
    // FFmpeg may add AVSEEK_FORCE to whence, so it is masked off before the comparison.
    // AVSEEK_SIZE asks for the size and moves nothing. For 1000 bytes, SEEK_END with offset -100
    // goes to 900.
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return reader->Size();
        case SEEK_SET: return reader->Seek(offset);
        case SEEK_CUR: return reader->Seek(reader->Position() + offset);
        case SEEK_END: return reader->Seek(reader->Size() + offset);
        default: return -1;
    }
}

bool Playable(AVCodecID id) { return id == AV_CODEC_ID_VP8 || id == AV_CODEC_ID_VP9 || id == AV_CODEC_ID_AV1; }

// An unknown rate can be 0/0, so both parts must be positive before dividing; 0 means not stated.
double RateOf(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

}  // namespace

std::string FfmpegErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

// Holds the FFmpeg objects and the reader they call back into. The destructor body runs before the
// members go, so the reader outlives both contexts.
struct MediaInput::Impl {
    std::unique_ptr<ByteReader> reader;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    int stream = -1;
    std::int64_t start = 0;
    VideoInfo info;

    ~Impl() {
        avformat_close_input(&format);
        // avio_context_free leaves the buffer alone, so it is freed first. It is taken from io
        // because FFmpeg may have replaced the one allocated in Open.
        if (io != nullptr) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // Needs reader set beforehand. A throw midway leaks nothing, since the destructor frees
    // whatever has been stored in the members by then.
    void Open() {
        QuietFfmpegOnce();
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
        if (buffer == nullptr) throw VideoError("out of memory");
        io = avio_alloc_context(buffer, kIoBufferBytes, 0, reader.get(), &ReadCallback, nullptr, &SeekCallback);
        if (io == nullptr) {
            // No context took the buffer over, so the destructor would not find it.
            av_free(buffer);
            throw VideoError("out of memory");
        }
        format = avformat_alloc_context();
        if (format == nullptr) throw VideoError("out of memory");
        format->pb = io;
        // Marks pb as the caller's, so closing the format leaves it for the destructor to free.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        const AVInputFormat* matroska = av_find_input_format("matroska");
        if (matroska == nullptr) throw VideoError("this FFmpeg has no WebM reader");
        // On failure FFmpeg frees the context it was given.
        if (const int error = avformat_open_input(&format, nullptr, matroska, nullptr); error < 0) {
            format = nullptr;
            // Invalid data is tested before reachedEnd, because a short file of some other kind
            // also runs into its end.
            if (reader->Size() == 0 || error == AVERROR_INVALIDDATA) throw VideoError("not a WebM file");
            if (reader->reachedEnd) throw VideoError("the file ends inside its header");
            throw VideoError("cannot read the container: " + FfmpegErrorText(error));
        }
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream < 0) throw VideoError("has no video track");
        // Lets the demuxer drop the packets of the other tracks, such as sound.
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
        }
        const AVStream* track = format->streams[stream];
        const AVCodecParameters* codec = track->codecpar;
        if (!Playable(codec->codec_id)) {
            throw VideoError(std::string("uses the codec ") + avcodec_get_name(codec->codec_id) +
                             "; the player plays VP8, VP9 and AV1");
        }
        if (codec->width < 1 || codec->height < 1 || codec->width > kMaxFrameSide || codec->height > kMaxFrameSide) {
            throw VideoError("has no usable frame size (" + std::to_string(codec->width) + "x" +
                             std::to_string(codec->height) + ")");
        }
        double length = 0.0;
        // The container's length counts in AV_TIME_BASE units (4,500,000 is 4.5 s), the track's in
        // its own time base (4500 at 1/1000 is also 4.5 s). The track's is used only when the
        // container gives none.
        if (format->duration != AV_NOPTS_VALUE && format->duration > 0) {
            length = static_cast<double>(format->duration) / AV_TIME_BASE;
        } else if (track->duration != AV_NOPTS_VALUE && track->duration > 0) {
            length = static_cast<double>(track->duration) * av_q2d(track->time_base);
        }
        if (!(length > 0.0)) throw VideoError("states no length in its header");
        start = track->start_time != AV_NOPTS_VALUE ? track->start_time : 0;
        info.length = length;
        info.width = codec->width;
        info.height = codec->height;
        const double average = RateOf(track->avg_frame_rate);
        info.frameRate = average > 0.0 ? average : RateOf(track->r_frame_rate);
        info.codec = avcodec_get_name(codec->codec_id);
    }
};

// The constructor is private, so the open functions call new directly instead of make_unique.
MediaInput::MediaInput(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
MediaInput::~MediaInput() = default;

std::unique_ptr<MediaInput> MediaInput::OpenFile(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a missing path and a folder
    // both end as VideoError.
    if (!std::filesystem::is_regular_file(file, error)) throw VideoError("no such file");
    const auto size = std::filesystem::file_size(file, error);
    if (error) throw VideoError("cannot read the file: " + error.message());
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    if (handle == nullptr) throw VideoError(std::string("cannot open the file: ") + std::strerror(errno));
    auto impl = std::make_unique<Impl>();
    // From here the reader owns the handle, so it is closed even when Open throws.
    impl->reader = std::make_unique<FileReader>(handle, static_cast<std::int64_t>(size));
    impl->Open();
    return std::unique_ptr<MediaInput>(new MediaInput(std::move(impl)));
}

std::unique_ptr<MediaInput> MediaInput::OpenContent(std::string_view clip) {
    std::filesystem::path file;
    try {
        file = Resources::ContentPath(clip);
    } catch (const ResourceError& e) {
        // Rethrown as VideoError so callers have one type to catch for a clip that cannot open.
        throw VideoError(e.what());
    }
    return OpenFile(file);
}

std::unique_ptr<MediaInput> MediaInput::OpenBytes(std::vector<std::uint8_t> bytes) {
    auto impl = std::make_unique<Impl>();
    impl->reader = std::make_unique<MemoryReader>(std::move(bytes));
    impl->Open();
    return std::unique_ptr<MediaInput>(new MediaInput(std::move(impl)));
}

const VideoInfo& MediaInput::Info() const { return _impl->info; }
AVFormatContext* MediaInput::Format() const { return _impl->format; }
int MediaInput::StreamIndex() const { return _impl->stream; }
std::int64_t MediaInput::StartTimestamp() const { return _impl->start; }

bool MediaInput::ReadVideoPacket(AVPacket* packet) {
    while (true) {
        // Runs on each pass, so a skipped packet's data is released before the next read.
        av_packet_unref(packet);
        const int error = av_read_frame(_impl->format, packet);
        if (error == AVERROR_EOF) return false;
        if (error < 0) throw VideoError("cannot read the video track: " + FfmpegErrorText(error));
        if (packet->stream_index == _impl->stream) return true;
    }
}

void MediaInput::SeekToStart() {
    // The largest allowed timestamp is the start itself, so the seek lands at or before the first
    // frame, not after it. Only the demuxer moves; a decoder fed from this input keeps its own
    // state.
    const int error = avformat_seek_file(_impl->format, _impl->stream, INT64_MIN, _impl->start, _impl->start, 0);
    if (error < 0) throw VideoError("cannot go back to the start: " + FfmpegErrorText(error));
}

}  // namespace tako
