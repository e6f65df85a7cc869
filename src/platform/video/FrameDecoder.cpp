/*
 * Turns the video packets of a media input into RGBA pictures with times counted from the start of
 * the track. Each call to Next asks the codec for a frame and feeds it packets until one comes
 * out, then converts it into the caller's buffer. At the end of the file the codec is drained of
 * the frames it still holds before Next reports the end with an empty result. The codec, the
 * scaler and the frame counters carry over between calls, so calls must not overlap.
 */
#include "platform/video/FrameDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <string>

#include "platform/video/VideoError.h"

namespace tako {

// The FFmpeg pointers start as null and are owned here, so the destructor can release whatever had
// been created when Open threw.
struct FrameDecoder::Impl {
    std::unique_ptr<MediaInput> input;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    double timeBase = 0.0;
    bool draining = false;  // the end of the file was handed to the decoder
    int next = 0;           // index of the next frame
    double lastTime = 0.0;

    ~Impl() {
        // These functions all accept null, so no checks are needed. `input` is destroyed after
        // this body, once the codec is gone.
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    void Open() {
        const AVStream* track = input->Format()->streams[input->StreamIndex()];
        const AVCodec* decoder = avcodec_find_decoder(track->codecpar->codec_id);
        if (decoder == nullptr) {
            throw VideoError(std::string("this FFmpeg cannot decode ") + avcodec_get_name(track->codecpar->codec_id));
        }
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        frame = av_frame_alloc();
        if (codec == nullptr || packet == nullptr || frame == nullptr) throw VideoError("out of memory");
        if (const int error = avcodec_parameters_to_context(codec, track->codecpar); error < 0) {
            throw VideoError("cannot set up the decoder: " + FfmpegErrorText(error));
        }
        // One thread: the worker is already off the main thread, and frames come out in a fixed order.
        codec->thread_count = 1;
        // Gives the decoder the unit in which the packets' timestamps are counted.
        codec->pkt_timebase = track->time_base;
        if (const int error = avcodec_open2(codec, decoder, nullptr); error < 0) {
            throw VideoError("cannot open the decoder: " + FfmpegErrorText(error));
        }
        timeBase = av_q2d(track->time_base);
    }

    // Converts the decoded frame to RGBA of the track's size, bottom row first.
    void Convert(std::vector<std::uint8_t>& rgba) {
        const VideoInfo& info = input->Info();
        const auto format = static_cast<AVPixelFormat>(frame->format);
        // The cached context is reused while size and format stay the same and replaced when they
        // change, so a change of size within the track still gives pictures of the track's size.
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, format, info.width, info.height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (scaler == nullptr) throw VideoError("cannot convert frames of this pixel format");
        const std::size_t stride = static_cast<std::size_t>(info.width) * 4;
        // A buffer that comes back with the right size is not reallocated.
        rgba.resize(stride * static_cast<std::size_t>(info.height));
        // A negative stride from the last row turns the picture upside down on the way.
        std::uint8_t* planes[4] = {rgba.data() + stride * static_cast<std::size_t>(info.height - 1), nullptr, nullptr,
                                   nullptr};
        // For a 4x3 picture the stride is 16: the first source row goes to byte 32, the next to 16
        // and the last to 0.
        const int strides[4] = {-static_cast<int>(stride), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    }

    // Uses `next` and `lastTime` as the previous frame left them, so it must run before either is
    // updated.
    double TimeOfFrame() {
        const std::int64_t stamp = frame->best_effort_timestamp;
        // A frame without a timestamp follows the last one by one frame time: after 0.40 at 25
        // frames per second comes 0.44. The first frame gets 0, and with an unknown rate the time
        // does not advance.
        if (stamp == AV_NOPTS_VALUE) {
            const double rate = input->Info().frameRate;
            return next == 0 ? 0.0 : lastTime + (rate > 0.0 ? 1.0 / rate : 0.0);
        }
        // Subtracting the start makes the track begin at zero: stamp 1500 with start 500 and a
        // time base of 0.001 gives 1.0 seconds.
        return static_cast<double>(stamp - input->StartTimestamp()) * timeBase;
    }

    std::optional<Frame> Next(std::vector<std::uint8_t>& rgba) {
        while (true) {
            // Frames are asked for before packets are sent, because one packet may yield several
            // frames or none yet.
            const int received = avcodec_receive_frame(codec, frame);
            if (received == 0) {
                // Braced initialisers are evaluated left to right, so TimeOfFrame still sees this
                // frame's index before it is raised.
                Frame out{TimeOfFrame(), next++};
                lastTime = out.time;
                Convert(rgba);
                av_frame_unref(frame);
                return out;
            }
            if (received == AVERROR_EOF) return std::nullopt;
            if (received != AVERROR(EAGAIN)) {
                throw VideoError("the video data does not decode: " + FfmpegErrorText(received));
            }
            if (draining) return std::nullopt;
            if (!input->ReadVideoPacket(packet)) {
                draining = true;
                // A null packet tells the codec that no more data will come, and the frames it
                // held back for reordering then come out.
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            const int sent = avcodec_send_packet(codec, packet);
            // Releases the packet's data whether or not sending worked, so the packet can be
            // filled again.
            av_packet_unref(packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                throw VideoError("the video data does not decode: " + FfmpegErrorText(sent));
            }
        }
    }

    void Rewind() {
        input->SeekToStart();
        // Discards frames from before the seek and also takes the codec out of draining, without
        // which it would accept no more packets.
        avcodec_flush_buffers(codec);
        draining = false;
        next = 0;
        lastTime = 0.0;
    }
};

FrameDecoder::FrameDecoder(std::unique_ptr<MediaInput> input) : _impl(std::make_unique<Impl>()) {
    _impl->input = std::move(input);
    // _impl already owns the input here, so an exception from Open releases everything.
    _impl->Open();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
FrameDecoder::~FrameDecoder() = default;

// The reference points into the input and is valid only as long as this decoder.
const VideoInfo& FrameDecoder::Info() const { return _impl->input->Info(); }

std::optional<FrameDecoder::Frame> FrameDecoder::Next(std::vector<std::uint8_t>& rgba) { return _impl->Next(rgba); }

void FrameDecoder::Rewind() { _impl->Rewind(); }

}  // namespace tako
