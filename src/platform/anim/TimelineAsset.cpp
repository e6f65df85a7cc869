/*
 * Builds timelines, either call by call or from JSON, and measures their length. Parse walks the
 * document from tracks to clips to clip assets, creates the objects through the registry's type
 * entries, fills their fields, and hands them to the same AddClip and AddTrack that code-built
 * timelines can use. A Context is carried down alongside the JSON so that an error can name the
 * exact entry. The asset is returned after the last track has been read, so a failure part way
 * yields no half-filled timeline.
 */
#include "platform/anim/TimelineAsset.h"

#include <algorithm>
#include <stdexcept>

#include "platform/anim/AnimJson.h"
#include "platform/anim/TimelineRegistry.h"

namespace tako {

TimelineClip& TimelineTrack::AddClip(double start, double duration, std::unique_ptr<TimelineClipAsset> asset,
                                     std::string displayName) {
    // Written as a negated test so that NaN is refused along with negative values. Zero passes,
    // but such a clip contains no time at all. The three checks come before the clip is stored, so
    // a refused call leaves the track unchanged.
    if (!(duration >= 0.0)) throw std::invalid_argument("a timeline clip cannot have a negative duration");
    if (!asset) throw std::invalid_argument("a timeline clip needs a clip asset");
    if (!Accepts(*asset)) throw std::invalid_argument("this track does not take that clip asset");
    TimelineClip clip;
    clip.Start = start;
    clip.Duration = duration;
    clip.DisplayName = std::move(displayName);
    clip.Asset = std::move(asset);
    _clips.push_back(std::move(clip));
    return _clips.back();
}

// The latest end, not a sum, so gaps and overlaps don't matter: clips at 0 to 2 and 5 to 6 give 6.
// Starting from 0 means an empty track, or one whose clips all end before 0, has length 0.
double TimelineTrack::Duration() const {
    double end = 0.0;
    for (const TimelineClip& clip : _clips) end = std::max(end, clip.End());
    return end;
}

TimelineTrack& TimelineAsset::AddTrack(std::unique_ptr<TimelineTrack> track) {
    // Tracks are dereferenced without a check in Duration and when the playback builds its graph,
    // so a null must not enter the list.
    if (!track) throw std::invalid_argument("null timeline track");
    _tracks.push_back(std::move(track));
    return *_tracks.back();
}

double TimelineAsset::Duration() const {
    double end = 0.0;
    for (const auto& track : _tracks) end = std::max(end, track->Duration());
    return end;
}

std::shared_ptr<TimelineAsset> TimelineAsset::Parse(std::string_view json, std::string_view source) {
    using animjson::Context;
    using animjson::Json;
    const Json doc = animjson::ParseDocument(json, source);
    const Context root{std::string(source), ""};
    animjson::RequireObject(doc, root);
    animjson::RejectUnknownMembers(doc, {"name", "tracks"}, root);
    // Without a "name" the timeline is called after its source.
    auto asset = std::make_shared<TimelineAsset>(animjson::StringOr(doc, "name", std::string(source), root));

    const Context tracksAt = root.Member("tracks");
    const Json& tracks = animjson::RequireArray(animjson::RequireMember(doc, "tracks", root), tracksAt);
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const Context at = tracksAt.Index(t);
        const Json& entry = animjson::RequireObject(tracks[t], at);
        const std::string kind = animjson::ReadString(animjson::RequireMember(entry, "kind", at), at.Member("kind"));
        const TimelineRegistry::TrackType* type = TimelineRegistry::FindTrack(kind);
        // The type is dereferenced right after this, so loading relies on Fail not returning.
        if (!type) at.Member("kind").Fail("unknown track kind \"" + kind + "\"");
        std::unique_ptr<TimelineTrack> track = type->Create();
        track->SetName(animjson::StringOr(entry, "name", "", at));
        // The kind decides which fields exist, so it is looked up before they are read. The names
        // listed here are the members this loop reads itself.
        animjson::ReadFields(type->Fields, type->FieldOwner(*track), entry, {"kind", "name", "clips"}, at);

        // "clips" is optional and a track without it stays empty, whereas "tracks" above is
        // required.
        if (const Json* clips = animjson::FindMember(entry, "clips")) {
            const Context clipsAt = at.Member("clips");
            animjson::RequireArray(*clips, clipsAt);
            for (std::size_t c = 0; c < clips->size(); ++c) {
                const Context clipAt = clipsAt.Index(c);
                const Json& clip = animjson::RequireObject((*clips)[c], clipAt);
                animjson::RejectUnknownMembers(clip, {"start", "duration", "displayName", "asset"}, clipAt);
                const double start = animjson::DoubleOr(clip, "start", 0.0, clipAt);
                const double duration = animjson::ReadDouble(animjson::RequireMember(clip, "duration", clipAt),
                                                             clipAt.Member("duration"));
                // AddClip would refuse this too, but with a plain invalid_argument that does not
                // say where in the file the clip is.
                if (duration < 0.0) clipAt.Member("duration").Fail("duration must not be negative");

                const Context assetAt = clipAt.Member("asset");
                const Json& assetJson = animjson::RequireObject(animjson::RequireMember(clip, "asset", clipAt), assetAt);
                const std::string assetKind =
                    animjson::ReadString(animjson::RequireMember(assetJson, "kind", assetAt), assetAt.Member("kind"));
                const TimelineRegistry::ClipAssetType* assetType = TimelineRegistry::FindClipAsset(assetKind);
                if (!assetType) assetAt.Member("kind").Fail("unknown clip asset kind \"" + assetKind + "\"");
                std::unique_ptr<TimelineClipAsset> clipAsset = assetType->Create();
                animjson::ReadFields(assetType->Fields, assetType->FieldOwner(*clipAsset), assetJson,
                                     {"kind", "template"}, assetAt);
                // Read straight into the asset's own template behaviour, which is what clip
                // behaviours are later made from. Without a "template" it keeps the values it was
                // created with.
                if (const Json* tmpl = animjson::FindMember(assetJson, "template")) {
                    animjson::ReadFields(assetType->TemplateFields, assetType->TemplateOwner(*clipAsset), *tmpl, {},
                                         assetAt.Member("template"));
                }
                // Tested here ahead of AddClip's own check so that the message names both kinds
                // and the place in the file.
                if (!track->Accepts(*clipAsset)) {
                    assetAt.Member("kind").Fail("a " + kind + " does not take " + assetKind + " clips");
                }
                track->AddClip(start, duration, std::move(clipAsset),
                               animjson::StringOr(clip, "displayName", "", clipAt));
            }
        }
        asset->AddTrack(std::move(track));
    }
    return asset;
}

}  // namespace tako
