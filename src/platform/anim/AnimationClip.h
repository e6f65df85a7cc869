#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/anim/Curve.h"

namespace tako {

// Malformed animation content (controller, clip or timeline file). The message names the file and the entry.
class AnimationFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a clip curve drives on its target object.
enum class ClipTarget {
    LocalPosition,      // one axis of the local position
    LocalRotation,      // one Euler angle (degrees) of the local rotation
    LocalScale,         // one axis of the local scale
    Active,             // the object's own active flag: values above 0.5 mean active
    ComponentProperty,  // a float property of a component, set through IAnimatable
};

struct ClipCurve {
    std::string Path;       // "A/B" below the animated object; empty for the object itself
    ClipTarget Target = ClipTarget::LocalPosition;
    int Axis = 0;           // 0, 1, 2 = x, y, z for the transform targets
    std::string Component;  // ComponentProperty: the component's type name; empty = the first that takes it
    std::string Property;   // ComponentProperty: the property name ("color.a", "fillAmount")
    Curve Values;
};

// No argument, or one int, float or string.
using AnimationEventArgument = std::variant<std::monostate, int, float, std::string>;

struct AnimationEvent {
    float Time = 0.0f;
    std::string Method;
    AnimationEventArgument Argument;
};

// A named clip: curves on the animated object's hierarchy and events at points of its timeline.
class AnimationClip {
public:
    AnimationClip(std::string name, float length);

    // Reads a clip from its JSON text (format in content/anim/README.md). `source` names the file in errors.
    // Throws AnimationFormatError.
    static std::shared_ptr<AnimationClip> Parse(std::string_view json, std::string_view source);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    const std::vector<ClipCurve>& Curves() const { return _curves; }
    // Sorted by time; events with equal times keep their authored order.
    const std::vector<AnimationEvent>& Events() const { return _events; }

    void AddCurve(ClipCurve curve);
    void AddEvent(AnimationEvent event);

    // Appends the events whose time lies in the playing interval from `from` to `to`, both measured from the
    // start of the state (so a looping clip's times keep growing past its length), in time order. The
    // interval is (from, to], or [from, to] with `includeFrom`. A looping clip repeats its events once per
    // pass; a clip without length does not loop. At most `kMaxLoopsPerStep` passes are walked per call.
    void CollectEvents(double from, double to, bool includeFrom, bool loop,
                       std::vector<const AnimationEvent*>& out) const;

    // Local clip time for a state time: wrapped into [0, length) when looping, else clamped to [0, length].
    double ClipTime(double stateTime, bool loop) const;

    static constexpr int kMaxLoopsPerStep = 1000;

private:
    std::string _name;
    float _length = 0.0f;
    std::vector<ClipCurve> _curves;
    std::vector<AnimationEvent> _events;
};

}  // namespace tako
