#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/TimelineTrack.h"

namespace tako {

// A timeline: an ordered list of tracks. Built in code or read from a JSON file whose track and clip-asset
// kinds are looked up in the TimelineRegistry (format in content/timelines/README.md).
class TimelineAsset {
public:
    explicit TimelineAsset(std::string name = {}) : _name(std::move(name)) {}

    // Throws AnimationFormatError naming the file and entry.
    static std::shared_ptr<TimelineAsset> Parse(std::string_view json, std::string_view source);

    const std::string& Name() const { return _name; }
    std::vector<std::unique_ptr<TimelineTrack>>& Tracks() { return _tracks; }
    const std::vector<std::unique_ptr<TimelineTrack>>& Tracks() const { return _tracks; }

    template <class TTrack>
    TTrack& AddTrack(std::string name = {}) {
        auto track = std::make_unique<TTrack>();
        track->SetName(std::move(name));
        TTrack& ref = *track;
        _tracks.push_back(std::move(track));
        return ref;
    }
    TimelineTrack& AddTrack(std::unique_ptr<TimelineTrack> track);

    // End of the latest clip over all tracks.
    double Duration() const;

private:
    std::string _name;
    std::vector<std::unique_ptr<TimelineTrack>> _tracks;
};

}  // namespace tako
