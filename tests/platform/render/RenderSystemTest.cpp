/*
 * Builds small scenes, runs whole frames and checks what reaches the render backend. Most tests
 * create objects through the fixture's helpers, call Frame() and then read the null backend's
 * record of that frame: its cameras, their draws and its blits. Two tests put a call-logging
 * backend in its place, because there the order of calls is the point. What a test reads belongs
 * to the last frame, so a change to the scene shows only after another Frame(). Overlays and
 * backends are handed over by address and are taken out again before the local objects end.
 */
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/io/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/PassImage.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

namespace tako::test {
namespace {

// The renderers get plain pointers to the materials and the sprite, so the fixture owns these and
// keeps them alive for the whole test body, through each Frame() that reads them.
class RenderSystemTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The order of these lines counts: the draw-list test expects the draws of opaqueA before
        // those of opaqueB because opaqueA is made first.
        opaqueA = std::make_unique<Material>("Standard", "OpaqueA");
        opaqueB = std::make_unique<Material>("Standard", "OpaqueB");
        glass = std::make_unique<Material>("Custom/Transparent", "Glass");
        picture = std::make_unique<Sprite>("Picture", nullptr, PixelRect{0, 0, 100, 100});
    }

    // Adds a mesh filter as well as a renderer, since a renderer without a filter draws nothing
    // (see NoFilter below). The caller gets the renderer and reaches the object through Owner().
    MeshRenderer& Box(const char* name, Vec3 position, Material* material, const char* primitive = "Cube") {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(position);
        o.AddComponent<MeshFilter>().SetPrimitive(primitive);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterials({material});
        return r;
    }

    // Sets no position, so pictures differ only in sorting order and, where that is equal, in the
    // order they were created.
    SpriteRenderer& Picture(const char* name, int order) {
        SceneObject& o = SceneObject::Create(name);
        SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
        r.SetSprite(picture.get());
        r.SetSortingOrder(order);
        return r;
    }

    // Keeps the draw order and gives one name for each draw, not for each object: an object with
    // two material slots would be listed twice.
    static std::vector<std::string> DrawnObjects(const RecordedCamera& camera) {
        std::vector<std::string> out;
        for (const RecordedDraw& d : camera.draws) out.push_back(d.object);
        return out;
    }

    // For tests with exactly one camera that draws. The reference points into the recorded frame,
    // so ask again after each Frame() instead of keeping it.
    const RecordedCamera& OnlyCamera() {
        const RecordedFrame* frame = Null().LastFrame();
        EXPECT_NE(frame, nullptr);
        EXPECT_EQ(frame->cameras.size(), 1u);
        return frame->cameras.at(0);
    }

    std::unique_ptr<Material> opaqueA, opaqueB, glass;
    std::unique_ptr<Sprite> picture;
};

TEST_F(RenderSystemTest, DrawListOrdersOpaqueThenTransparentBackToFrontThenSprites) {
    // The camera stands at z = -10, so a greater z is farther away: GlassNear at z 1 is 11 units
    // off, GlassFar at z 8 is 18.
    MakeCamera("Main", {0, 0, -10});
    // Created out of the expected order on purpose.
    Picture("SpriteLate", 5);
    Box("GlassNear", {0, 0, 1}, glass.get());
    Box("OpaqueB1", {0, 0, 3}, opaqueB.get());
    Picture("SpriteEarly", -1);
    Box("GlassFar", {0, 0, 8}, glass.get());
    // Made before OpaqueA2 and drawn after it, because the mesh decides within one material. It
    // also lies farther away than OpaqueB1 (z 9 against 3) and is still drawn earlier: for opaque
    // draws the material counts before the distance.
    Box("OpaqueA1", {0, 0, 9}, opaqueA.get(), "Sphere");
    Box("OpaqueA2", {0, 0, 2}, opaqueA.get());
    Picture("SpriteLateToo", 5);
    Frame();
    const std::vector<std::string> expected = {
        // opaque: by material (A before B: A made first), then mesh (Cube before Sphere: built first here)
        "OpaqueA2", "OpaqueA1", "OpaqueB1",
        // transparent: farther first
        "GlassFar", "GlassNear",
        // sprites: sorting order, then id
        "SpriteEarly", "SpriteLate", "SpriteLateToo"};
    // Mesh ids decide the opaque tie: make sure the cube exists before the sphere.
    ASSERT_LT(Mesh::Primitive("Cube")->Id(), Mesh::Primitive("Sphere")->Id());
    EXPECT_EQ(DrawnObjects(OnlyCamera()), expected);
    EXPECT_EQ(OnlyCamera().camera, "Main");
    EXPECT_EQ(OnlyCamera().target, "screen");
    EXPECT_EQ(OnlyCamera().draws[0].mesh, "Cube");
    // Index 5 is SpriteEarly, the first sprite: three opaque and two transparent draws come before
    // it.
    EXPECT_EQ(OnlyCamera().draws[5].sprite, "Picture");
}

