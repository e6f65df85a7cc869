#pragma once

#include <memory>
#include <string>

#include "platform/anim/TimelineClipAsset.h"

namespace tako {

// One clip on a track: where it sits in time and the asset that makes its behaviour.
struct TimelineClip {
    double Start = 0.0;
    double Duration = 0.0;
    std::string DisplayName;  // editor text; tracks may rewrite it when they build their mixer
    std::unique_ptr<TimelineClipAsset> Asset;

    double End() const { return Start + Duration; }
    // Half-open: the clip is on from its start up to, not including, its end.
    bool Contains(double time) const { return Start <= time && time < Start + Duration; }
};

}  // namespace tako
