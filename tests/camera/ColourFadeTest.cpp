// Timed colour fades: the flashes of ColorTransform and ColorUtil, one-way fades, stopping and restoring, and
// ColorAnimator. Frames of 1/8 s with fades of 1 s: a pass writes t = 0, 1/8, ..., 7/8 on eight frames and
// ends on the ninth, before writing t = 1.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FreshCameraModule.h"
#include "camera/CameraTypes.h"
#include "camera/ColorAnimator.h"
#include "camera/ColorTransform.h"
#include "camera/ColorUtil.h"
#include "camera/LABColor.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "world/OneMaterialMan.h"

namespace tako::test {
namespace {

// Plays timed colour fades on a small scene with a fixed frame time and compares the slots with
// colours worked out for that moment. The fixture builds one object with a ColorTransform and two
// child materials; the fades write into the materials' colour lists, and the tests read them back
// between frames. Expected colours come from Faded and Back, which use the same LABColor functions
// as the conversion tests, so what is checked here is timing, slot order, alpha and end states. A
// flash takes its first step inside the starting call, so n frames later a 1 s pass stands at t =
// n / 8.
constexpr double kFrame = 0.125;
// Holds for fades of 1 s only: 1 / 0.125 = 8, while a fade of 0.5 s takes 4 frames. As 0.125 is a
// power of two, the summed frame times are exact and a pass ends on a whole frame.
constexpr int kFramesPerPass = 8;

// Two slots with their own alpha, so a fade that drops the alpha or mixes up slots shows.
const Color kBody{0.2f, 0.6f, 0.3f, 0.8f};
const Color kEyes{0.9f, 0.9f, 0.7f, 1.0f};
// ToColor gives alpha 1, so a fade that forgets to restore the slot's alpha fails here at 0.5 and
// on the body at 0.8; the eyes, at 1, would not show it.
const Color kCoat{0.4f, 0.3f, 0.8f, 0.5f};
// SetUp makes red the transform's own target; blue is handed to single calls, so a mix-up between
// the two shows.
const Color kRed = Color::Red();
const Color kBlue = Color::Blue();

// What slot `from` shows at t of its fade to `to`: the L*a*b* blend, with from's alpha.
Color Faded(Color from, Color to, float t) {
    // Even at t = 0 this differs slightly from `from`, because the round trip through L*a*b*
    // lightens mid tones. Expectations for the start of a fade therefore go through here and don't
    // compare with the slot's colour itself.
    Color c = LABColor::ToColor(LABColor::Lerp(LABColor::FromColor(from), LABColor::FromColor(to), t));
    c.a = from.a;
    return c;
}

// What slot `slot` shows at t of the pass back from its flash's target.
Color Back(Color slot, Color target, float t) {
    // Faded keeps the alpha of its first argument, which on the way back is the target. The slot's
    // alpha has to be copied in first, or the body would be expected at the target's alpha and not
    // at 0.8.
    target.a = slot.a;
    return Faded(target, slot, t);
}

::testing::AssertionResult Near(Color actual, Color expected) {
    // Leaves room for float rounding only; neighbouring frames of a fade lie much further apart.
    const float e = 1e-5f;
    if (std::abs(actual.r - expected.r) <= e && std::abs(actual.g - expected.g) <= e &&
        std::abs(actual.b - expected.b) <= e && std::abs(actual.a - expected.a) <= e) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << ", expected " << expected;
}

class ColourFade : public ::testing::Test {
protected:
    void SetUp() override {
        StartFreshCameraModule();
        _friend = &SceneObject::Create("Friend");
        _body = &Slots("Body", {kBody, kEyes});
        _coat = &Slots("Coat", {kCoat});
        _transform = &_friend->AddComponent<ColorTransform>();
        // The order given here numbers the slots for the original colours: 0 and 1 are the body's
        // two, 2 is the coat's.
        _transform->SetFlashMaterials({_body, _coat});
        _transform->SetTargetColor(kRed);
        // OPAQUE blending yields the second colour unchanged, so the fades head for pure red and
        // Faded needs no blend step of its own.
        _transform->SetBlendMode(ColorBlend::OPAQUE);
        // One frame first: it starts the transform and gives the frame time the fades step by.
        Frames(1);
    }
    void TearDown() override { Engine::Instance().Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Instance().Frame(kFrame);
        }
    }

