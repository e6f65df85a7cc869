/*
 * Registers VideoPlayer and its bindable methods, then calls VideoSystem::Instance() just for its
 * side effect of adding the video phase to the engine.
 */
#include "platform/video/VideoTypes.h"

#include "platform/core/MethodRegistry.h"
#include "platform/core/TypeInfo.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/VideoSystem.h"

namespace tako {

void RegisterVideoTypes() {
    TypeRegistry::Register<VideoPlayer>();
    REGISTER_METHOD(VideoPlayer, Play);
    REGISTER_METHOD(VideoPlayer, Pause);
    REGISTER_METHOD(VideoPlayer, Stop);
    VideoSystem::Instance();
}

}  // namespace tako
