#pragma once

#include <memory>
#include <vector>

#include "platform/anim/MixerBehaviour.h"
#include "platform/anim/TimelineAsset.h"
#include "platform/anim/TrackBinding.h"

namespace tako {

class TimelineDirector;

// What happens at the end of the timeline.
enum class TimelineEndMode {
    Hold,  // time stops at the duration; evaluation goes on every frame
    Loop,  // time wraps to the start
};

enum class TimelinePlayState { Stopped, Playing, Paused };

// The playing logic of a timeline director, free of scene objects: asset, bindings, time, play state, and the
// graph of one behaviour per clip and one mixer per track.
class TimelinePlayback {
public:
    TimelinePlayback() = default;
    TimelinePlayback(const TimelinePlayback&) = delete;
    TimelinePlayback& operator=(const TimelinePlayback&) = delete;

    // A new asset drops the graph; while playing, the new graph is built at once and the next evaluation
    // counts as the first. Bindings are kept by track index.
    void SetAsset(std::shared_ptr<TimelineAsset> asset);
    const std::shared_ptr<TimelineAsset>& Asset() const { return _asset; }

    void SetBinding(int track, TrackBinding binding);
    // The binding of a track (an unset binding for an index without one).
    const TrackBinding& Binding(int track) const;

    // Readable and writable at any moment; a write during an evaluation takes effect from the next one.
    double Time() const { return _time; }
    void SetTime(double time) { _time = time; }

    TimelineEndMode EndMode() const { return _endMode; }
    void SetEndMode(TimelineEndMode mode) { _endMode = mode; }
    // The asset's duration (0 without an asset).
    double Duration() const;

    // Stopped: builds the graph (unless one exists) and starts; the next evaluation uses the current time as
    // it is. Paused: resumes, likewise without adding a frame. Playing: nothing. No asset: nothing.
    void Play();
    // Keeps the graph and the time; evaluation stops.
    void Pause();
    // Drops the graph (the next Play builds fresh behaviours) and rewinds the time to 0.
    void Stop();

    TimelinePlayState State() const { return _state; }
    bool IsPlaying() const { return _state == TimelinePlayState::Playing; }

    // One evaluation (the timeline phase), when playing: the first after Play() keeps the time, later ones add
    // `delta` first; the end mode applies; then every track's mixer processes its inputs, in track order.
    void Evaluate(double delta);

    bool HasGraph() const { return _graph != nullptr; }
    // The graph's behaviour for a clip and a track's mixer; null without a graph or for a bad index.
    ClipBehaviour* Behaviour(int track, int clip) const;
    MixerBehaviour* Mixer(int track) const;

    // The director component this playback belongs to (null when used on its own).
    TimelineDirector* Director() const { return _director; }
    void SetDirector(TimelineDirector* director) { _director = director; }

private:
    struct TrackGraph {
        std::unique_ptr<MixerBehaviour> Mixer;
        std::vector<std::unique_ptr<ClipBehaviour>> Behaviours;
        std::vector<MixerInput> Inputs;
    };
    struct Graph {
        std::shared_ptr<TimelineAsset> Asset;  // keeps the clips the inputs point at alive
        std::vector<TrackGraph> Tracks;
    };

    void Build();

    std::shared_ptr<TimelineAsset> _asset;
    std::vector<TrackBinding> _bindings;
    std::shared_ptr<Graph> _graph;  // shared so an evaluation survives a Stop() or a new asset from a mixer
    double _time = 0.0;
    TimelineEndMode _endMode = TimelineEndMode::Hold;
    TimelinePlayState _state = TimelinePlayState::Stopped;
    bool _firstEvaluation = true;
    TimelineDirector* _director = nullptr;
};

}  // namespace tako