    // The new object becomes a child of _friend, which must exist by then. The number of colours
    // passed is the number of slots the material has.
    OneMaterialMan& Slots(const char* name, std::vector<Color> colors) {
        OneMaterialMan& material = SceneObject::Create(name, _friend).AddComponent<OneMaterialMan>();
        material.colors = std::move(colors);
        return material;
    }

    // Every slot against where its flash toward `target` stands at t.
    void ExpectAllAt(Color target, float t) const {
        // Fits only passes that go toward the target and began at the authored colours; a pass on
        // its way back is compared through Back.
        EXPECT_TRUE(Near(_body->colors[0], Faded(kBody, target, t))) << "body at t = " << t;
        EXPECT_TRUE(Near(_body->colors[1], Faded(kEyes, target, t))) << "eyes at t = " << t;
        EXPECT_TRUE(Near(_coat->colors[0], Faded(kCoat, target, t))) << "coat at t = " << t;
    }

    SceneObject* _friend = nullptr;
    OneMaterialMan* _body = nullptr;
    // Not owned here. Two tests destroy the coat's object, after which this pointer must not be
    // used.
    OneMaterialMan* _coat = nullptr;
    ColorTransform* _transform = nullptr;
};

TEST_F(ColourFade, StartTurnsOnThePushOfEveryMaterial) {
    // No flash has been asked for: the single frame in SetUp, which starts the transform, must be
    // enough.
    EXPECT_TRUE(_body->DoUpdate);
    EXPECT_TRUE(_coat->DoUpdate);
}

TEST_F(ColourFade, EndlessFlashGoesToTheTargetAndBackEachDurationKeepingAlpha) {
    _transform->Flash();
    EXPECT_TRUE(_transform->IsFlashing());
    ExpectAllAt(kRed, 0.0f);  // the first step runs inside the call
    Frames(3);
    ExpectAllAt(kRed, 0.375f);
    Frames(4);
    ExpectAllAt(kRed, 0.875f);
    // The eighth frame completes the 1 s, and the same frame already writes the first step of the
    // next pass, so no frame is lost between passes.
    Frames(1);
    // The pass back starts where the first one was heading: at the target itself.
    EXPECT_TRUE(Near(_body->colors[0], Back(kBody, kRed, 0.0f)));
    EXPECT_TRUE(Near(_coat->colors[0], Back(kCoat, kRed, 0.0f)));
    Frames(2);
    EXPECT_TRUE(Near(_body->colors[0], Back(kBody, kRed, 0.25f)));
    // Ten passes from the start it is on its way to the target again.
    Frames(kFramesPerPass * 9 - 2);
    // 3 + 4 + 1 + 2 + 70 = 80 frames are ten whole passes. The expected colour holds one round
    // trip through L*a*b*, so the passes must keep to fixed end colours; starting each from the
    // slot's last value would drift.
    ExpectAllAt(kRed, 0.0f);
    EXPECT_TRUE(_transform->IsFlashing());
}

TEST_F(ColourFade, FlashWithItsOwnDurationStepsByThatDuration) {
    _transform->Flash(0.5f);
    Frames(2);
    // Two frames are 0.25 s, half of 0.5 s. With a 1 s duration the slots would stand at 0.25.
    ExpectAllAt(kRed, 0.5f);
}

struct CountedCase {
    int passes;
    float duration;
    // Frames after the call until IsFlashing turns false, which is the passes times eight for
    // fades of 1 s.
    int framesToEnd;
    // Where the slots rest: just short of the target after an odd count, of the source after an even one.
    bool restsNearTarget;
};

TEST_F(ColourFade, CountedFlashPlaysItsPassesThenStopsJustShortOfItsEndColour) {
    const std::vector<CountedCase> cases = {
        {1, 1.0f, kFramesPerPass, true},
        {2, 1.0f, 2 * kFramesPerPass, false},
        {3, 1.0f, 3 * kFramesPerPass, true},
        {0, 1.0f, kFramesPerPass, true},  // no count still makes the one pass
        {2, 0.0f, 2, false},              // a fade of no length takes a frame per pass
    };
    for (const CountedCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.passes << " passes of " << c.duration << " s");
        // Every case needs a clean start: a running flash would make the next call be ignored, and
        // a new one fades from whatever the slots hold, so the colours are put back before Flash.
        _transform->StopFlash();
        _body->colors = {kBody, kEyes};
        _coat->colors = {kCoat};
        _transform->Flash(kBlue, c.duration, c.passes);
        // Stopping one frame early pins the end to the exact frame: with three passes it still
        // flashes after 23 frames and is done after 24.
        Frames(c.framesToEnd - 1);
        EXPECT_TRUE(_transform->IsFlashing());
        Frames(1);
        EXPECT_FALSE(_transform->IsFlashing());
        // A pass of 1 s last writes t = 7/8; one of no length writes only t = 0. The two passes of
        // 0 s therefore rest on Back at 0, which is blue itself with the body's alpha.
        const float lastT = c.duration > 0.0f ? 0.875f : 0.0f;
        const Color rest = c.restsNearTarget ? Faded(kBody, kBlue, lastT) : Back(kBody, kBlue, lastT);
        EXPECT_TRUE(Near(_body->colors[0], rest));
        Frames(3);
        EXPECT_TRUE(Near(_body->colors[0], rest)) << "a finished flash writes nothing more";
    }
}

