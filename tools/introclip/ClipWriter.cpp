/*
 * Encodes RGBA pictures into a video file through FFmpeg. The constructor checks the settings and
 * opens encoder, muxer, file and scaler; Add then converts each picture into one reused YUV frame,
 * numbers it and passes it to Encode, which writes whatever packets are ready. Finish drains the
 * encoder and writes the trailer. Destruction only releases resources, so Finish has to be called
 * after the last Add.
 */
#include "ClipWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace tako {

namespace {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg reports failure as a negative number. Zero and positive results pass, which matters for
// calls such as avformat_write_header that have more than one success value.
void Check(int code, const std::string& what) {
    if (code < 0) throw ClipWriterError(what + ": " + ErrorText(code));
}

}  // namespace

// Owns the raw FFmpeg objects. The pointers start null so that the destructor can clean up after
// an Open that threw halfway; the unique_ptr is already built then, although ~ClipWriter itself
// does not run.
struct ClipWriter::Impl {
    ClipSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // Timestamp of the next frame, counted in frames, and so also the number of frames added.
    std::int64_t next = 0;
    bool finished = false;

    ~Impl() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        // The stream is not freed on its own because the format context owns it. The file is
        // closed first, as freeing the context does not do that; after Finish pb is already null.
        if (format != nullptr) {
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    void Open(const std::filesystem::path& file) {
        // Failures come back as exceptions; FFmpeg's own notes would only clutter the output.
        av_log_set_level(AV_LOG_QUIET);
        const AVCodec* encoder = avcodec_find_encoder_by_name(settings.encoder.c_str());
        if (encoder == nullptr) throw ClipWriterError("this FFmpeg has no encoder \"" + settings.encoder + "\"");
        Check(avformat_alloc_output_context2(&format, nullptr, settings.container.c_str(), nullptr),
              "no muxer \"" + settings.container + "\"");
        format->flags |= AVFMT_FLAG_BITEXACT;
        stream = avformat_new_stream(format, nullptr);
        codec = avcodec_alloc_context3(encoder);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (stream == nullptr || codec == nullptr || frame == nullptr || packet == nullptr) {
            throw ClipWriterError("out of memory");
        }
        codec->width = settings.width;
        codec->height = settings.height;
        // One tick is one frame, so a plain counter serves as timestamp: at 30 frames per second,
        // frame 45 lies at 1.5 s.
        codec->time_base = AVRational{1, settings.framesPerSecond};
        codec->framerate = AVRational{settings.framesPerSecond, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->gop_size = settings.keyframeEvery;
        codec->thread_count = 1;
        codec->flags |= AV_CODEC_FLAG_BITEXACT;
        // These tags describe what the scaler below produces by default, limited-range BT.601.
        // Changing one side alone would shift the colours on playback.
        codec->color_range = AVCOL_RANGE_MPEG;
        codec->colorspace = AVCOL_SPC_SMPTE170M;
        codec->color_primaries = AVCOL_PRI_SMPTE170M;
        codec->color_trc = AVCOL_TRC_SMPTE170M;
        // Has to be set before avcodec_open2, since the encoder decides on opening where its
        // headers go.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // These options belong to libvpx-vp9. A bit rate of 0 makes crf a pure quality target;
        // other encoders ignore settings.quality here.
        if (settings.encoder == "libvpx-vp9") {
            codec->bit_rate = 0;
            av_opt_set_int(codec->priv_data, "crf", settings.quality, 0);
            av_opt_set(codec->priv_data, "deadline", "good", 0);
            av_opt_set_int(codec->priv_data, "cpu-used", 1, 0);
            av_opt_set_int(codec->priv_data, "row-mt", 0, 0);
        }
        Check(avcodec_open2(codec, encoder, nullptr), "cannot open the encoder");
        Check(avcodec_parameters_from_context(stream->codecpar, codec), "cannot describe the track");
        stream->time_base = codec->time_base;
        stream->avg_frame_rate = codec->framerate;
        // The "file:" prefix keeps a colon in the path, as in a drive letter, from being read as a
        // protocol name.
        Check(avio_open(&format->pb, ("file:" + file.string()).c_str(), AVIO_FLAG_WRITE),
              "cannot write " + file.string());
        Check(avformat_write_header(format, nullptr), "cannot write the container header");

        frame->format = codec->pix_fmt;
        frame->width = codec->width;
        frame->height = codec->height;
        Check(av_frame_get_buffer(frame, 0), "out of memory");
        scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width, settings.height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr,
                                nullptr);
        if (scaler == nullptr) throw ClipWriterError("cannot convert RGBA frames");
    }

    // Hands `input` (null: the end) to the encoder and writes what comes out.
    void Encode(AVFrame* input) {
        Check(avcodec_send_frame(codec, input), "the encoder refused a frame");
        while (true) {
            // A frame may yield no packet or several. EAGAIN means the encoder wants more input
            // and AVERROR_EOF that it is drained after the null frame; both are normal ends.
            const int got = avcodec_receive_packet(codec, packet);
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
            Check(got, "the encoder failed");
            // Writing the header may have changed the stream's time base. With a base of 1/1000,
            // frame 45 at 30 frames per second becomes 1500.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            Check(av_interleaved_write_frame(format, packet), "cannot write a frame");
        }
    }
};

ClipWriter::ClipWriter(const std::filesystem::path& file, const ClipSettings& settings)
    : _impl(std::make_unique<Impl>()) {
    // YUV 4:2:0 keeps one colour sample per 2x2 pixels, hence the even sizes. Checked before Open,
    // so bad settings create no file.
    if (settings.width < 2 || settings.height < 2 || settings.width % 2 != 0 || settings.height % 2 != 0 ||
        settings.framesPerSecond < 1) {
        throw ClipWriterError("frames need an even size of at least 2x2 and a positive rate");
    }
    _impl->settings = settings;
    _impl->Open(file);
}

ClipWriter::~ClipWriter() = default;

void ClipWriter::Add(std::span<const std::uint8_t> rgba) {
    const ClipSettings& s = _impl->settings;
    if (_impl->finished) throw ClipWriterError("the clip is finished");
    if (rgba.size() != static_cast<std::size_t>(s.width) * s.height * 4) {
        throw ClipWriterError("a frame of the wrong size");
    }
    // The encoder may still hold a reference to the previous picture's buffer. This call gives the
    // frame a fresh buffer in that case; without it sws_scale would overwrite pixels waiting to be
    // encoded.
    Check(av_frame_make_writable(_impl->frame), "out of memory");
    const std::uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
    // RGBA is a single packed plane, so only the first stride counts: 1280 pixels make 5120 bytes.
    const int strides[4] = {s.width * 4, 0, 0, 0};
    sws_scale(_impl->scaler, planes, strides, 0, s.height, _impl->frame->data, _impl->frame->linesize);
    _impl->frame->pts = _impl->next++;
    _impl->Encode(_impl->frame);
}

void ClipWriter::Finish() {
    if (_impl->finished) return;
    // Set before the work, so Add is refused and a second Finish does nothing even if draining
    // throws.
    _impl->finished = true;
    _impl->Encode(nullptr);
    Check(av_write_trailer(_impl->format), "cannot finish the container");
    avio_closep(&_impl->format->pb);
}

int ClipWriter::FrameCount() const { return static_cast<int>(_impl->next); }

}  // namespace tako
