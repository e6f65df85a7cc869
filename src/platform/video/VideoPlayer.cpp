#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/StreamingTexture.h"
#include "platform/ui/Image.h"
#include "platform/video/VideoError.h"
#include "platform/video/VideoSystem.h"

namespace tako {

namespace {

// Frames that stop this much before the stated length are reported; container lengths and the last frame's
// end differ by rounding only.
constexpr double kEarlyEndSlack = 0.1;
// Summed frame times fall short of round lengths by rounding (270 frames of 1/60 s against 4.5 s); the
// engine's fixed steps allow the same.
constexpr double kTimeSlack = 1e-9;

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

}  // namespace

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    // Objects freed without hooks (engine reset, exit) must not leave a worker, a listing or a sprite on a
    // surviving image behind. The owner may be gone already: only the handle is safe to follow here.
    Close();
    DropTexture(_target.Get());
}

void VideoPlayer::Fields(FieldList<VideoPlayer>& f) {
    f.Property("clip", [](const VideoPlayer& p) { return p._clip; },
               [](VideoPlayer& p, std::string clip) { p.SetClip(std::move(clip)); })
        .Add("loop", &VideoPlayer::_loop)
        .Add("playOnAwake", &VideoPlayer::_playOnAwake)
        .Add("target", &VideoPlayer::_target);
}

void VideoPlayer::SetClip(std::string clip) {
    if (clip == _clip) return;
    Close();
    _failed = false;
    _clip = std::move(clip);
}

Image* VideoPlayer::Target() const { return _target ? _target.Get() : GetComponent<Image>(); }

void VideoPlayer::SetTarget(Image* image) {
    Detach(Target());
    _target = image;
}

void VideoPlayer::Detach(Image* image) const {
    if (image != nullptr && _sprite != nullptr && image->GetSprite() == _sprite.get()) image->SetSprite(nullptr);
}

std::string VideoPlayer::Describe() const { return "VideoPlayer on \"" + Owner().Name() + "\""; }

void VideoPlayer::Fail(const std::string& why) {
    Close();
    _failed = true;
    Log::PlatformError(Describe() + ": " + why);
}

void VideoPlayer::Prepare() {
    if (_stream != nullptr || _failed || IsDestroyed()) return;
    if (_clip.empty()) {
        Fail("no clip to play");
        return;
    }
    try {
        _stream = VideoSystem::Instance().Open(_clip);
    } catch (const VideoError& e) {
        Fail("cannot play \"" + _clip + "\": " + e.what());
        return;
    }
    _info = _stream->Info();
    _time = 0.0;
    _atEnd = false;
    if (_stream->ShowsFrames() &&
        (_texture == nullptr || _texture->Width() != _info.width || _texture->Height() != _info.height)) {
        DropTexture(Target());
        _texture = std::make_unique<StreamingTexture>(_clip, _info.width, _info.height);
        _sprite = std::make_unique<Sprite>(_clip, _texture.get(),
                                           PixelRect{0.0f, 0.0f, static_cast<float>(_info.width),
                                                     static_cast<float>(_info.height)});
    }
    VideoSystem::Instance().Add(*this);
    Poll();
}

bool VideoPlayer::Poll() {
    const bool ready = _stream->IsReady();
    if (std::optional<std::string> failure = _stream->Failure()) {
        Fail("cannot play \"" + _clip + "\": " + *failure);
        return false;
    }
    if (ready) _prepared = true;
    return true;
}

void VideoPlayer::Play() {
    if (IsDestroyed() || _playing) return;
    if (!IsEnabled() || !Owner().ActiveInHierarchy()) {
        Log::PlatformWarning("VideoPlayer.Play: \"" + Owner().Name() + "\" is disabled or inactive");
        return;
    }
    Prepare();
    if (_failed) return;
    if (_atEnd) {
        _stream->Rewind();
        _time = 0.0;
        _atEnd = false;
    }
    _playing = true;
    _paused = false;
    _lastNow = Time::NowDouble();
}

void VideoPlayer::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void VideoPlayer::Stop() {
    _playing = false;
    _paused = false;
    if (_stream != nullptr && (_time > 0.0 || _atEnd)) _stream->Rewind();
    _time = 0.0;
    _atEnd = false;
}

int VideoPlayer::Frame() const { return _stream != nullptr ? _stream->ShownFrame() : -1; }

void VideoPlayer::Tick() {
    if (_stream == nullptr) return;
    const bool wasPrepared = _prepared;
    if (!Poll() || !_playing) return;
    // Game time since the last look; none passes for the clip until its first frame is ready.
    const double now = Time::NowDouble();
    if (wasPrepared) _time += now - _lastNow;
    _lastNow = now;
    if (!_prepared) return;
    if (_time + kTimeSlack >= _info.length) {
        if (_loop) {
            // What is past the end carries over; a time short of the end by rounding starts at 0.
            _time = std::fmod(std::max(_time - _info.length, 0.0), _info.length);
            _stream->Rewind();
        } else {
            _time = _info.length;
            _playing = false;
            _atEnd = true;
        }
    }
    ShowDueFrame();
    if (_playing && _stream->RanOutBefore(_time)) {
        if (_time < _info.length - kEarlyEndSlack) {
            Log::PlatformWarning(Describe() + ": the frames of \"" + _clip + "\" end at " + Seconds(_time) +
                                 " of its " + Seconds(_info.length));
        }
        _playing = false;
        _atEnd = true;
    }
}

void VideoPlayer::ShowDueFrame() {
    if (_texture == nullptr || !_stream->ShowsFrames()) return;
    _stream->Present(_time, *_texture);
    if (_stream->ShownFrame() < 0) return;
    Image* image = Target();
    if (image != nullptr && image->GetSprite() != _sprite.get()) image->SetSprite(_sprite.get());
}

void VideoPlayer::Close() {
    _playing = false;
    _paused = false;
    _prepared = false;
    _atEnd = false;
    _time = 0.0;
    _info = VideoInfo{};
    if (_stream == nullptr) return;
    _stream.reset();
    if (VideoSystem::Exists()) VideoSystem::Instance().Remove(*this);
}

void VideoPlayer::DropTexture(Image* shownOn) {
    Detach(shownOn);
    _sprite.reset();
    _texture.reset();
}

void VideoPlayer::Enabled() {
    if (_playOnAwake) Play();
}

void VideoPlayer::Disabled() { Close(); }

void VideoPlayer::Destroyed() {
    Close();
    DropTexture(Target());
}

}  // namespace tako
