/*
 * Decides how a clip is opened and ticks the open players once per audio phase. Open() reads both
 * settings at the moment of the call, so changing them later leaves streams already open as they
 * are. Audio() walks a copy of the player list, because a Tick may lead to Add or Remove.
 */
#include "platform/video/VideoSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/video/DecodingVideoStream.h"
#include "platform/video/MediaInput.h"
#include "platform/video/NullVideoStream.h"
#include "platform/video/VideoPlayer.h"

namespace tako {

namespace {
bool gExists = false;  // trivially destructible: readable during any static destruction
}  // namespace

VideoSystem& VideoSystem::Instance() {
    static VideoSystem system;
    return system;
}

bool VideoSystem::Exists() { return gExists; }

VideoSystem::VideoSystem() {
    Engine::Instance().AddSystem(*this);
    gExists = true;
}

VideoSystem::~VideoSystem() {
    // From here Exists() answers false, so code that runs later in static destruction can tell
    // that Instance() must not be used.
    gExists = false;
    Engine::Instance().RemoveSystem(*this);
}

bool VideoSystem::DecodesFrames() const {
    switch (_decoding) {
        case VideoDecoding::Off: return false;
        case VideoDecoding::On: return true;
        case VideoDecoding::Auto: break;
    }
    return RenderSystem::Instance().Backend().DrawsPixels();
}

bool VideoSystem::WaitsForFrames() const {
    // Tests whether a value was set, not the value itself: an explicit false also overrides the
    // renderer.
    if (_wait) return *_wait;
    return !RenderSystem::Instance().Backend().WantsFrames();
}

std::unique_ptr<IVideoStream> VideoSystem::Open(std::string_view clip) const {
    std::unique_ptr<MediaInput> input = MediaInput::OpenContent(clip);
    if (!DecodesFrames()) return std::make_unique<NullVideoStream>(input->Info());
    return std::make_unique<DecodingVideoStream>(std::make_unique<FrameDecoder>(std::move(input)), WaitsForFrames());
}

void VideoSystem::Add(VideoPlayer& player) {
    // Kept in id order, so that one frame's players advance in a fixed order.
    auto at = std::lower_bound(_players.begin(), _players.end(), &player,
                               [](const VideoPlayer* a, const VideoPlayer* b) { return a->Id() < b->Id(); });
    // With ids 3 and 7 listed, 5 goes in before 7. A player already listed is found at its own
    // place and not added twice.
    if (at == _players.end() || *at != &player) _players.insert(at, &player);
}

void VideoSystem::Remove(VideoPlayer& player) {
    auto it = std::find(_players.begin(), _players.end(), &player);
    if (it != _players.end()) _players.erase(it);
    // Blanked rather than erased: erasing would shift the entries under Audio()'s loop, and
    // leaving the pointer would let it tick a player that may be gone.
    std::replace(_walk.begin(), _walk.end(), &player, static_cast<VideoPlayer*>(nullptr));
}

void VideoSystem::Audio() {
    _walk.assign(_players.begin(), _players.end());
    for (VideoPlayer* player : _walk) {
        if (player != nullptr) player->Tick();
    }
    _walk.clear();
}

}  // namespace tako