TEST_F(RenderSystemTest, CullingMaskActiveAndEnabledDecideWhatIsDrawn) {
    LayerMask::ResetToDefaults();
    Camera& cam = MakeCamera();
    MeshRenderer& plain = Box("Plain", {}, opaqueA.get());
    MeshRenderer& onUi = Box("OnUi", {}, opaqueA.get());
    // Still drawn in the first frame; the second frame's mask leaves this layer out.
    onUi.Owner().SetLayer(5);
    MeshRenderer& disabled = Box("Disabled", {}, opaqueA.get());
    disabled.SetEnabled(false);
    MeshRenderer& hidden = Box("Hidden", {}, opaqueA.get());
    hidden.Owner().SetActive(false);
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& child = SceneObject::Create("Child", &parent);
    child.AddComponent<MeshFilter>().SetPrimitive("Cube");
    // Gets no material on purpose: it is drawn all the same, recorded with an empty material name,
    // and under its full path "Parent/Child".
    child.AddComponent<MeshRenderer>();
    SceneObject& noFilter = SceneObject::Create("NoFilter");
    // A renderer with no mesh filter has no mesh to draw, so this object is missing from both
    // lists.
    noFilter.AddComponent<MeshRenderer>();

    Frame();
    // Without a material it sorts first among the opaque draws.
    EXPECT_EQ(DrawnObjects(OnlyCamera()), (std::vector<std::string>{"Parent/Child", "Plain", "OnUi"}));
    EXPECT_EQ(OnlyCamera().draws[0].material, "");

    // Clears bit 5 and leaves the other layers visible, which drops OnUi. The next lines drop
    // Child through its inactive parent, bring Disabled back and destroy Plain. Hidden stays
    // inactive, so Disabled alone is left.
    cam.SetCullingMask(~(1 << 5));
    parent.SetActive(false);
    disabled.SetEnabled(true);
    Destroy(plain.Owner());
    Frame();
    EXPECT_EQ(DrawnObjects(OnlyCamera()), (std::vector<std::string>{"Disabled"}));

    // The frame is still recorded when no camera is enabled; only its camera list is empty.
    cam.SetEnabled(false);
    Frame();
    EXPECT_TRUE(Null().LastFrame()->cameras.empty());
}

// Leaving blanks an entry and rejoining fills it again; walks see the members in id order without the gaps.
TEST_F(RenderSystemTest, RendererRegistryKeepsIdOrderThroughLeavesAndReturns) {
    MeshRenderer& a = Box("A", {}, opaqueA.get());
    MeshRenderer& b = Box("B", {}, opaqueA.get());
    MeshRenderer& c = Box("C", {}, opaqueA.get());
    MeshRenderer& d = Box("D", {}, opaqueA.get());
    // Walks the registry anew at each call, so the string shows the members and their order at
    // that moment.
    const auto live = [] {
        std::string names;
        for (const Ref<Renderer>& r : RenderRegistry::Renderers().Live()) names += r.Get()->Owner().Name();
        return names;
    };
    EXPECT_EQ(live(), "ABCD");
    // B leaves and comes back while A and C stay out. The result has to be "BD"; a registry that
    // put returning members at the end would give "DB".
    b.SetEnabled(false);
    a.SetEnabled(false);
    b.SetEnabled(true);
    c.Owner().SetActive(false);
    EXPECT_EQ(live(), "BD");
    // C and A return in the wrong order and D goes for good. Appending would give "BCA" here,
    // while the id order gives "ABC".
    c.Owner().SetActive(true);
    a.SetEnabled(true);
    Destroy(d.Owner());
    EXPECT_EQ(live(), "ABC");
}

