/*
 * Holds a clip's curves and events and answers two questions of playback: where in the clip a
 * state time falls, and which events a time step crosses. AddEvent keeps the events sorted, and
 * CollectEvents relies on that to hand them out in time order without sorting. The pointers it
 * appends refer into the clip's own list, so they last only while the clip lives and gets no
 * further events.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimJson.h"

namespace tako {

AnimationClip::AnimationClip(std::string name, float length)
    : _name(std::move(name)), _length(std::max(0.0f, length)) {}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view json, std::string_view source) {
    const animjson::Json doc = animjson::ParseDocument(json, source);
    return animjson::ReadClip(doc, animjson::Context{std::string(source), ""});
}

void AnimationClip::AddCurve(ClipCurve curve) { _curves.push_back(std::move(curve)); }

void AnimationClip::AddEvent(AnimationEvent event) {
    // upper_bound finds the first later event, so an event added at a time already present goes
    // behind its equals.
    auto at = std::upper_bound(_events.begin(), _events.end(), event.Time,
                               [](float t, const AnimationEvent& e) { return t < e.Time; });
    _events.insert(at, std::move(event));
}

double AnimationClip::ClipTime(double stateTime, bool loop) const {
    const double length = _length;
    if (length <= 0.0 || stateTime <= 0.0) return 0.0;
    if (!loop) return std::min(stateTime, length);
    // With length 2, state time 5 wraps to 5 - 2 * 2 = 1; a result that rounding lifts to length
    // becomes 0.
    const double wrapped = stateTime - std::floor(stateTime / length) * length;
    return wrapped >= length ? 0.0 : wrapped;
}

void AnimationClip::CollectEvents(double from, double to, bool includeFrom, bool loop,
                                  std::vector<const AnimationEvent*>& out) const {
    if (_events.empty() || to < from) return;
    const double length = _length;
    auto inInterval = [&](double t) { return (t > from || (includeFrom && t >= from)) && t <= to; };

    if (!loop || length <= 0.0) {
        for (const AnimationEvent& e : _events) {
            if (inInterval(e.Time)) out.push_back(&e);
        }
        return;
    }
    // Pass k covers state times [k * length, (k + 1) * length]; an event at the clip's end and one at its
    // start both fire when a wrap is crossed, the end one first.
    double firstPass = std::floor(from / length);
    const double lastPass = std::floor(to / length);
    if (lastPass - firstPass >= kMaxLoopsPerStep) firstPass = lastPass - (kMaxLoopsPerStep - 1);
    // Starts one pass early for events at the clip's end: with length 2 and the interval [4, 5],
    // floor gives pass 2, but an event at 2 falls on 4 in pass 1.
    for (double pass = std::max(0.0, firstPass - 1.0); pass <= lastPass; pass += 1.0) {
        const double base = pass * length;
        for (const AnimationEvent& e : _events) {
            if (inInterval(base + e.Time)) out.push_back(&e);
        }
    }
}

}  // namespace tako
