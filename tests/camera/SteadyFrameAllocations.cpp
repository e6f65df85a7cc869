// The colour effects and the decorative motion allocate nothing per frame once running: endless and counted
// flashes going from pass to pass, a colour animator, particles drawn to their target, a button growing and
// shrinking, a model turned by the mouse, spinning, shuffling and quarter turns, the backdrop following the
// camera. The global operator new of this binary counts while the frames run. The materials have no renderer,
// so the count is of these components alone.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "FreshCameraModule.h"
#include "camera/ButtonEnlargeOnClick.h"
#include "camera/CameraTypes.h"
#include "camera/ColorAnimator.h"
#include "camera/ColorTransform.h"
#include "camera/ColorUtil.h"
#include "camera/ParticleMover.h"
#include "camera/Rotate.h"
#include "camera/RotateOnTheSpot.h"
#include "camera/RotateShuffle.h"
#include "camera/RotateWhole.h"
#include "camera/ScaleQuadToOrthographicSize.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputSystem.h"
#include "platform/io/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/services/System.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "world/OneMaterialMan.h"

namespace {

// Replaces the program-wide allocation functions with ones that count requests while a flag is up,
// then uses them to check that a scene full of running effects makes no request in 600 frames. The
// two globals below link the operators to the test. The test builds the scene, starts the flashes,
// steps 120 uncounted frames, clears the counter, raises the flag, steps on and lowers it again.
// That order matters: lists still grow during the first frames, and the checks at the end may
// allocate themselves.
bool gCounting = false;
std::size_t gAllocations = 0;

// Backs the unaligned forms of operator new. The count goes up before the memory is asked for, so
// a request that fails is counted too.
void* Allocate(std::size_t size) {
    if (gCounting) ++gAllocations;
    // malloc(0) may return null, which would be taken for exhausted memory here, while operator
    // new must give a real pointer even for size 0. One byte is asked for instead.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Backs the forms for over-aligned types, which the compiler picks by itself. Without them such
// allocations would bypass the counter.
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (gCounting) ++gAllocations;
    const auto alignment = static_cast<std::size_t>(align);
    // aligned_alloc expects a size that is a multiple of the alignment, so the size is rounded up:
    // 40 bytes at alignment 32 give (40 + 31) / 32 * 32 = 64. Size 0 stays 0 and is replaced by
    // one whole alignment unit below.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded == 0 ? alignment : rounded)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Replacements must stand at global scope, outside any namespace, to take effect for the whole
// program.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// The non-throwing forms too (std::stable_sort's buffer takes one), so that every form frees what it allocated.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // The function is noexcept, so a bad_alloc leaving it would end the program; callers of this
    // form expect null on failure.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
// Forwards to the single-object form, so an array request is still counted once.
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    // Same translation from exception to null as in the unaligned form.
    try {
        return AllocateAligned(size, align);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
// Memory from malloc and from aligned_alloc both goes back through free, so every form of delete
// can ignore its size, alignment and tag. Releases are not counted.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
// The language calls the nothrow deletes when a constructor throws after a nothrow new, so they
// have to match the allocation as well.
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

namespace tako {
namespace {

// At this step the 120 warm-up frames are 2 s of game time and the 600 counted ones 10 s.
constexpr double kFrame = 1.0 / 60.0;

class ColourAndMotionFrames : public ::testing::Test {
protected:
    void SetUp() override {
        test::StartFreshCameraModule();
        System::SetPlatform(PlatformKind::Desktop);
        Engine::Instance().AddSystem(InputSystem::Instance());
        Engine::Instance().AddSystem(RenderSystem::Instance());
    }
    // Takes the systems out in the reverse order of SetUp, before the engine is reset, and then
    // clears the input, so that the mouse button the test leaves pressed does not reach another
    // test.
    void TearDown() override {
        Engine::Instance().RemoveSystem(RenderSystem::Instance());
        Engine::Instance().RemoveSystem(InputSystem::Instance());
        Engine::Instance().Reset();
        Input::Reset();
        System::SetPlatform(std::nullopt);
    }

    // Makes a child object of the parent carrying one material with the given number of colour
    // slots, all of the same colour. The flashes below are given such materials.
    static OneMaterialMan& Slots(const char* name, SceneObject& parent, int count) {
        OneMaterialMan& material = SceneObject::Create(name, &parent).AddComponent<OneMaterialMan>();
        material.colors.assign(static_cast<std::size_t>(count), Color{0.3f, 0.6f, 0.4f, 1.0f});
        return material;
    }
};

TEST_F(ColourAndMotionFrames, RunningEffectsAllocateNothingPerFrame) {
    // A friend flashing for ever and a lizard flashing many times, passes of a third of a second.
    SceneObject& friendObject = SceneObject::Create("Friend");
    ColorTransform& friendFlash = friendObject.AddComponent<ColorTransform>();
    friendFlash.SetFlashMaterials({&Slots("Body", friendObject, 3), &Slots("Eyes", friendObject, 1)});
    // 0.3 s is 18 frames, so the counted stretch spans about 33 of these durations and takes in
    // many changes from one pass to the next.
    friendFlash.SetDuration(0.3f);
    SceneObject& lizard = SceneObject::Create("Lizard");
    ColorTransform& lizardFlash = lizard.AddComponent<ColorTransform>();
    lizardFlash.SetFlashMaterials({&Slots("Marker", lizard, 2)});
    OneMaterialMan& exitHole = Slots("Hole", lizard, 2);
    SceneObject& sign = SceneObject::Create("Sign");
    OneMaterialMan& signSlots = Slots("Face", sign, 2);
    ColorAnimator& animator = sign.AddComponent<ColorAnimator>();
    animator.OMM = &signSlots;

    // A link effect drawing its particles to a point.
    SceneObject& link = SceneObject::Create("Link");
    ParticleSystem& particles = link.AddComponent<ParticleSystem>();
    // 60 particles a second living 0.8 s make about 48 alive at once, below the cap of 64. That
    // level is reached after 48 frames, well within the warm-up.
    particles.Main().maxParticles = 64;
    particles.Main().startLifetime = MinMaxFloat{0.8f};
    particles.Emission().rateOverTime = MinMaxFloat{60.0f};
    ParticleMover& mover = link.AddComponent<ParticleMover>();
    // 0.2 s is 12 frames, so the delay is over long before counting starts.
    mover.ActivationDelay = 0.2f;
    mover.IsPointInDirectionOfTravel = true;
    mover.Initialise({0.0f, 10.0f, 30.0f});

    // A pressed button.
    SceneObject& canvas = SceneObject::CreateWithTransform<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& button = SceneObject::CreateWithTransform<RectTransform>("Play", &canvas);
    button.AddComponent<Image>();
    ButtonEnlargeOnClick& enlarger = button.AddComponent<ButtonEnlargeOnClick>();

    // Decorations and the backdrop.
    SceneObject& model = SceneObject::Create("Model");
    model.AddComponent<Rotate>();
    model.AddComponent<RotateOnTheSpot>();
    RotateWhole& whole = model.AddComponent<RotateWhole>();
    RotateShuffle& shuffle = SceneObject::Create("Table").AddComponent<RotateShuffle>();
    for (int i = 0; i < 4; ++i) {
        shuffle.insideGroup.emplace_back(&SceneObject::Create("In", &model).GetTransform());
        shuffle.outsideGroup.emplace_back(&SceneObject::Create("Out", &model).GetTransform());
    }
    Camera& camera = SceneObject::Create("Main").AddComponent<Camera>();
    ScaleQuadToOrthographicSize& backdrop = SceneObject::Create("Backdrop").AddComponent<ScaleQuadToOrthographicSize>();
    backdrop.cam = &camera;
    backdrop.quad = &SceneObject::Create("Quad").GetTransform();

    Engine& engine = Engine::Instance();
    engine.Frame(kFrame);
    friendFlash.Flash();
    // 100000 passes cannot run out here: the whole test plays 721 frames, about 12 s, which is
    // some 48 passes of 0.25 s. The check at the end that the lizard still flashes depends on
    // this.
    lizardFlash.Flash(Color::Red(), 0.25f, 100000);
    ColorUtil::StartFlash(LABColor::FromColor(Color::White()), LABColor::FromColor(Color::Red()), exitHole, 1, 0.5f);
    // The button stays down for the rest of the test, so each mouse move in a step is a drag.
    InputInjector::MouseButton(PointerButton::Left, true);

    // One frame of everything moving; `frame` varies the input and the switches.
    auto step = [&](int frame) {
        // The pointer moves one unit a frame and jumps back from 399 to 0 at frame 400, inside the
        // counted stretch.
        InputInjector::MouseMove({static_cast<float>(frame % 400), 100.0f});
        // Pressed at frames 0, 20, 40 and released at 10, 30, 50, which gives ten frames each way
        // and 30 presses while counting.
        if (frame % 20 == 0) enlarger.OnPointerDown({});
        if (frame % 20 == 10) enlarger.OnPointerUp({});
        // Both switches are up for one frame and put down again in the next: this one every 30
        // frames, the other every 45, and both together every 90.
        shuffle.Clockwise = frame % 30 == 0;
        whole.AntiClockwise = frame % 45 == 0;
        animator.ColorOverride = frame % 2 == 0 ? Color::Blue() : Color::Green();
        // The size runs from 30 to 36 and drops back to 30, so it differs from the frame before
        // and the backdrop has to follow each time.
        camera.SetOrthographicSize(30.0f + static_cast<float>(frame % 7));
        engine.Frame(kFrame);
    };
    // Warm-up: the particle list and the routine queues reach their working size.
    for (int f = 0; f < 120; ++f) step(f);

    constexpr int kFrames = 600;
    gAllocations = 0;
    gCounting = true;
    // The frame numbers go on from 120, so the patterns in the step continue without a jump.
    for (int f = 120; f < 120 + kFrames; ++f) step(f);
    // Lowered before the checks, since building a test message can allocate.
    gCounting = false;
    EXPECT_EQ(gAllocations, 0u) << "over " << kFrames << " frames";
    // Everything was in motion the whole time.
    EXPECT_TRUE(friendFlash.IsFlashing());
    EXPECT_TRUE(lizardFlash.IsFlashing());
    // Shows that a count of zero does not come from an effect that had stopped.
    EXPECT_GT(particles.ParticleCount(), 10);
    EXPECT_TRUE(mover.HasTarget());
}

}  // namespace
}  // namespace tako
