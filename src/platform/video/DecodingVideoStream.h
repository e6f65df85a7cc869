#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/video/FrameDecoder.h"
#include "platform/video/IVideoStream.h"

namespace tako {

// Plays a clip by decoding it on a worker thread a few frames ahead of the player. Finished pictures wait in a
// short queue; the main thread takes the latest one that is due (dropping the ones it has passed) and swaps
// its buffer into the texture, so pictures move between the threads without copies or allocations.
//
// When decoding falls behind, the last frame shows on (it is repeated). With `waitForFrames` (runs with a
// fixed frame time, where nothing is shown live) the main thread instead waits for the due frame, up to
// kMaxWait, so that every run shows the same frames at the same times.
class DecodingVideoStream final : public IVideoStream {
public:
    static constexpr int kQueuedFrames = 3;
    static constexpr std::chrono::milliseconds kMaxWait{2000};

    DecodingVideoStream(std::unique_ptr<FrameDecoder> decoder, bool waitForFrames);
    // Stops the worker and waits for it.
    ~DecodingVideoStream() override;
    DecodingVideoStream(const DecodingVideoStream&) = delete;
    DecodingVideoStream& operator=(const DecodingVideoStream&) = delete;

    const VideoInfo& Info() const override { return _info; }
    bool ShowsFrames() const override { return true; }
    bool IsReady() override;
    void Present(double time, StreamingTexture& texture) override;
    void Rewind() override;
    std::optional<std::string> Failure() override;
    bool RanOutBefore(double time) override;
    int ShownFrame() const override { return _shown; }

private:
    struct Picture {
        double time = 0.0;
        int index = 0;
        std::vector<std::uint8_t> pixels;
    };

    void Work();
    // Moves the due pictures off the queue: the latest stays in `due`, the passed ones go back to the pool.
    void TakeDue(double time, std::optional<Picture>& due);

    const VideoInfo _info;
    const bool _wait;
    std::unique_ptr<FrameDecoder> _decoder;  // the worker's once it runs

    std::mutex _mutex;
    std::condition_variable _workerWake;
    std::condition_variable _pictureReady;
    std::deque<Picture> _ready;                     // decoded, in time order
    std::vector<std::vector<std::uint8_t>> _pool;   // buffers for the worker to fill
    std::uint64_t _generation = 0;                  // raised by every Rewind
    bool _rewind = false;
    bool _ended = false;  // the track is over, or failed
    bool _quit = false;
    std::optional<std::string> _failure;
    double _lastEnd = 0.0;  // when the last decoded frame of this generation stops showing
    int _shown = -1;        // main thread only

    std::thread _worker;
};

}  // namespace tako
