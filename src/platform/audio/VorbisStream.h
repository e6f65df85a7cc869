#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OggVorbis_File;

namespace tako {

// An Ogg Vorbis file decoded piece by piece from its bytes in memory, so that long music needs only its
// compressed data and the decoder's state, never the whole sound. Several streams may share one file's bytes.
// One thread at a time.
class VorbisStream {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    // Where the decoder reads in the bytes.
    struct Cursor {
        Bytes bytes;
        std::size_t at = 0;
    };

    // Null, with the reason in `error`, when the bytes are not an Ogg Vorbis stream whose every part has the
    // same 1 to 8 channels and rate, or when it has no length.
    static std::unique_ptr<VorbisStream> Open(Bytes bytes, std::string* error = nullptr);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int Channels() const { return _channels; }
    int SampleRate() const { return _rate; }
    std::uint64_t Frames() const { return _frames; }

    // Decodes up to `frames` sample frames into `out` (interleaved, Channels() floats per frame) and returns
    // how many it wrote. With `loop` the stream goes on from its start when it reaches its end, so only a
    // stream that ended (or broke) writes fewer.
    std::size_t Read(float* out, std::size_t frames, bool loop);
    // Moves to `seconds` from the start (wrapped into the length when looping). False when the stream
    // cannot seek; it then stays where it was.
    bool Seek(double seconds, bool loop);
    // Past its end (not looping), or stopped by damaged data.
    bool Ended() const { return _ended; }
    // Why a damaged stream stopped; empty otherwise.
    const std::string& Error() const { return _error; }

private:
    VorbisStream() = default;
    void Fail(const char* reason);

    Cursor _cursor;  // the decoder holds its address

    std::unique_ptr<OggVorbis_File> _file;
    int _channels = 0;
    int _rate = 0;
    std::uint64_t _frames = 0;
    bool _ended = false;
    std::string _error;
};

}  // namespace tako
