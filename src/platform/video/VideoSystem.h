#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/video/IVideoStream.h"

namespace tako {

class VideoPlayer;

enum class VideoDecoding {
    Auto,  // decode when the renderer draws pixels (a window, an offscreen run), else the null stream
    Off,   // the null stream: time from the container's length, no frames
    On,    // always decode
};

// The video phase, run with the audio phase (10) so that frames are in place before the frame is drawn: every
// player with an open clip, in id order, notices when it is prepared or has failed, and playing ones advance
// with game time and show their due frame. It also decides how clips are opened:
//   - decoding (SetDecoding): see VideoDecoding;
//   - waiting for frames (SetWaitForFrames): by default decoding streams wait for their due frame when the
//     renderer does not show every frame (headless runs and tests, which draw only screenshots), so those runs
//     show the same frames every time; a window never waits and repeats a frame instead.
class VideoSystem final : public EngineSystem {
public:
    // The single instance, registered with the engine on first use.
    static VideoSystem& Instance();
    // False before the first Instance() and once it has been destroyed at exit.
    static bool Exists();

    void SetDecoding(VideoDecoding decoding) { _decoding = decoding; }
    VideoDecoding Decoding() const { return _decoding; }
    // Empty: decide by the renderer (above).
    void SetWaitForFrames(std::optional<bool> wait) { _wait = wait; }
    bool DecodesFrames() const;
    bool WaitsForFrames() const;

    // Opens a clip by its content path with extension ("video/intro.webm") for playing as decided above.
    // Throws VideoError.
    std::unique_ptr<IVideoStream> Open(std::string_view clip) const;

    void Audio() override;

    // Players enter when they open a clip and leave when they close it or die.
    void Add(VideoPlayer& player);
    void Remove(VideoPlayer& player);
    int OpenPlayerCount() const { return static_cast<int>(_players.size()); }

private:
    VideoSystem();
    ~VideoSystem() override;

    VideoDecoding _decoding = VideoDecoding::Auto;
    std::optional<bool> _wait;
    std::vector<VideoPlayer*> _players;  // ascending id
    std::vector<VideoPlayer*> _walk;     // the running phase's copy
};

}  // namespace tako
