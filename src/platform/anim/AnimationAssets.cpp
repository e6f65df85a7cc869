/*
 * Loads animation content by path and keeps the outcome in a process-wide cache. A load takes the
 * lock, looks in its map and, on a miss, reads the text, parses it and stores the pointer, which
 * is null after a logged failure. The lock is held through reading and parsing, so a second thread
 * that wants the same path waits and gets the same object. Controllers fetch clip files through
 * LoadClip and so share them with direct callers.
 */
#include "platform/anim/AnimationAssets.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace tako {

namespace {

struct Cache {
    std::recursive_mutex mutex;  // a controller load re-enters for its clip files
    // std::less<> lets find() take the string_view as it is; a std::string is built only for
    // inserting.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<TimelineAsset>, std::less<>> timelines;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::optional<std::string> ReadContent(std::string_view path, const char* what) {
    std::optional<std::string> text;
    try {
        text = Resources::LoadText(path);
    } catch (const std::exception& e) {
        Log::PlatformError(std::string(what) + " \"" + std::string(path) + "\": " + e.what());
        return std::nullopt;
    }
    if (!text) Log::PlatformError(std::string(what) + " \"" + std::string(path) + "\" not found");
    return text;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationAssets::LoadClip(std::string_view path) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.clips.find(path); it != cache.clips.end()) return it->second;
    std::shared_ptr<const AnimationClip> clip;
    if (auto text = ReadContent(path, "animation clip")) {
        // Only a format error becomes a null entry. Another exception would pass to the caller and
        // leave the path uncached.
        try {
            clip = AnimationClip::Parse(*text, path);
        } catch (const AnimationFormatError& e) {
            Log::PlatformError(e.what());
        }
    }
    cache.clips.emplace(std::string(path), clip);
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationAssets::LoadController(std::string_view path) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.controllers.find(path); it != cache.controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    if (auto text = ReadContent(path, "animator controller")) {
        try {
            // A clip that cannot be loaded reaches the parser as null, its error already logged.
            controller = AnimatorController::Parse(*text, path, [](std::string_view clipPath) { return LoadClip(clipPath); });
        } catch (const AnimationFormatError& e) {
            Log::PlatformError(e.what());
        }
    }
    cache.controllers.emplace(std::string(path), controller);
    return controller;
}

// Assets held elsewhere live on, but a later load of the same path gives a different object.
void AnimationAssets::Clear() {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    cache.controllers.clear();
    cache.clips.clear();
    cache.timelines.clear();
}

// The result is not const, unlike clips and controllers, so a change made through it shows for
// everyone who holds the same timeline.
std::shared_ptr<TimelineAsset> AnimationAssets::LoadTimeline(std::string_view path) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.timelines.find(path); it != cache.timelines.end()) return it->second;
    std::shared_ptr<TimelineAsset> timeline;
    if (auto text = ReadContent(path, "timeline")) {
        try {
            timeline = TimelineAsset::Parse(*text, path);
        } catch (const AnimationFormatError& e) {
            Log::PlatformError(e.what());
        }
    }
    cache.timelines.emplace(std::string(path), timeline);
    return timeline;
}

}  // namespace tako
