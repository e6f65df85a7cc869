// The shipped character and marker animators: which state each game event leads to, and the character's
// generated mesh they animate.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationAssets.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorStateMachine.h"
#include "platform/io/Log.h"
#include "platform/render/MeshFile.h"

namespace tako {
namespace {

using Step = std::function<void(AnimatorStateMachine&)>;

// The description appears only in failure messages. With no steps, the case checks the state
// reached by the first update alone.
struct EventCase {
    const char* what;
    std::vector<Step> steps;  // each followed by one 1/60 s update
    const char* expected;
};

// The closure copies the pointer, not the text, so the name has to outlive the step. The string
// literals used below do.
Step Bool(const char* name, bool value) {
    return [=](AnimatorStateMachine& m) { m.SetBool(name, value); };
}
// Sets the trigger only; the update that ExpectCases runs after each step lets the machine react.
// The same rule about the name's lifetime applies.
Step Trigger(const char* name) {
    return [=](AnimatorStateMachine& m) { m.SetTrigger(name); };
}
// Lets time pass without touching a parameter.
Step Wait(float seconds) {
    // Steps while the summed time is below the limit, so it rounds up to whole updates.
    // Wait(0.02f) runs two, at t = 0 and about 0.0167, and ExpectCases adds a third.
    return [=](AnimatorStateMachine& m) {
        std::vector<const AnimationEvent*> events;
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) m.Step(1.0f / 60.0f, events);
    };
}

// Plays each case on a fresh machine, so no parameter or state carries over, while the loaded
// controller is shared. A controller that fails to load ends this helper at once, before it is
// used; a failing case does not stop the later ones.
void ExpectCases(const char* controllerPath, const std::vector<EventCase>& cases) {
    const auto controller = AnimationAssets::LoadController(controllerPath);
    ASSERT_NE(controller, nullptr) << controllerPath;
    for (const EventCase& c : cases) {
        AnimatorStateMachine machine(controller);
        std::vector<std::string> warnings;
        // Warnings are collected so that a case fails on them even when it ends in the expected
        // state.
        machine.SetWarningSink([&](const std::string& w) { warnings.push_back(w); });
        std::vector<const AnimationEvent*> events;
        // This update comes before any event, so the steps act on a machine that is already
        // running.
        machine.Step(1.0f / 60.0f, events);
        for (const Step& step : c.steps) {
            step(machine);
            machine.Step(1.0f / 60.0f, events);
        }
        EXPECT_TRUE(machine.IsInState(c.expected)) << c.what << ": in state " << machine.CurrentStateIndex();
        EXPECT_TRUE(warnings.empty()) << c.what << ": " << (warnings.empty() ? "" : warnings.front());
    }
}

TEST(TakoLook, EachCharacterEventPlaysItsClip) {
    // The waits separate passing states from lasting ones. ShakeHead is back in Idle after a
    // second and Land after 0.6 s, while retract and Celebrate still hold after two seconds. A
    // refused tap has to win over walking although isWalking stays true, and retract has to ignore
    // isMeshMoving being switched on.
    ExpectCases("anim/level/Tako",
                {
                    {"standing", {}, "Idle"},
                    {"walking", {Bool("isWalking", true)}, "Walk"},
                    {"arriving", {Bool("isWalking", true), Bool("isWalking", false)}, "Idle"},
                    {"a refused tap", {Trigger("shakeHead")}, "ShakeHead"},
                    {"a refused tap while walking", {Bool("isWalking", true), Trigger("shakeHead")}, "ShakeHead"},
                    {"after the head shake", {Trigger("shakeHead"), Wait(1.0f)}, "Idle"},
                    {"rising from the pipe", {Bool("isMeshMoving", true)}, "Rise"},
                    {"out of the pipe", {Bool("isMeshMoving", true), Bool("isMeshMoving", false)}, "Land"},
                    {"settled after the rise", {Bool("isMeshMoving", true), Bool("isMeshMoving", false), Wait(0.6f)}, "Idle"},
                    {"the view turning", {Bool("isSwiping", true)}, "Float"},
                    {"the view at rest again", {Bool("isSwiping", true), Bool("isSwiping", false)}, "Idle"},
                    {"sinking into an exit", {Trigger("exitLevel")}, "retract"},
                    {"sinking: the mesh move does not restart the rise",
                     {Trigger("exitLevel"), Bool("isMeshMoving", true), Wait(2.0f)},
                     "retract"},
                    {"leaving by the end button", {Trigger("exitButtonLevel")}, "Celebrate"},
                    {"leaving by the end button holds", {Trigger("exitButtonLevel"), Wait(2.0f)}, "Celebrate"},
                });
}

TEST(TakoLook, EachMarkerStateShows) {
    // Two bools give the resting look: both on is Shown, visible but not active is Dim, both off
    // is Hidden. The case without steps shows that both start on. The triggers play a pulse on
    // top, after which the marker goes to the look its bools ask for, so one made invisible during
    // the pulse ends in Hidden.
    ExpectCases("anim/level/NodeMarker",
                {
                    {"reachable", {}, "Shown"},
                    {"out of reach", {Bool("isNodeActive", false), Bool("isNodeVisible", false)}, "Hidden"},
                    {"reachable again",
                     {Bool("isNodeActive", false), Bool("isNodeVisible", false), Bool("isNodeVisible", true),
                      Bool("isNodeActive", true)},
                     "Shown"},
                    {"shown but not active", {Bool("isNodeActive", false)}, "Dim"},
                    {"tapped", {Trigger("isSelected")}, "Selected"},
                    {"tapped and refused in one frame",
                     {[](AnimatorStateMachine& m) {
                         // Both triggers are set within one step, so no update runs between them.
                         // The refusal has to win even though the selection was set first; the
                         // next case covers the same pair with an update between.
                         m.SetTrigger("isSelected");
                         m.SetTrigger("isSelectFailed");
                     },
                      Wait(0.02f)},
                     "SelectFailed"},
                    {"the refusal plays out", {Trigger("isSelected"), Trigger("isSelectFailed"), Wait(0.3f)}, "SelectFailed"},
                    {"after the pulse", {Trigger("isSelected"), Wait(0.6f)}, "Shown"},
                    {"after the refusal", {Trigger("isSelectFailed"), Wait(0.7f)}, "Shown"},
                    {"hidden once the pulse ends", {Trigger("isSelected"), Bool("isNodeVisible", false), Wait(0.6f)}, "Hidden"},
                });
}

// The markers' hidden state shrinks them to nothing, so no edge-on sliver of a hidden marker is drawn.
TEST(TakoLook, AHiddenMarkerEndsAtZeroSize) {
    const auto controller = AnimationAssets::LoadController("anim/level/NodeMarker");
    ASSERT_NE(controller, nullptr);
    AnimatorStateMachine machine(controller);
    std::vector<const AnimationEvent*> events;
    // Both bools are cleared before the first update, unlike in the table above, where the machine
    // has already run once.
    machine.SetBool("isNodeVisible", false);
    machine.SetBool("isNodeActive", false);
    // Thirty updates make half a second, enough to have settled in Hidden before its clip is read.
    for (int i = 0; i < 30; ++i) machine.Step(1.0f / 60.0f, events);
    ASSERT_TRUE(machine.IsInState("Hidden"));
    const AnimationClip* clip = machine.CurrentClip();
    ASSERT_NE(clip, nullptr);
    // Without this flag the test would pass on a clip that has no matching scale curve, since the
    // loop would then check nothing.
    bool sawScale = false;
    for (const ClipCurve& curve : clip->Curves()) {
        // Axis 1 is left out, so the clip may do what it likes with the y scale; x and z have to
        // reach zero.
        if (curve.Path.empty() && curve.Target == ClipTarget::LocalScale && curve.Axis != 1) {
            sawScale = true;
            // Evaluating at the clip's length reads the final value, so the marker may still be
            // shrinking before that.
            EXPECT_FLOAT_EQ(curve.Values.Evaluate(clip->Length()), 0.0f) << "axis " << curve.Axis;
        }
    }
    EXPECT_TRUE(sawScale);
}

TEST(TakoLook, TheCharacterMeshHasItsFaceAndShapes) {
    const std::unique_ptr<Mesh> mesh = MeshFile::Load("models/Tako.mesh.json");
    ASSERT_NE(mesh, nullptr);
    // The order matters as well as the count: the checks below take submesh 1 to be the eye
    // whites.
    EXPECT_EQ(mesh->SubMeshCount(), 3) << "body, eye whites, pupils and mouth";
    for (int s = 0; s < 3; ++s) EXPECT_FALSE(mesh->Triangles(s).empty()) << "submesh " << s;
    for (const char* shape : {"Blink", "LookLeft", "LookRight", "LookDown"}) {
        EXPECT_GE(mesh->BlendShapeIndex(shape), 0) << shape;
    }
    // Feet on the node, the face toward +z (the body's forward), about as tall as the old ball.
    const Bounds& b = mesh->GetBounds();
    // The lowest point may be at most 0.05 off the origin's height, so a mesh placed at a node's
    // position neither sinks in nor hovers.
    EXPECT_NEAR(b.Min().y, 0.0f, 0.05f);
    EXPECT_GT(b.Max().y, 3.0f);
    EXPECT_LT(b.Max().y, 3.6f);
    float eyeZ = 0.0f;
    // The triangle list holds vertex indices, so a vertex shared by several triangles counts once
    // for each. Dividing by the list's size keeps this a true average over corners.
    for (int i : mesh->Triangles(1)) eyeZ += mesh->Vertices()[static_cast<std::size_t>(i)].z;
    EXPECT_GT(eyeZ / static_cast<float>(mesh->Triangles(1).size()), 1.0f) << "the eyes look forward";
    // Blinking closes the eyes: the whites lose almost all their height.
    std::vector<float> weights(static_cast<std::size_t>(mesh->BlendShapeCount()), 0.0f);
    // Only Blink gets a weight and the other shapes stay at zero, so any change in height comes
    // from it alone.
    weights[static_cast<std::size_t>(mesh->BlendShapeIndex("Blink"))] = 100.0f;
    const std::vector<Vec3> closed = mesh->BlendedVertices(weights);
    // Measures the vertical extent of the eye whites in whichever vertex list it is given. The
    // mesh's own indices are used for both lists, so the blended vertices have to keep the
    // original order.
    auto eyeHeight = [&](const std::vector<Vec3>& v) {
        float lo = 1e9f, hi = -1e9f;
        for (int i : mesh->Triangles(1)) {
            lo = std::min(lo, v[static_cast<std::size_t>(i)].y);
            hi = std::max(hi, v[static_cast<std::size_t>(i)].y);
        }
        return hi - lo;
    };
    // The limit is relative, so it holds at any eye size: whites 0.8 high when open have to be
    // below 0.2 when closed.
    EXPECT_LT(eyeHeight(closed), 0.25f * eyeHeight(mesh->Vertices()));
}

}  // namespace
}  // namespace tako
