/*
 * Runs a decoder on its own thread and passes pictures to the player through a queue, with a fixed
 * set of pixel buffers circulating between pool, worker, queue and texture. One mutex guards the
 * shared state and is released only while the worker is inside the decoder. Rewind never waits for
 * the worker: it raises a generation number, by which the worker recognises and discards work
 * begun before it.
 */
#include "platform/video/DecodingVideoStream.h"

#include <exception>

#include "platform/render/StreamingTexture.h"

namespace tako {

namespace {
// Frame times come from millisecond timestamps; the player's time from summed frame times.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Members initialise in declaration order, so _info is copied before the decoder is moved away.
// Being a constant copy, it can be read without the lock.
DecodingVideoStream::DecodingVideoStream(std::unique_ptr<FrameDecoder> decoder, bool waitForFrames)
    : _info(decoder->Info()), _wait(waitForFrames), _decoder(std::move(decoder)) {
    _pool.resize(kQueuedFrames);
    // The thread starts last, when the pool and all other members are ready for it.
    _worker = std::thread([this] { Work(); });
}

DecodingVideoStream::~DecodingVideoStream() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        _quit = true;
    }
    _workerWake.notify_one();
    // The lock must be free by now, since the worker needs it to see _quit. A decode in progress
    // finishes first.
    _worker.join();
}

void DecodingVideoStream::Work() {
    std::unique_lock lock(_mutex);
    double previous = 0.0;
    while (true) {
        // A rewind wakes the worker even after the end or with no free buffer; decoding needs both
        // a buffer and an unfinished track.
        _workerWake.wait(lock, [this] { return _quit || _rewind || (!_ended && !_pool.empty()); });
        if (_quit) return;
        const std::uint64_t generation = _generation;
        std::optional<std::string> error;
        if (_rewind) {
            _rewind = false;
            previous = 0.0;
            lock.unlock();
            try {
                _decoder->Rewind();
            } catch (const std::exception& e) {
                error = e.what();
            }
            lock.lock();
            // If another Rewind came meanwhile, this failure is dropped and the loop tries again.
            if (error && generation == _generation) {
                _failure = *error;
                _ended = true;
                _pictureReady.notify_all();
            }
            continue;
        }
        std::vector<std::uint8_t> pixels = std::move(_pool.back());
        _pool.pop_back();
        lock.unlock();
        std::optional<FrameDecoder::Frame> frame;
        try {
            frame = _decoder->Next(pixels);
        } catch (const std::exception& e) {
            error = e.what();
        }
        lock.lock();
        if (generation != _generation) {
            // A rewind came while this frame was decoded: it belongs to the old pass.
            _pool.push_back(std::move(pixels));
            continue;
        }
        if (frame) {
            const double rate = _info.frameRate;
            // At 25 frames per second a frame at 2.00 ends at 2.04. Without a known rate, the gap
            // from the previous frame is used, or zero for the first.
            const double spacing = rate > 0.0 ? 1.0 / rate : (frame->index > 0 ? frame->time - previous : 0.0);
            previous = frame->time;
            _lastEnd = frame->time + spacing;
            _ready.push_back(Picture{frame->time, frame->index, std::move(pixels)});
        } else {
            if (error) _failure = *error;
            _ended = true;
            _pool.push_back(std::move(pixels));
        }
        _pictureReady.notify_all();
    }
}

// An ended or failed track counts as ready, so a clip without pictures does not hold the player
// up.
bool DecodingVideoStream::IsReady() {
    std::unique_lock lock(_mutex);
    const auto known = [this] { return _shown >= 0 || !_ready.empty() || _ended; };
    if (_wait) _pictureReady.wait_for(lock, kMaxWait, known);
    return known();
}

// The caller must hold the mutex. With frames at 0.00, 0.04 and 0.08 and time 0.05, `due` ends up
// as 0.04, the buffer of 0.00 returns to the pool and 0.08 stays queued.
void DecodingVideoStream::TakeDue(double time, std::optional<Picture>& due) {
    bool freed = false;
    while (!_ready.empty() && _ready.front().time <= time + kTimeSlack) {
        if (due) {
            _pool.push_back(std::move(due->pixels));  // passed over: dropped
            freed = true;
        }
        due = std::move(_ready.front());
        _ready.pop_front();
    }
    if (freed || due) _workerWake.notify_one();
}

void DecodingVideoStream::Present(double time, StreamingTexture& texture) {
    std::unique_lock lock(_mutex);
    std::optional<Picture> due;
    TakeDue(time, due);
    if (_wait) {
        // The due frame is known once a later one is queued or the track is over.
        const auto deadline = std::chrono::steady_clock::now() + kMaxWait;
        // The deadline is fixed before the loop, so frames that keep arriving cannot stretch the
        // wait beyond kMaxWait.
        while (_ready.empty() && !_ended) {
            if (_pictureReady.wait_until(lock, deadline) == std::cv_status::timeout) break;
            TakeDue(time, due);
        }
    }
    // With nothing new due, the texture keeps the picture it has.
    if (!due) return;
    texture.SwapPixels(due->pixels);
    _pool.push_back(std::move(due->pixels));
    _shown = due->index;
    _workerWake.notify_one();
}

void DecodingVideoStream::Rewind() {
    {
        std::lock_guard lock(_mutex);
        // A frame being decoded right now carries the old number, so the worker returns its buffer
        // instead of queueing it.
        ++_generation;
        _rewind = true;
        _ended = false;
        _lastEnd = 0.0;
        for (Picture& p : _ready) _pool.push_back(std::move(p.pixels));
        _ready.clear();
        _shown = -1;
    }
    _workerWake.notify_one();
}

std::optional<std::string> DecodingVideoStream::Failure() {
    std::lock_guard lock(_mutex);
    return _failure;
}

bool DecodingVideoStream::RanOutBefore(double time) {
    std::lock_guard lock(_mutex);
    // Queued pictures must be taken first, and the last one must have had its full time on screen.
    // A failed track never counts as run out.
    return _ended && !_failure && _ready.empty() && time >= _lastEnd - kTimeSlack;
}

}  // namespace tako