TEST_F(ColourFade, FlashAskedForWhileOneRunsIsIgnoredAndOneThatEndedLetsTheNextStart) {
    _transform->Flash();
    Frames(2);
    // Differs from the running flash in colour and count, and the next call in duration, so taking
    // over any of them would spoil the halfway red expected below.
    _transform->Flash(kBlue, 3);
    _transform->Flash(0.25f);
    Frames(2);
    ExpectAllAt(kRed, 0.5f);

    // No original colours are set, so the slots stay halfway to red and the blue flash sets out
    // from there.
    _transform->StopFlash();
    _transform->Flash(kBlue, 1);
    Frames(kFramesPerPass);
    ASSERT_FALSE(_transform->IsFlashing());
    // Read from the slot because the blue pass began at a colour partway through another fade.
    const Color rested = _body->colors[0];
    _transform->Flash();
    Frames(1);
    EXPECT_TRUE(_transform->IsFlashing());
    // Red, not blue: the colour passed to the earlier call must not replace the transform's own
    // target.
    EXPECT_TRUE(Near(_body->colors[0], Faded(rested, kRed, 0.125f)));
}

TEST_F(ColourFade, FlashStoppedWithItsObjectLetsTheNextOneStart) {
    _transform->Flash();
    Frames(2);
    // Switching the object off ends the flash and switching it on again doesn't resume it.
    // IsFlashing has to notice this, or every later Flash would be refused.
    _friend->SetActive(false);
    _friend->SetActive(true);
    EXPECT_FALSE(_transform->IsFlashing());
    const Color now = _body->colors[0];
    _transform->Flash(kBlue, 1);
    Frames(1);
    EXPECT_TRUE(Near(_body->colors[0], Faded(now, kBlue, 0.125f)));
}

struct StopCase {
    const char* name;
    // May be shorter or longer than the three slots; extra colours have no effect.
    std::vector<Color> original;
    // The slots after StopFlash: body, eyes, coat; an empty entry keeps the colour the flash left.
    std::vector<bool> refilled;
};

