#pragma once

#include <memory>

#include "platform/anim/ClipBehaviour.h"

namespace tako {

struct TimelineClip;

// The asset of one timeline clip. It holds a template behaviour and makes the clip's behaviour from it.
class TimelineClipAsset {
public:
    virtual ~TimelineClipAsset() = default;

    // A new behaviour for `clip` (the clip that holds this asset).
    virtual std::unique_ptr<ClipBehaviour> CreateBehaviour(const TimelineClip& clip) const = 0;
    virtual const ClipBehaviour& TemplateBehaviour() const = 0;
    virtual ClipBehaviour& TemplateBehaviour() = 0;

protected:
    TimelineClipAsset() = default;
};

// Base for concrete clip assets: class CameraZoomAsset : public ClipAssetOf<CameraZoomBehaviour> {};
// `Template` is authored in the timeline file as "template". An asset with fields of its own overrides
// Initialise() to copy them into each new behaviour.
template <class TBehaviour>
class ClipAssetOf : public TimelineClipAsset {
public:
    using Behaviour = TBehaviour;

    TBehaviour Template;

    std::unique_ptr<ClipBehaviour> CreateBehaviour(const TimelineClip& clip) const final {
        auto behaviour = std::make_unique<TBehaviour>(Template);
        Initialise(*behaviour, clip);
        return behaviour;
    }
    const ClipBehaviour& TemplateBehaviour() const final { return Template; }
    ClipBehaviour& TemplateBehaviour() final { return Template; }

protected:
    virtual void Initialise(TBehaviour& behaviour, const TimelineClip& clip) const {
        (void)behaviour;
        (void)clip;
    }
};

}  // namespace tako
