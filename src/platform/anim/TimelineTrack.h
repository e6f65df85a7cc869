#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/MixerBehaviour.h"
#include "platform/anim/TimelineClip.h"
#include "platform/anim/TrackBinding.h"

namespace tako {

// A timeline track: ordered clips, one binding slot and the mixer it makes for a graph.
class TimelineTrack {
public:
    virtual ~TimelineTrack() = default;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    std::vector<TimelineClip>& Clips() { return _clips; }
    const std::vector<TimelineClip>& Clips() const { return _clips; }
    // Appends a clip (clips stay in the order they are added). Throws std::invalid_argument for a missing asset,
    // an asset the track does not take, or a negative duration.
    TimelineClip& AddClip(double start, double duration, std::unique_ptr<TimelineClipAsset> asset,
                          std::string displayName = {});
    // End of the last clip (0 without clips).
    double Duration() const;

    virtual TrackBindingKind BindingKind() const { return TrackBindingKind::None; }
    virtual bool Accepts(const TimelineClipAsset& asset) const {
        (void)asset;
        return true;
    }
    // A new mixer for a graph; the track may also prepare itself here (it may rewrite its clips' display names).
    virtual std::unique_ptr<MixerBehaviour> CreateMixer(int inputCount) = 0;

protected:
    TimelineTrack() = default;

private:
    std::string _name;
    std::vector<TimelineClip> _clips;
};

// Base for concrete tracks:
//   class CameraZoomTrack : public TrackOf<CameraZoomAsset, CameraZoomMixerBehaviour> {};
// takes only TAsset clips and makes a TMixer. Override CreateMixer to prepare more (call the base first).
template <class TAsset, class TMixer, TrackBindingKind Binding = TrackBindingKind::None>
class TrackOf : public TimelineTrack {
public:
    TrackBindingKind BindingKind() const override { return Binding; }
    bool Accepts(const TimelineClipAsset& asset) const override { return dynamic_cast<const TAsset*>(&asset) != nullptr; }
    std::unique_ptr<MixerBehaviour> CreateMixer(int inputCount) override {
        (void)inputCount;
        return std::make_unique<TMixer>();
    }
};

}  // namespace tako