TEST_F(ColourFade, StopFlashRefillsTheSlotsInOrderAsFarAsTheOriginalColoursGo) {
    const Color o0{0.1f, 0.1f, 0.1f, 1.0f};
    const Color o1{0.2f, 0.2f, 0.2f, 0.9f};
    const Color o2{0.3f, 0.3f, 0.3f, 0.8f};
    const std::vector<StopCase> cases = {
        {"no original colours", {}, {false, false, false}},
        {"fewer than the slots", {o0, o1}, {true, true, false}},
        {"one for each slot", {o0, o1, o2}, {true, true, true}},
        {"more than the slots", {o0, o1, o2, kBlue}, {true, true, true}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        _body->colors = {kBody, kEyes};
        _coat->colors = {kCoat};
        _transform->SetOriginalColor(c.original);
        _transform->Flash();
        Frames(3);
        // Copied before the stop, because StopFlash may overwrite the slots and the ones it leaves
        // alone are compared with these values.
        const std::vector<Color> flashed = {_body->colors[0], _body->colors[1], _coat->colors[0]};
        _transform->StopFlash();
        EXPECT_FALSE(_transform->IsFlashing());
        const std::vector<Color> after = {_body->colors[0], _body->colors[1], _coat->colors[0]};
        for (std::size_t i = 0; i < after.size(); ++i) {
            // The original colour is read only where the case marks the slot as refilled, so the
            // short lists are not indexed past their end.
            EXPECT_TRUE(Near(after[i], c.refilled[i] ? c.original[i] : flashed[i])) << "slot " << i;
        }
        Frames(2);
        EXPECT_TRUE(Near(_body->colors[0], after[0])) << "nothing runs after the stop";
    }
}

TEST_F(ColourFade, LerpToTargetGoesOneWayAndStops) {
    _transform->LerpToTargetColor();
    // IsFlashing answers for flashes only; a one-way fade is followed through its routine handle.
    EXPECT_FALSE(_transform->IsFlashing());
    EXPECT_TRUE(_transform->ColorLerpRoutine().IsRunning());
    Frames(kFramesPerPass);
    EXPECT_FALSE(_transform->ColorLerpRoutine().IsRunning());
    ExpectAllAt(kRed, 0.875f);
    Frames(4);
    ExpectAllAt(kRed, 0.875f);
}

TEST_F(ColourFade, LerpBackPutsTheOriginalColoursBackAtOnceAndEndsTheFlash) {
    const Color o0{0.1f, 0.1f, 0.1f, 1.0f};
    _transform->SetOriginalColor({o0, o0, o0});
    _transform->Flash();
    Frames(3);
    _transform->LerpBackToOriginalColor(2.0f);
    // No frame has run since the call: despite the 2 s passed in, the colours are back at once.
    EXPECT_TRUE(Near(_body->colors[0], o0));
    EXPECT_TRUE(Near(_coat->colors[0], o0));
    EXPECT_FALSE(_transform->IsFlashing());
    _transform->Flash(kBlue, 2);
    Frames(1);
    // The new flash sets out from the restored colour, which shows that the old one has let go of
    // the slots.
    EXPECT_TRUE(Near(_coat->colors[0], Faded(o0, kBlue, 0.125f)));
}

TEST_F(ColourFade, OneWayFadeEndsOnTheGivenOriginalColourWhenTheListHasThatSlot) {
    const Color original{0.7f, 0.1f, 0.1f, 0.3f};
    // The list holds one colour, so it covers slot 0 but not slot 1 of the second routine.
    _body->StartRoutine(ColorUtil::LerpColorToTarget(LABColor::FromColor(kBody), LABColor::FromColor(kBlue), _body, 0,
                                                     1.0f, {original}));
    _body->StartRoutine(ColorUtil::LerpColorToTarget(LABColor::FromColor(kEyes), LABColor::FromColor(kBlue), _body, 1,
                                                     1.0f, {original}));
    Frames(kFramesPerPass - 1);
    EXPECT_TRUE(Near(_body->colors[0], Faded(kBody, kBlue, 0.875f)));
    Frames(1);
    // The end writes the given colour whole, with its alpha of 0.3 in place of the body's 0.8.
    EXPECT_TRUE(Near(_body->colors[0], original));
    EXPECT_TRUE(Near(_body->colors[1], Faded(kEyes, kBlue, 0.875f))) << "the list has no second colour";
}

TEST_F(ColourFade, StandaloneFlashRunsOnItsMaterialUntilTheMaterialGoes) {
    const RoutineHandle flash =
        ColorUtil::StartFlash(LABColor::FromColor(kCoat), LABColor::FromColor(kRed), *_coat, 0, 1.0f);
    Frames(kFramesPerPass * 5 + 2);
    // Five passes are an odd number, so the flash is on its way back, two frames or a quarter into
    // the sixth.
    EXPECT_TRUE(Near(_coat->colors[0], Back(kCoat, kRed, 0.25f)));
    EXPECT_TRUE(flash.IsRunning());
    _transform->StopFlash();
    EXPECT_TRUE(flash.IsRunning()) << "it is the material's, not the transform's";
    Destroy(_coat->Owner());
    EXPECT_FALSE(flash.IsRunning());
}

TEST_F(ColourFade, FlashWithAMissingMaterialOrSlotEndsQuietly) {
    // The transform still lists the coat when the flash starts. The body's slots must go on
    // flashing, here past the first pass.
    Destroy(_coat->Owner());
    _transform->Flash();
    Frames(kFramesPerPass + 1);
    EXPECT_TRUE(_transform->IsFlashing());
    // The body has two slots, so slot 5 does not exist. The routine's first step runs inside
    // StartRoutine and ends it there, without a frame.
    const RoutineHandle outOfRange = _body->StartRoutine(ColorUtil::Flash(LABColor{}, LABColor{}, _body, 5, 1.0f));
    EXPECT_FALSE(outOfRange.IsRunning());
}

TEST_F(ColourFade, FlashReachesTheRendererThroughPropertyBlocksWithoutTouchingTheMaterial) {
    SceneObject& shell = SceneObject::Create("Shell", _friend);
    shell.AddComponent<MeshFilter>().SetPrimitive("Cube");
    MeshRenderer& renderer = shell.AddComponent<MeshRenderer>();
    auto shared = std::make_unique<Material>("Tako/Lit");
    shared->SetColor(kBody);
    renderer.SetSharedMaterials({shared.get()});
    OneMaterialMan& slots = shell.AddComponent<OneMaterialMan>();
    slots.colors = {kBody};
    _transform->SetFlashMaterials({&slots});
    // Called by hand because the engine started the transform in SetUp, with the earlier
    // materials; Start is what turns on the push for the new one.
    _transform->Start();
    _transform->Flash();
    Frames(4);
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block, 0);
    // Each frame's update pushes what the flash wrote the frame before.
    EXPECT_TRUE(Near(block.GetColor("_Color"), Faded(kBody, kRed, 0.375f)));
    // Compared by address: the renderer must still use the very material it was given, so others
    // sharing it keep their colour.
    EXPECT_EQ(renderer.MaterialAt(0), shared.get()) << "no copy of the material";
    EXPECT_EQ(shared->GetColor(), kBody);
    // The renderer holds a plain pointer to `shared`, which is freed when this body returns,
    // before TearDown runs. The scene has to go first.
    Engine::Instance().Reset();
}

TEST_F(ColourFade, ColorAnimatorHoldsEverySlotAtItsOverride) {
    ColorAnimator& animator = _body->Owner().AddComponent<ColorAnimator>();
    // Switched off so that the check below shows the animator turning it on again.
    _body->DoUpdate = false;
    animator.ColorOverride = kBlue;
    Frames(1);
    EXPECT_TRUE(_body->DoUpdate);
    EXPECT_EQ(_body->colors[0], kBlue);
    EXPECT_EQ(_body->colors[1], kBlue);
    // A colour written from elsewhere lasts only until the next frame, when the animator covers
    // every slot again.
    _body->colors[1] = kRed;
    animator.ColorOverride = kCoat;
    Frames(1);
    EXPECT_EQ(_body->colors[0], kCoat);
    EXPECT_EQ(_body->colors[1], kCoat);
}

}  // namespace
}  // namespace tako::test
