#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/TimelinePlayback.h"
#include "platform/core/Component.h"

namespace tako {

// Plays a timeline on scene objects. Evaluated in the timeline phase (after the frame routines, before the
// animators), while enabled on an active object and playing (TimelineSystem).
//
// Authored: "Asset" (the timeline's asset path, "timelines/Intro"), "PlayOnStart" (default true), "EndMode"
// ("Hold" or "Loop") and "Bindings" (one object per track, by track index).
class TimelineDirector : public Component {
    TAKO_COMPONENT(TimelineDirector, Component)

public:
    TimelineDirector();
    ~TimelineDirector() override;

    static void Fields(FieldList<TimelineDirector>& f);

    const std::string& AssetPath() const { return _assetPath; }
    // Loads the timeline at that path (empty: none).
    void SetAssetPath(std::string path);
    void SetAsset(std::shared_ptr<TimelineAsset> asset);
    const std::shared_ptr<TimelineAsset>& Asset() const { return _playback.Asset(); }

    // Binds a track by index to an object or a component (a transform is a component).
    void SetBinding(int track, SceneObject* object);
    void SetBinding(int track, Component* component);
    const TrackBinding& Binding(int track) const { return _playback.Binding(track); }

    // Seconds; readable and writable at any moment, also from a mixer's ProcessFrame (a running evaluation carries
    // on with its own time; the next starts from the written value).
    double Time() const { return _playback.Time(); }
    void SetTime(double time) { _playback.SetTime(time); }
    double Duration() const { return _playback.Duration(); }

    bool PlayOnStart() const { return _playOnStart; }
    void SetPlayOnStart(bool play) { _playOnStart = play; }
    TimelineEndMode EndMode() const { return _endMode; }
    void SetEndMode(TimelineEndMode mode);

    // Builds the graph when stopped (one behaviour per clip copied from its template, one mixer per track);
    // the first evaluation after it uses the time as set.
    void Play();
    void Pause();
    // Drops the graph and rewinds to 0.
    void Stop();
    TimelinePlayState State() const { return _playback.State(); }
    bool IsPlaying() const { return _playback.IsPlaying(); }

    TimelinePlayback& Playback() { return _playback; }
    const TimelinePlayback& Playback() const { return _playback; }

    // One evaluation of the timeline phase (TimelineSystem calls it for enabled directors on active objects).
    void Evaluate(double delta);

protected:
    void Created() override;
    void Start() override;

private:
    std::vector<Ref<SceneObject>> AuthoredBindings() const { return _bindings; }
    void SetAuthoredBindings(std::vector<Ref<SceneObject>> bindings);

    std::string _assetPath;
    bool _playOnStart = true;
    TimelineEndMode _endMode = TimelineEndMode::Hold;
    std::vector<Ref<SceneObject>> _bindings;
    TimelinePlayback _playback;
    bool _registered = false;
};

}  // namespace tako
