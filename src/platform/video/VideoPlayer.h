#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/video/IVideoStream.h"
#include "platform/video/VideoInfo.h"

namespace tako {

class Image;
class Sprite;
class StreamingTexture;

// Plays a video clip onto a UI image (the intro's videos). A clip is a content file named by its path with
// extension ("video/intro.webm"): WebM with VP8, VP9 or AV1 video. Sound tracks are not played.
//
// Rules, the same whether frames are decoded or not (see VideoSystem):
//   - Prepare() opens the clip. IsPrepared() becomes true once its first frame can show, or once the clip
//     has failed. Play() prepares when needed.
//   - Play() starts, resumes after Pause(), and starts again from the beginning after the end. IsPlaying() is
//     true from Play() until the clip ends, Pause(), Stop(), a failure, or the player is disabled.
//   - Playback time starts at 0 and follows game time (Time::NowDouble()) in the video phase of each later
//     frame, and only once the first frame is ready: the time never runs ahead of the frames.
//   - At Length() a looping player starts over; any other stops playing there (Time() = Length()) and keeps
//     its last frame on the image.
//   - Stop(): not playing, time 0; the clip stays prepared.
//   - A clip that cannot play (no clip, a missing file, not WebM, another codec, data that does not decode)
//     logs one platform error naming it; the player then reports prepared, not playing and failed, so whoever
//     waits for it goes on. Frames that end well before the stated length log one warning and end playback.
//   - A disabled or deactivated player stops and closes its clip.
//
// Frames show on the target image (the Image on this object when no target is set): the player owns a
// streaming texture of the clip's size and puts a sprite of it on the image when the first frame shows.
// Without decoding the image is left alone.
class VideoPlayer final : public Component {
    TAKO_COMPONENT(VideoPlayer, Component)
public:
    VideoPlayer();
    ~VideoPlayer() override;

    const std::string& Clip() const { return _clip; }
    // Another clip closes the current one (stopping it) and clears an earlier failure.
    void SetClip(std::string clip);
    bool IsLooping() const { return _loop; }
    void SetLooping(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    Image* Target() const;
    void SetTarget(Image* image);

    void Prepare();
    bool IsPrepared() const { return _failed || _prepared; }
    // On a disabled player or an inactive object nothing plays (platform warning).
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return _playing; }
    bool IsPaused() const { return _paused; }
    bool HasFailed() const { return _failed; }

    // Seconds, from the container's header; 0 until the clip has opened.
    double Length() const { return _info.length; }
    double Time() const { return _time; }
    int Width() const { return _info.width; }
    int Height() const { return _info.height; }
    // Index of the frame on the image (0 is the first), -1 before the first one or without decoding.
    int Frame() const;
    // The pictures, once a decoded clip has opened.
    const StreamingTexture* Texture() const { return _texture.get(); }

    static void Fields(FieldList<VideoPlayer>& f);

    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;

private:
    friend class VideoSystem;

    // The video phase.
    void Tick();
    // Notes readiness and failure of the open clip; false when it failed.
    bool Poll();
    void ShowDueFrame();
    void Fail(const std::string& why);
    // Stops and closes the clip; the texture stays on the image.
    void Close();
    // Takes the pictures off `shownOn` and frees them.
    void DropTexture(Image* shownOn);
    // Takes the sprite off an image that shows it.
    void Detach(Image* image) const;
    std::string Describe() const;

    std::string _clip;
    bool _loop = false;
    bool _playOnAwake = false;
    Ref<Image> _target;

    std::unique_ptr<IVideoStream> _stream;
    VideoInfo _info;
    bool _prepared = false;
    bool _failed = false;
    bool _playing = false;
    bool _paused = false;
    bool _atEnd = false;
    double _time = 0.0;
    double _lastNow = 0.0;  // game time when the clip's time was last advanced
    std::unique_ptr<StreamingTexture> _texture;
    std::unique_ptr<Sprite> _sprite;
};

}  // namespace tako