TEST_F(RenderSystemTest, RecordedSlotColoursAreAfterPropertyBlocks) {
    MakeCamera();
    opaqueA->SetColor(Color::Red());
    opaqueB->SetColor(Color::Blue());
    MeshRenderer& r = Box("Marker", {}, opaqueA.get());
    // Two materials on a mesh with one submesh make two draws, one for each slot, both of submesh
    // 0.
    r.SetSharedMaterials({opaqueA.get(), opaqueB.get()});
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color{0, 1, 0, 0.5f});
    block.SetFloat("_Transparency", 0.5f);
    // The block belongs to slot 1 only, so slot 0 keeps the material's red. In slot 1 the block's
    // colour replaces the blue instead of being multiplied with it; a product would have no green
    // left.
    r.SetPropertyBlock(block, 1);
    Frame();
    const RecordedCamera& cam = OnlyCamera();
    ASSERT_EQ(cam.draws.size(), 2u);
    EXPECT_EQ(cam.draws[0].slot, 0);
    EXPECT_EQ(cam.draws[0].color, Color::Red());
    EXPECT_EQ(cam.draws[1].slot, 1);
    EXPECT_EQ(cam.draws[1].color, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(cam.draws[1].properties.FindFloat("_Transparency"), 0.5f);
    EXPECT_EQ(cam.draws[1].subMesh, 0) << "the cube has one submesh: extra slots draw it again";

    // Sprites multiply their colour in.
    SpriteRenderer& s = Picture("Tinted", 0);
    s.SetColor({1, 1, 1, 0.25f});
    Frame();
    // Sprites come after the opaque draws, so the last draw is the tinted picture, whose quarter
    // alpha has to arrive in the record.
    EXPECT_EQ(OnlyCamera().draws.back().color, (Color{1, 1, 1, 0.25f}));
}

TEST_F(RenderSystemTest, ParticlesAndMasksAreRecorded) {
    MakeCamera();
    SceneObject& o = SceneObject::Create("Sparks");
    // The object is inactive while its components are added, so that playOnAwake can be turned off
    // before the system wakes. Otherwise it could start by itself and the count of 4 below would
    // not be certain.
    o.SetActive(false);
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    o.AddComponent<ParticleSystemRenderer>();
    ps.Main().playOnAwake = false;
    o.SetActive(true);
    Frame();
    EXPECT_TRUE(OnlyCamera().draws.empty()) << "no particles, nothing to draw";
    // The four particles are emitted by hand after the empty frame, so the difference between the
    // two records comes from them, the mask and the masked picture.
    ps.Emit(4);
    SpriteMask& mask = SceneObject::Create("Mask").AddComponent<SpriteMask>();
    mask.SetSprite(picture.get());
    Picture("Masked", 0).SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    Frame();
    const RecordedCamera& cam = OnlyCamera();
    // One draw each for the particles, the mask and the sprite. The particles are a single draw
    // that carries their count, not four draws.
    ASSERT_EQ(cam.draws.size(), 3u);
    EXPECT_EQ(cam.draws[0].kind, DrawKind::Particles);
    EXPECT_EQ(cam.draws[0].particleCount, 4);
    EXPECT_EQ(cam.draws[1].kind, DrawKind::SpriteMask) << "a mask goes before the sprites of its order";
    EXPECT_EQ(cam.draws[2].object, "Masked");
}

