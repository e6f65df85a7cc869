// Animator controllers, clips and timelines from arbitrary text: the first byte picks the reader, the rest is
// the file. A bad file must end in AnimationFormatError; a good one is then played for a few steps.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorStateMachine.h"
#include "platform/anim/TimelinePlayback.h"
#include "platform/anim/TimelineRegistry.h"

namespace {

using namespace tako;

// Registers an int, a float, a vector and a list of strings, so timeline text can reach the
// reading of each of these field types.
struct FuzzBehaviour : ClipBehaviourOf<FuzzBehaviour> {
    int Count = 0;
    float Scale = 1.0f;
    Vec3 Offset{};
    std::vector<std::string> Names;
    static void Fields(FieldList<FuzzBehaviour>& f) {
        f.Add("Count", &FuzzBehaviour::Count);
        f.Add("Scale", &FuzzBehaviour::Scale);
        f.Add("Offset", &FuzzBehaviour::Offset);
        f.Add("Names", &FuzzBehaviour::Names);
    }
};
struct FuzzAsset : ClipAssetOf<FuzzBehaviour> {
    int Label = 0;
    static void Fields(FieldList<FuzzAsset>& f) { f.Add("Label", &FuzzAsset::Label); }
};
// Runs inside Evaluate and writes to the behaviours it is given, so the fuzzed weights and clips
// affect state as well as being read.
struct FuzzMixer : MixerBehaviour {
    void ProcessFrame(const TrackBinding&, std::span<const MixerInput> inputs) override {
        for (const MixerInput& in : inputs) {
            auto& b = in.As<FuzzBehaviour>();
            if (in.Weight > 0.0f) ++b.Count;
        }
        // Moves the playback time from within its own evaluation: once the first input has weight,
        // time jumps to the start of the last input's clip.
        if (!inputs.empty() && inputs[0].Weight > 0.0f) Playback().SetTime(inputs.back().Clip->Start);
    }
};
struct FuzzTrack : TrackOf<FuzzAsset, FuzzMixer> {};

// Gives each parameter a value from its position, so transitions have something to test: at index
// 3 a Bool is true, an Int is 3 and a Float is 1.5.
void Play(const std::shared_ptr<AnimatorController>& controller) {
    AnimatorStateMachine machine(controller);
    machine.SetWarningSink([](const std::string&) {});
    std::vector<const AnimationEvent*> events;
    int i = 0;
    for (const AnimatorParameterDef& p : machine.Parameters()) {
        switch (p.Kind) {
            case AnimatorParameterKind::Bool: machine.SetBool(p.Name, (i & 1) != 0); break;
            case AnimatorParameterKind::Int: machine.SetInt(p.Name, i); break;
            case AnimatorParameterKind::Float: machine.SetFloat(p.Name, 0.5f * static_cast<float>(i)); break;
            case AnimatorParameterKind::Trigger: machine.SetTrigger(p.Name); break;
        }
        ++i;
    }
    for (int step = 0; step < 8; ++step) {
        events.clear();
        // Step 3 advances 10 seconds at once and the others 0.1, so both small steps and one large
        // jump are covered.
        machine.Step(step == 3 ? 10.0f : 0.1f, events);
    }
    // Requests every state by name with no step between, then steps once after the last request.
    for (const auto& state : controller->States()) machine.Play(state.Name);
    machine.Step(0.1f, events);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The fuzzer calls this function many times in one process; the static makes the registration
    // happen once.
    static const bool registered = [] {
        TimelineRegistry::RegisterTrack<FuzzTrack>("FuzzTrack");
        TimelineRegistry::RegisterClipAsset<FuzzAsset>("FuzzAsset");
        return true;
    }();
    (void)registered;
    // An empty input has no byte to pick the reader with, and the upper limit keeps single runs
    // short.
    if (size < 1 || size > 64 * 1024) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        switch (data[0] % 3) {
            case 0:
                Play(AnimatorController::Parse(text, "fuzz/controller"));
                break;
            case 1: {
                const auto clip = AnimationClip::Parse(text, "fuzz/clip");
                std::vector<const AnimationEvent*> events;
                clip->CollectEvents(0.0, 5.0, true, true, events);
                for (const ClipCurve& c : clip->Curves()) (void)c.Values.Evaluate(0.3f);
                break;
            }
            default: {
                TimelinePlayback playback;
                playback.SetAsset(TimelineAsset::Parse(text, "fuzz/timeline"));
                // The picking byte also sets the end mode through bit 2: 5 gives a timeline that
                // loops (5 % 3 = 2, 5 & 4 = 4), while 8 gives one that holds.
                playback.SetEndMode(data[0] & 4 ? TimelineEndMode::Loop : TimelineEndMode::Hold);
                playback.Play();
                for (int step = 0; step < 8; ++step) playback.Evaluate(0.25);
                break;
            }
        }
    } catch (const AnimationFormatError&) {
    }
    // Also reached after a format error, the one exception caught here; any other leaves the
    // function and counts as a crash.
    return 0;
}
