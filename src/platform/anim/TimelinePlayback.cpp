/*
 * Runs a timeline: builds a graph of behaviours and mixers from the asset, advances the time and
 * calls the mixers. Play builds the graph, Evaluate uses it, and Stop or a new asset drops it,
 * while bindings live outside and survive. Mixers can call back into the playback during an
 * evaluation, so Evaluate works on its own copies of the time and the graph pointer.
 */
#include "platform/anim/TimelinePlayback.h"

#include <cmath>

namespace tako {

void TimelinePlayback::SetAsset(std::shared_ptr<TimelineAsset> asset) {
    _asset = std::move(asset);
    _graph.reset();
    // A paused playback also gets its new graph here and stays paused. The time is not reset, so
    // the new asset continues from the old position until the end mode adjusts it.
    if (_state != TimelinePlayState::Stopped) {
        if (_asset) {
            Build();
            _firstEvaluation = true;
        } else {
            _state = TimelinePlayState::Stopped;
        }
    }
}

void TimelinePlayback::SetBinding(int track, TrackBinding binding) {
    if (track < 0) return;
    if (static_cast<std::size_t>(track) >= _bindings.size()) _bindings.resize(static_cast<std::size_t>(track) + 1);
    _bindings[static_cast<std::size_t>(track)] = std::move(binding);
}

const TrackBinding& TimelinePlayback::Binding(int track) const {
    // Static because the function returns a reference, which must outlive the call.
    static const TrackBinding kUnset;
    if (track < 0 || static_cast<std::size_t>(track) >= _bindings.size()) return kUnset;
    return _bindings[static_cast<std::size_t>(track)];
}

double TimelinePlayback::Duration() const { return _asset ? _asset->Duration() : 0.0; }

void TimelinePlayback::Build() {
    // Filled locally and assigned at the end, so an exception while creating a behaviour or mixer
    // leaves no partial graph in _graph.
    auto graph = std::make_shared<Graph>();
    graph->Asset = _asset;
    graph->Tracks.reserve(_asset->Tracks().size());
    for (const auto& track : _asset->Tracks()) {
        TrackGraph g;
        const int count = static_cast<int>(track->Clips().size());
        for (const TimelineClip& clip : track->Clips()) {
            g.Behaviours.push_back(clip.Asset->CreateBehaviour(clip));
        }
        g.Mixer = track->CreateMixer(count);
        // A track may return no mixer. Its entry is still added so that graph indexes keep
        // matching track and binding indexes, and Evaluate skips it.
        if (g.Mixer) {
            g.Mixer->_playback = this;
            g.Mixer->_inputCount = count;
        }
        g.Inputs.reserve(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < track->Clips().size(); ++i) {
            // These raw pointers stay valid when g is moved below, because the behaviours are
            // separately allocated and the clips belong to the asset the graph holds.
            g.Inputs.push_back(MixerInput{0.0f, g.Behaviours[i].get(), &track->Clips()[i]});
        }
        graph->Tracks.push_back(std::move(g));
    }
    _graph = std::move(graph);
}

void TimelinePlayback::Play() {
    switch (_state) {
        case TimelinePlayState::Playing:
            return;
        case TimelinePlayState::Paused:
            _state = TimelinePlayState::Playing;
            _firstEvaluation = true;
            return;
        case TimelinePlayState::Stopped:
            if (!_asset) return;
            if (!_graph) Build();
            _state = TimelinePlayState::Playing;
            _firstEvaluation = true;
            return;
    }
}

void TimelinePlayback::Pause() {
    if (_state == TimelinePlayState::Playing) _state = TimelinePlayState::Paused;
}

void TimelinePlayback::Stop() {
    _state = TimelinePlayState::Stopped;
    _graph.reset();
    _time = 0.0;
}

void TimelinePlayback::Evaluate(double delta) {
    if (_state != TimelinePlayState::Playing || !_graph) return;
    // Lets the starting time itself be shown: from 0 with a delta of 0.02, the first two
    // evaluations run at 0 and 0.02.
    if (_firstEvaluation) {
        _firstEvaluation = false;
    } else {
        _time += delta;
    }
    const double duration = Duration();
    if (_endMode == TimelineEndMode::Hold) {
        // The state stays Playing. Clips exclude their end, so while time is held at a duration of
        // 5, a clip from 3 to 5 has weight 0.
        if (_time > duration) _time = duration;
    } else if (duration <= 0.0) {
        // An empty timeline is handled apart because fmod with a zero divisor gives NaN.
        _time = 0.0;
    } else if (_time >= duration) {
        // The remainder keeps the overshoot and copes with a delta longer than the timeline: with
        // duration 5, a time of 12 becomes 2.
        _time = std::fmod(_time, duration);
    }

    // All tracks of this evaluation see the same time, even if a mixer calls SetTime.
    const double time = _time;
    const std::shared_ptr<Graph> graph = _graph;  // a mixer may stop or replace the graph mid-way
    const auto& tracks = graph->Asset->Tracks();
    // The asset's track and clip lists can be edited after the graph was built, so both loops stop
    // at the shorter of the two.
    for (std::size_t t = 0; t < graph->Tracks.size() && t < tracks.size(); ++t) {
        TrackGraph& g = graph->Tracks[t];
        if (!g.Mixer) continue;
        const auto& clips = tracks[t]->Clips();
        for (std::size_t i = 0; i < g.Inputs.size() && i < clips.size(); ++i) {
            g.Inputs[i].Weight = clips[i].Contains(time) ? 1.0f : 0.0f;
        }
        // The binding is looked up at each evaluation, so a changed one takes effect without
        // rebuilding the graph.
        g.Mixer->ProcessFrame(Binding(static_cast<int>(t)), g.Inputs);
        // Holding the old graph keeps its address in use, so a rebuilt one cannot compare equal. A
        // mixer that merely pauses does not end the loop, and the remaining tracks still run.
        if (_graph != graph) break;  // stopped or rebuilt by a mixer
    }
}

// The graph owns the returned behaviour, so the pointer must not be kept across Stop() or
// SetAsset().
ClipBehaviour* TimelinePlayback::Behaviour(int track, int clip) const {
    if (!_graph || track < 0 || static_cast<std::size_t>(track) >= _graph->Tracks.size()) return nullptr;
    const TrackGraph& g = _graph->Tracks[static_cast<std::size_t>(track)];
    if (clip < 0 || static_cast<std::size_t>(clip) >= g.Behaviours.size()) return nullptr;
    return g.Behaviours[static_cast<std::size_t>(clip)].get();
}

// Also null for a track that created no mixer.
MixerBehaviour* TimelinePlayback::Mixer(int track) const {
    if (!_graph || track < 0 || static_cast<std::size_t>(track) >= _graph->Tracks.size()) return nullptr;
    return _graph->Tracks[static_cast<std::size_t>(track)].Mixer.get();
}

}  // namespace tako
