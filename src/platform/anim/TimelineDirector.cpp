/*
 * Connects a timeline playback to the scene as a component. It registers with the timeline system
 * on creation, forwards asset, bindings and end mode to the playback, and passes on the per-frame
 * evaluation. Bindings are held twice: as object references for the authored field, and as track
 * bindings inside the playback that the mixers receive.
 */
#include "platform/anim/TimelineDirector.h"

#include "platform/anim/AnimationAssets.h"
#include "platform/anim/TimelineSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"

namespace tako {

TimelineDirector::TimelineDirector() { _playback.SetDirector(this); }

TimelineDirector::~TimelineDirector() {
    // The system can be destroyed before this component at exit, and calling Instance() then would
    // reach a dead object.
    if (_registered && TimelineSystem::Exists()) TimelineSystem::Instance().Remove(*this);
}

void TimelineDirector::Fields(FieldList<TimelineDirector>& f) {
    f.Property("Asset", &TimelineDirector::AssetPath, &TimelineDirector::SetAssetPath);
    f.Add("PlayOnStart", &TimelineDirector::_playOnStart);
    // The names follow the order of the enumerators: Hold first, then Loop.
    f.Enum("EndMode", &TimelineDirector::_endMode, {"Hold", "Loop"});
    f.Property("Bindings", &TimelineDirector::AuthoredBindings, &TimelineDirector::SetAuthoredBindings);
}

void TimelineDirector::SetAssetPath(std::string path) {
    _assetPath = std::move(path);
    SetAsset(_assetPath.empty() ? nullptr : AnimationAssets::LoadTimeline(_assetPath));
}

// Leaves the stored path alone, so after a direct call AssetPath() still returns the last path
// that was set.
void TimelineDirector::SetAsset(std::shared_ptr<TimelineAsset> asset) { _playback.SetAsset(std::move(asset)); }

void TimelineDirector::SetBinding(int track, SceneObject* object) {
    if (track < 0) return;
    // Grows the list to reach the index: binding track 2 on an empty list makes three entries,
    // with 0 and 1 unset.
    if (static_cast<std::size_t>(track) >= _bindings.size()) _bindings.resize(static_cast<std::size_t>(track) + 1);
    _bindings[static_cast<std::size_t>(track)] = Ref<SceneObject>(object);
    _playback.SetBinding(track, TrackBinding(object));
}

void TimelineDirector::SetBinding(int track, Component* component) {
    if (track < 0) return;
    if (static_cast<std::size_t>(track) >= _bindings.size()) _bindings.resize(static_cast<std::size_t>(track) + 1);
    // The authored list can hold objects but not components, so it records the owner. The playback
    // gets the component itself, which means AuthoredBindings() does not tell which component was
    // chosen.
    _bindings[static_cast<std::size_t>(track)] = Ref<SceneObject>(component ? &component->Owner() : nullptr);
    _playback.SetBinding(track, TrackBinding(component));
}

void TimelineDirector::SetAuthoredBindings(std::vector<Ref<SceneObject>> bindings) {
    _bindings = std::move(bindings);
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        _playback.SetBinding(static_cast<int>(i), TrackBinding(_bindings[i].Get()));
    }
}

void TimelineDirector::SetEndMode(TimelineEndMode mode) {
    _endMode = mode;
    _playback.SetEndMode(mode);
}

void TimelineDirector::Play() {
    // Field loading writes _endMode directly, without going through SetEndMode, so the playback's
    // copy is brought up to date here and again in Evaluate.
    _playback.SetEndMode(_endMode);
    const bool hadGraph = _playback.HasGraph();
    _playback.Play();
    // Resuming from a pause, or calling Play while playing, finds a graph already there and does
    // not repeat the warnings. Still having no graph afterwards means there was no asset to play.
    if (hadGraph || !_playback.HasGraph()) return;
    // A new graph: say which tracks that take a binding have none (their mixers will see an unset binding).
    const auto& tracks = _playback.Asset()->Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i]->BindingKind() != TrackBindingKind::None && !_playback.Binding(static_cast<int>(i)).IsSet()) {
            Log::PlatformWarning("TimelineDirector on \"" + Name() + "\": track " + std::to_string(i) + " (\"" +
                                 tracks[i]->Name() + "\") has no binding");
        }
    }
}

void TimelineDirector::Pause() { _playback.Pause(); }

void TimelineDirector::Stop() { _playback.Stop(); }

void TimelineDirector::Evaluate(double delta) {
    _playback.SetEndMode(_endMode);
    _playback.Evaluate(delta);
}

void TimelineDirector::Created() {
    // The flag prevents a second registration and tells the destructor whether there is one to
    // remove.
    if (!_registered) {
        TimelineSystem::Instance().Add(*this);
        _registered = true;
    }
}

void TimelineDirector::Start() {
    if (_playOnStart && _playback.Asset()) Play();
}

}  // namespace tako
