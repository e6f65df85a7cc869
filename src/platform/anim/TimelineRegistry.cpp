/*
 * Keeps the process-wide tables from kind names to track and clip-asset descriptions. Registration
 * fills them, and lookups hand out pointers into them. One mutex guards both maps but not the
 * entries a lookup returned, so a pointer must not be used after Clear().
 */
#include "platform/anim/TimelineRegistry.h"

#include <map>
#include <mutex>

namespace tako {

namespace {

struct Registry {
    std::mutex mutex;
    // The transparent std::less<> lets a string_view be looked up without building a std::string.
    std::map<std::string, std::unique_ptr<TimelineRegistry::TrackType>, std::less<>> tracks;
    std::map<std::string, std::unique_ptr<TimelineRegistry::ClipAssetType>, std::less<>> clips;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void TimelineRegistry::Add(TrackType type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Copied before the move: try_emplace's arguments may be evaluated in any order, and type.Kind
    // may be empty once type is moved from.
    const std::string kind = type.Kind;
    r.tracks.try_emplace(kind, std::make_unique<TrackType>(std::move(type)));  // the first registration stays
}

void TimelineRegistry::Add(ClipAssetType type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const std::string kind = type.Kind;
    r.clips.try_emplace(kind, std::make_unique<ClipAssetType>(std::move(type)));
}

const TimelineRegistry::TrackType* TimelineRegistry::FindTrack(std::string_view kind) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.tracks.find(kind);
    return it == r.tracks.end() ? nullptr : it->second.get();
}

const TimelineRegistry::ClipAssetType* TimelineRegistry::FindClipAsset(std::string_view kind) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.clips.find(kind);
    return it == r.clips.end() ? nullptr : it->second.get();
}

void TimelineRegistry::Clear() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.tracks.clear();
    r.clips.clear();
}

}  // namespace tako
