#pragma once

#include <optional>
#include <string>

#include "platform/video/VideoInfo.h"

namespace tako {

class StreamingTexture;

// How a VideoPlayer plays one opened clip. The player keeps the playback time; the stream shows the frame
// due at that time, if it shows frames at all. Main thread only.
class IVideoStream {
public:
    virtual ~IVideoStream() = default;

    // The clip's facts from its container header.
    virtual const VideoInfo& Info() const = 0;
    // Whether the stream writes frames into a texture (the null stream does not).
    virtual bool ShowsFrames() const = 0;
    // Ready to show the first frame (or failed; see Failure()).
    virtual bool IsReady() = 0;
    // Shows in `texture` the latest frame whose time is at or before `time`, never a later one; leaves it as it
    // is when that frame already shows or is not decoded yet.
    virtual void Present(double time, StreamingTexture& texture) = 0;
    // Goes back to the first frame: the next Present() starts from time 0.
    virtual void Rewind() = 0;
    // Why the stream cannot go on (corrupt data), once it cannot.
    virtual std::optional<std::string> Failure() = 0;
    // The track ended before `time`: every frame has been shown and the last one's time is over.
    virtual bool RanOutBefore(double time) = 0;
    // Index of the frame shown (0 is the first), -1 before the first one.
    virtual int ShownFrame() const = 0;
};

}  // namespace tako
