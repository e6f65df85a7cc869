#pragma once

#include <memory>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/TimelineAsset.h"

namespace tako {

// Animator controllers, clips and timelines loaded from content by asset path without extension ("anim/NodeMarker"),
// each read once and shared. A file that is missing or malformed logs one platform error and gives null
// (remembered, so it is not retried until Clear()).
class AnimationAssets {
public:
    static std::shared_ptr<const AnimatorController> LoadController(std::string_view path);
    static std::shared_ptr<const AnimationClip> LoadClip(std::string_view path);
    // Timelines name their track and clip kinds, so those must be registered before the first load.
    static std::shared_ptr<TimelineAsset> LoadTimeline(std::string_view path);
    // Forgets every loaded asset (tests, content reload). Animators keep the controllers they hold.
    static void Clear();
};

}  // namespace tako