TEST_F(RenderSystemTest, CamerasDrawInDepthOrderIntoTheirTargets) {
    // Made first but given the greater depth, so creation order alone would put the cameras the
    // wrong way round.
    Camera& late = MakeCamera("Late");
    late.SetDepth(1);
    Camera& early = MakeCamera("Early");
    early.SetDepth(-1);
    auto texture = std::make_unique<RenderTexture>(320, 180, 24, RenderTextureFormat::Depth, "InsideDepth");
    // A camera with a target texture is recorded as "texture:" and the texture's name, one without
    // as "screen".
    early.SetTargetTexture(texture.get());
    Frame();
    const RecordedFrame* frame = Null().LastFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->cameras.size(), 2u);
    EXPECT_EQ(frame->cameras[0].camera, "Early");
    EXPECT_EQ(frame->cameras[0].target, "texture:InsideDepth");
    EXPECT_EQ(frame->cameras[1].camera, "Late");
    EXPECT_EQ(frame->cameras[1].target, "screen");
    // The frame keeps the size of the screen, although its first camera draws into a texture of
    // 320 by 180.
    EXPECT_EQ(frame->screenWidth, 1280);
    EXPECT_EQ(frame->frame, Time::FrameCount());
}

TEST_F(RenderSystemTest, BlitsAreRecordedWithTheMaterialValuesOfTheirTime) {
    Material effect("Hidden/CRT", "CRT");
    RenderTexture a(64, 64, 0, RenderTextureFormat::ARGB32, "A");
    RenderTexture b(64, 64, 0, RenderTextureFormat::ARGB32, "B");

    // A component that blits during the render phase, after the cameras (through an overlay).
    struct BlitOverlay : IRenderOverlay {
        Material* material;
        RenderTexture* from;
        RenderTexture* to;
        // Changes the same material value before and after the first blit. The record has to hold
        // 1080, the value when Blit was called; one that read the material at the end of the frame
        // would find 0.
        void DrawOverlay(IRenderBackend&, const FrameInfo&) override {
            material->SetFloat("_ScanPoint", 1080.0f);
            Graphics::Blit(*from, to, material);
            material->SetFloat("_ScanPoint", 0.0f);
            // A null destination stands for the screen, and a blit without a material is recorded
            // with an empty material name.
            Graphics::Blit(*to, nullptr);
        }
    } overlay;
    overlay.material = &effect;
    overlay.from = &a;
    overlay.to = &b;
    RenderSystem::Instance().AddOverlay(overlay);
    Frame();
    // The overlay is a local object registered by reference, so it has to be taken out before the
    // test returns.
    RenderSystem::Instance().RemoveOverlay(overlay);
    const RecordedFrame* frame = Null().LastFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->blits.size(), 2u);
    EXPECT_EQ(frame->blits[0].source, "texture:A");
    EXPECT_EQ(frame->blits[0].destination, "texture:B");
    EXPECT_EQ(frame->blits[0].material, "CRT");
    EXPECT_EQ(frame->blits[0].properties.FindFloat("_ScanPoint"), 1080.0f);
    EXPECT_EQ(frame->blits[1].destination, "screen");
    EXPECT_EQ(frame->blits[1].material, "");
}

TEST_F(RenderSystemTest, HeadlessGathersNothingUnlessAScreenshotIsAsked) {
    MakeCamera();
    Box("Thing", {}, opaqueA.get());
    // With recording off, the frame with its camera and box leaves no record at all, and
    // LastFrame() stays null.
    Null().SetRecording(false);
    Frame();
    EXPECT_EQ(Null().LastFrame(), nullptr);

    // The null backend has no pixels: the request fails clearly and is reported once.
    std::vector<ScreenshotResult> results;
    // The request only waits here. The next Frame() answers it through the callback, which writes
    // to the local results, so that frame has to run within this test.
    RenderSystem::Instance().RequestScreenshot("/tmp/tako-shot.png",
                                               [&](const ScreenshotResult& r) { results.push_back(r); });
    EXPECT_TRUE(RenderSystem::Instance().ScreenshotPending());
    // Starts before the frame that answers the request, because the warning is logged during that
    // frame.
    LogCapture capture;
    Frame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_EQ(results[0].path, "/tmp/tako-shot.png");
    EXPECT_NE(results[0].message.find("no pixels"), std::string::npos);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Screenshot \"/tmp/tako-shot.png\" not taken: " + std::string(NullRenderBackend::NoPixelsMessage)));
    EXPECT_FALSE(RenderSystem::Instance().ScreenshotPending());
    // The request was used up by the frame before, failed or not: another frame must not call the
    // callback a second time.
    Frame();
    EXPECT_EQ(results.size(), 1u);
}

// A backend that records the calls it gets, to check the order of a frame.
class CallLogBackend final : public IRenderBackend {
public:
    std::vector<std::string> calls;
    // This and DrawsPixels() answer yes, unlike a backend without pixels, so that the tests see
    // the whole sequence of calls with the screenshot in it.
    bool WantsFrames() const override { return true; }
    bool DrawsPixels() const override { return true; }
    void BeginFrame(const FrameInfo&) override { calls.push_back("begin"); }
    void DrawCamera(const CameraView& view, const PassImage& target) override {
        // Logs the number of items and the target, so a view with one box drawn to the screen
        // reads "camera 1 screen".
        calls.push_back("camera " + std::to_string(view.items.size()) + " " + target.Label());
    }
    void Blit(const PassImage& s, const PassImage& d, const Material*) override {
        calls.push_back("blit " + s.Label() + " " + d.Label());
    }
    ScreenshotResult SaveScreenshot(const std::string& path) override {
        calls.push_back("screenshot " + path);
        // Reports success with an empty message and writes no file.
        return {true, path, {}};
    }
    void EndFrame() override { calls.push_back("end"); }
};

TEST_F(RenderSystemTest, BackendGetsTheFrameInOrder) {
    CallLogBackend backend;
    // The backend is a local object held by pointer, so it is unset again before the test returns.
    RenderSystem::Instance().SetBackend(&backend);
    MakeCamera();
    Box("Thing", {}, opaqueA.get());
    struct Ui : IRenderOverlay {
        std::vector<std::string>* calls;
        void DrawOverlay(IRenderBackend&, const FrameInfo&) override { calls->push_back("overlay"); }
    } ui;
    // The overlay writes into the backend's own list, which puts its call in order with the
    // backend's calls.
    ui.calls = &backend.calls;
    RenderSystem::Instance().AddOverlay(ui);
    RenderSystem::Instance().RequestScreenshot("shot.png");
    Frame();
    RenderSystem::Instance().RemoveOverlay(ui);
    RenderSystem::Instance().SetBackend(nullptr);
    // The overlay comes after the camera and before the screenshot, so what it draws can be part
    // of the picture, and the screenshot is taken before the frame ends.
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"begin", "camera 1 screen", "overlay", "screenshot shot.png", "end"}));
}

}  // namespace
}  // namespace tako::test

namespace tako::test {
namespace {

// With passes the camera draws into a temporary; a pass that writes its destination makes it the current image,
// the last pass writes the camera's image, and only what it did not write is copied back. A camera that does not
// clear its colour starts from a copy of its image. Without passes the camera draws straight into its image.
TEST_F(RenderSystemTest, PassChainRunsThroughTemporariesAndEndsOnTheCameraImage) {
    CallLogBackend backend;
    RenderSystem::Instance().SetBackend(&backend);
    Camera& cam = MakeCamera();
    // The scene has no renderers, so the log shows "camera 0". The view is used for all the runs
    // below, which call DrawWithPasses() directly and therefore log no "begin" or "end".
    CameraView view = RenderSystem::Instance().BuildView(cam);
    const PassImage screen = PassImage::ForScreen(1280, 720);
    RenderTexture side(8, 8, 0, RenderTextureFormat::ARGB32, "Side");
    Material crt("Hidden/CRT", "CRT");
    std::vector<std::string> seen;
    // Notes which images it was given and writes nothing, so its source has to stay the current
    // image.
    const RenderSystem::ImagePass nothing = [&](PassImage& s, PassImage& d) { seen.push_back(s.Label() + ">" + d.Label()); };
    const RenderSystem::ImagePass writes = [&](PassImage& s, PassImage& d) {
        seen.push_back(s.Label() + ">" + d.Label());
        Graphics::Blit(s, d, &crt);
    };
    // The first pass reads temporary:0 and writes temporary:1, which becomes current. The second
    // gets 1 and 0 but writes nothing, so 1 stays current. The third, being last, gets 1 and the
    // screen.
    const std::vector<RenderSystem::ImagePass> passes = {
        writes,
        nothing,
        [&](PassImage& s, PassImage& d) {
            seen.push_back(s.Label() + ">" + d.Label());
            Graphics::Blit(s, PassImage::ForTexture(side));  // not its destination
            Graphics::Blit(s, d);
        },
    };
    RenderSystem::Instance().DrawWithPasses(view, screen, passes);
    RenderSystem::Instance().DrawWithPasses(view, screen, {});
    // The only pass is also the last, so it is offered the screen. As it leaves that unwritten,
    // the system itself adds "blit temporary:0 screen".
    RenderSystem::Instance().DrawWithPasses(view, screen, {nothing});
    // The first pass moved the current image to temporary:1, so the closing copy has to come from
    // there and not from temporary:0.
    RenderSystem::Instance().DrawWithPasses(view, screen, {writes, nothing});
    // Clearing only the depth keeps the colour, so the screen is first copied into temporary:0 and
    // the camera draws over that copy.
    view.clearFlags = CameraClearFlags::Depth;
    RenderSystem::Instance().DrawWithPasses(view, screen, {writes});
    RenderSystem::Instance().SetBackend(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"temporary:0>temporary:1", "temporary:1>temporary:0", "temporary:1>screen",
                                              "temporary:0>screen",
                                              "temporary:0>temporary:1", "temporary:1>screen",
                                              "temporary:0>screen"}));
    EXPECT_EQ(backend.calls, (std::vector<std::string>{
                                 "camera 0 temporary:0", "blit temporary:0 temporary:1", "blit temporary:1 texture:Side",
                                 "blit temporary:1 screen",
                                 "camera 0 screen",
                                 "camera 0 temporary:0", "blit temporary:0 screen",
                                 "camera 0 temporary:0", "blit temporary:0 temporary:1", "blit temporary:1 screen",
                                 "blit screen temporary:0", "camera 0 temporary:0", "blit temporary:0 screen"}));
}

// Only components with a post pass of their own are passes: a camera whose object carries other components
// (its controllers) draws straight into its image.
class PassController : public Component {
    TAKO_COMPONENT(PassController, Component)
};
class PassTint : public Component {
    TAKO_COMPONENT(PassTint, Component)
public:
    // A plain copy is enough: the blit it records shows that the pass ran.
    void RenderImage(PassImage& s, PassImage& d) override { Graphics::Blit(s, d); }
};

TEST_F(RenderSystemTest, OnlyComponentsWithAPostPassJoinTheChain) {
    Camera& cam = MakeCamera();
    cam.Owner().AddComponent<PassController>();
    PassTint& tint = cam.Owner().AddComponent<PassTint>();
    // The first frame covers two cases at once: a component without a post pass and a pass that is
    // disabled. Neither may send the camera through a temporary.
    tint.SetEnabled(false);
    Frame();
    ASSERT_NE(Null().LastFrame(), nullptr);
    EXPECT_EQ(Null().LastFrame()->cameras[0].target, "screen");
    EXPECT_TRUE(Null().LastFrame()->blits.empty());

    tint.SetEnabled(true);
    Frame();
    EXPECT_EQ(Null().LastFrame()->cameras[0].target, "temporary:0");
    // The single blit is the pass's own. Since it wrote the screen, no closing copy follows.
    ASSERT_EQ(Null().LastFrame()->blits.size(), 1u);
    EXPECT_EQ(Null().LastFrame()->blits[0].destination, "screen");
}

}  // namespace
}  // namespace tako::test
