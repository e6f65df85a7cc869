// The world's rendering helpers: per-slot colours through property blocks, mesh merging, render queues and
// the flat shadow under an object.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Texture.h"
#include "world/DrawCallOptimizer.h"
#include "world/Obscurable.h"
#include "world/OneMaterialMan.h"
#include "world/QuadShadow.h"
#include "world/WorldTypes.h"

namespace tako::test {
namespace {

// Gives each test an empty engine with the types registered, and owns the materials its renderers
// point to. Tests drive components by running frames of fixed length, so durations can be counted
// in frames.
class RenderHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        // Engine, execution order and layers are reset before the types are registered, so each
        // test starts from the same state whatever ran before it.
        Engine::Instance().Reset();
        ExecutionOrder::Clear();
        LayerMask::ResetToDefaults();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterWorldTypes();
    }
    void TearDown() override { Engine::Instance().Reset(); }

    // Components that act per frame do nothing until this is called. With the default step, five
    // frames make 0.1 s.
    static void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) {
            Engine::Instance().Frame(dt);
        }
    }

    // An object with a renderer of `slots` material slots.
    MeshRenderer& MakeRenderer(const char* name, int slots) {
        SceneObject& object = SceneObject::Create(name);
        object.AddComponent<MeshFilter>().SetPrimitive("Quad");
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        std::vector<Material*> materials;
        for (int i = 0; i < slots; ++i) {
            // Each slot gets a material of its own. The renderer takes raw pointers, and these
            // stay valid when the vector grows because the materials themselves are on the heap.
            materials.push_back(_materials.emplace_back(std::make_unique<Material>("Toon")).get());
        }
        renderer.SetSharedMaterials(materials);
        return renderer;
    }

    // Reads the block of one slot and not the material, so it shows what was written over the
    // material for that slot alone.
    static Color SlotColor(const Renderer& renderer, int slot) {
        MaterialPropertyBlock block;
        renderer.GetPropertyBlock(block, slot);
        return block.GetColor("_Color");
    }

    // Destroyed with the fixture, which is after TearDown has reset the engine, so the materials
    // outlive the renderers' use of them.
    std::vector<std::unique_ptr<Material>> _materials;
};

const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};

// --- OneMaterialMan ---

TEST_F(RenderHelpersTest, AuthoredColoursReachTheirSlotsWhenCreatedAndUnauthoredGiveOneBlackEntry) {
    MeshRenderer& renderer = MakeRenderer("Marker", 2);
    // Authored values are in place before Created(): build on an inactive object, then activate it.
    renderer.Owner().SetActive(false);
    OneMaterialMan& man = renderer.Owner().AddComponent<OneMaterialMan>();
    man.colors = {kRed, kGreen};
    man.Transparency = 0.25f;
    man.DissolveDirection = {1, 2, 3};
    renderer.Owner().SetActive(true);

    // No frame has run yet: activation alone must have written the blocks.
    EXPECT_EQ(SlotColor(renderer, 0), kRed);
    EXPECT_EQ(SlotColor(renderer, 1), kGreen);
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block, 1);
    EXPECT_FLOAT_EQ(block.GetFloat("_Transparency"), 0.25f);
    // The rim and dissolve amounts were not set by the test, so these are the component's
    // defaults, and they are written along with the authored values. The three-part direction is
    // stored with a fourth component of 0.
    EXPECT_FLOAT_EQ(block.GetFloat("_RimEdgePower"), 0.0f);
    EXPECT_FLOAT_EQ(block.GetFloat("_RimThresholdPower"), 0.85f);
    EXPECT_FLOAT_EQ(block.GetFloat("_DissolveAmount"), -3.0f);
    EXPECT_EQ(block.GetVector("_DissolveDirection"), (Vec4{1, 2, 3, 0}));
    // Textures are written only when set.
    EXPECT_FALSE(block.HasProperty("_Ramp"));
    EXPECT_FALSE(block.HasProperty("_MainTex"));

    MeshRenderer& plain = MakeRenderer("Plain", 1);
    // Here the object is active when the component is added, so creation runs with no authored
    // colours. The list then holds one opaque black entry, but no block is written, which leaves
    // the material's own colour showing.
    OneMaterialMan& unauthored = plain.Owner().AddComponent<OneMaterialMan>();
    ASSERT_EQ(unauthored.colors.size(), 1u);
    EXPECT_EQ(unauthored.colors[0], (Color{0, 0, 0, 1}));
    EXPECT_FALSE(plain.HasPropertyBlock(0));
}

TEST_F(RenderHelpersTest, ColoursWrittenDuringPlayShowOnlyWhileDoUpdateIsSet) {
    MeshRenderer& renderer = MakeRenderer("Marker", 1);
    OneMaterialMan& man = renderer.Owner().AddComponent<OneMaterialMan>();
    Frames(1);
    man.colors[0] = kBlue;
    // Two frames pass with the flag off, so the missing block is not just a matter of a late
    // update.
    Frames(2);
    EXPECT_FALSE(renderer.HasPropertyBlock(0)) << "a marker without DoUpdate must not show new colours";

    man.DoUpdate = true;
    Frames(1);
    EXPECT_EQ(SlotColor(renderer, 0), kBlue);
    // Changing only the alpha is enough, and the flag is not set again: it stays on after the
    // first update.
    man.colors[0].a = 0.5f;
    Frames(1);
    EXPECT_FLOAT_EQ(SlotColor(renderer, 0).a, 0.5f);
}

TEST_F(RenderHelpersTest, SlotsBeyondTheRenderersMaterialsAreLeftAlone) {
    MeshRenderer& renderer = MakeRenderer("Marker", 1);
    OneMaterialMan& man = renderer.Owner().AddComponent<OneMaterialMan>();
    man.colors = {kRed, kGreen, kBlue};
    // Three colours meet one slot. The first is written and the other two are dropped without a
    // block being made for slot 1.
    man.UpdatePropertyBlocks();
    EXPECT_EQ(SlotColor(renderer, 0), kRed);
    EXPECT_FALSE(renderer.HasPropertyBlock(1));
    // Indices past the end and below zero are ignored. The material count is checked afterwards
    // because a write must not add slots.
    man.UpdatePropertyBlock(5);
    man.UpdatePropertyBlock(-1);
    EXPECT_EQ(renderer.MaterialCount(), 1);

    // No renderer at all: nothing to do, nothing fails.
    SceneObject& bare = SceneObject::Create("Bare");
    OneMaterialMan& orphan = bare.AddComponent<OneMaterialMan>();
    // The flag is set so that the per-frame update really runs on an object without a renderer.
    orphan.DoUpdate = true;
    Frames(1);
    EXPECT_EQ(orphan.TargetRenderer(), nullptr);
}

TEST_F(RenderHelpersTest, TexturesAreWrittenUnderTheirShaderNames) {
    MeshRenderer& renderer = MakeRenderer("Marker", 1);
    Texture ramp("Ramp", 4, 1);
    Texture main("Main", 8, 8);
    OneMaterialMan& man = renderer.Owner().AddComponent<OneMaterialMan>();
    man.LUT = &ramp;
    man.MainTex = &main;
    // Writes the block at once, with no frame and without DoUpdate. The two members go under
    // different names: LUT becomes _Ramp, MainTex becomes _MainTex.
    man.UpdatePropertyBlock(0);
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block, 0);
    EXPECT_EQ(block.GetTexture("_Ramp"), &ramp);
    EXPECT_EQ(block.GetTexture("_MainTex"), &main);
}

TEST_F(RenderHelpersTest, SetColorFillsEveryEntryOrPairsEntriesUpToTheShorterList) {
    SceneObject& object = SceneObject::Create("Marker");
    OneMaterialMan& man = object.AddComponent<OneMaterialMan>();
    man.colors = {kRed, kRed, kRed};
    man.SetColor(kGreen);
    EXPECT_EQ(man.colors, (std::vector<Color>{kGreen, kGreen, kGreen}));
    // Two colours for three entries: the first two are replaced and the third keeps its green.
    man.SetColor(std::vector<Color>{kBlue, kRed});
    EXPECT_EQ(man.colors, (std::vector<Color>{kBlue, kRed, kGreen}));
    // Four colours for three entries: the fourth is dropped, as the list never grows to fit.
    man.SetColor(std::vector<Color>{kGreen, kGreen, kGreen, kBlue});
    EXPECT_EQ(man.colors.size(), 3u);
}

TEST_F(RenderHelpersTest, SetColorForDurationRestoresEntryZerosColourOpaqueOnEveryEntry) {
    SceneObject& object = SceneObject::Create("Marker");
    OneMaterialMan& man = object.AddComponent<OneMaterialMan>();
    man.colors = {Color{0.5f, 0.25f, 0.75f, 0.2f}, kGreen};
    // The single-colour form remembers only entry 0. Its alpha of 0.2 comes back as 1, and entry 1
    // ends with entry 0's colour and not with its former green.
    man.SetColorForDuration(kRed, 0.09f);
    EXPECT_EQ(man.colors, (std::vector<Color>{kRed, kRed}));
    Frames(4, 0.02);  // 0.08 s
    EXPECT_EQ(man.colors[1], kRed);
    Frames(1, 0.02);  // 0.10 s, past the 0.09 s
    const Color restored{0.5f, 0.25f, 0.75f, 1.0f};
    EXPECT_EQ(man.colors, (std::vector<Color>{restored, restored}));

    man.colors = {kRed, kGreen};
    // The list form restores entry by entry. Entry 1 was not covered by the one-colour list and
    // stays green throughout; three frames make 0.06 s, past the 0.05 s.
    man.SetColorForDuration(std::vector<Color>{kBlue}, 0.05f);
    EXPECT_EQ(man.colors, (std::vector<Color>{kBlue, kGreen}));
    Frames(3, 0.02);
    EXPECT_EQ(man.colors, (std::vector<Color>{kRed, kGreen}));
}

// --- DrawCallOptimizer ---

TEST_F(RenderHelpersTest, DrawCallOptimizerMergesTheHierarchyInWorldSpaceAndHidesTheSources) {
    SceneObject& templateObject = SceneObject::CreateTemplate("Combined");
    templateObject.AddComponent<MeshFilter>();
    templateObject.AddComponent<MeshRenderer>();

    SceneObject& root = SceneObject::Create("Level");
    // The root is moved away from the origin and B is also turned, so vertices copied in local
    // space, or with the parent's offset left out, would miss the expected points.
    root.GetTransform().SetPosition({100, 0, 0});
    SceneObject& a = SceneObject::Create("A", &root);
    a.GetTransform().SetLocalPosition({0, 0, 5});
    a.AddComponent<MeshFilter>().SetPrimitive("Quad");
    SceneObject& holder = SceneObject::Create("Holder", &root);  // no mesh: not touched
    SceneObject& b = SceneObject::Create("B", &holder);
    b.GetTransform().SetLocalPositionAndRotation({0, 10, 0}, Quat::Euler(0, 90, 0));
    b.AddComponent<MeshFilter>().SetPrimitive("Quad");
    DrawCallOptimizer& optimizer = root.AddComponent<DrawCallOptimizer>();
    optimizer.EmptyCombinedTemplate = &templateObject;

    const Mesh& quad = *Mesh::Primitive("Quad");
    Frames(1);

    SceneObject* combinedObject = optimizer.CombinedObject();
    ASSERT_NE(combinedObject, nullptr);
    // The merged vertices are already in world space. Any offset on the object that carries them
    // would be applied a second time.
    EXPECT_EQ(combinedObject->GetTransform().Position(), Vec3::Zero());
    const Mesh* combined = combinedObject->GetComponent<MeshFilter>()->SharedMesh();
    ASSERT_NE(combined, nullptr);
    const int n = quad.VertexCount();
    ASSERT_EQ(combined->VertexCount(), 2 * n);
    const Mat4& aToWorld = a.GetTransform().LocalToWorld();
    const Mat4& bToWorld = b.GetTransform().LocalToWorld();
    for (int i = 0; i < n; ++i) {
        // Vertices follow hierarchy order: A fills the first n places and B the next n.
        EXPECT_TRUE(ApproxEqual(combined->Vertices()[static_cast<std::size_t>(i)],
                                aToWorld.MultiplyPoint(quad.Vertices()[static_cast<std::size_t>(i)])));
        EXPECT_TRUE(ApproxEqual(combined->Vertices()[static_cast<std::size_t>(n + i)],
                                bToWorld.MultiplyPoint(quad.Vertices()[static_cast<std::size_t>(i)])));
    }
    std::vector<int> expected = quad.Triangles();
    for (int index : quad.Triangles()) {
        // B's indices have to be shifted past A's vertices. With 4 vertices per quad, index 2 of B
        // would become 6; unshifted, B's triangles would draw A again.
        expected.push_back(index + n);
    }
    EXPECT_EQ(combined->Triangles(), expected);
    EXPECT_EQ(combined->Normals().size(), static_cast<std::size_t>(2 * n));
    // Normals are carried over for both sources, while texture coordinates are left out of the
    // merged mesh.
    EXPECT_TRUE(combined->Uv().empty());

    // Only objects whose mesh was merged are hidden. The holder and the root have none, and the
    // root carries the optimizer itself.
    EXPECT_FALSE(a.ActiveSelf());
    EXPECT_FALSE(b.ActiveSelf());
    EXPECT_TRUE(holder.ActiveSelf());
    EXPECT_TRUE(root.ActiveSelf());
}

TEST_F(RenderHelpersTest, DrawCallOptimizerSkipsAFilterWithoutAMeshWithAnError) {
    SceneObject& templateObject = SceneObject::CreateTemplate("Combined");
    templateObject.AddComponent<MeshFilter>();
    SceneObject& root = SceneObject::Create("Level");
    SceneObject& empty = SceneObject::Create("Empty", &root);
    empty.AddComponent<MeshFilter>();
    SceneObject& quad = SceneObject::Create("Quad", &root);
    quad.AddComponent<MeshFilter>().SetPrimitive("Quad");
    root.AddComponent<DrawCallOptimizer>().EmptyCombinedTemplate = &templateObject;

    // The capture has to start before the frame, since merging and its error happen inside it.
    LogCapture capture;
    Frames(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Null ref error"));
    // The object without a mesh is left active and the merge goes on: the result holds one quad's
    // vertices, and that quad is hidden.
    EXPECT_TRUE(empty.ActiveSelf());
    EXPECT_FALSE(quad.ActiveSelf());
    const Mesh* combined = root.GetComponent<DrawCallOptimizer>()->CombinedObject()->GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_EQ(combined->VertexCount(), Mesh::Primitive("Quad")->VertexCount());
}

// --- Obscurable ---

TEST_F(RenderHelpersTest, ObscurableSetsTheQueueOfEveryRendererBelowOnItsOwnMaterialCopy) {
    MeshRenderer& own = MakeRenderer("Root", 1);
    MeshRenderer& child = MakeRenderer("Child", 1);
    child.Owner().GetTransform().SetParent(&own.Owner().GetTransform());
    // Fetched before the component acts, so the last check looks at the material both slots
    // started from.
    Material* shared = child.SharedMaterial(0);
    own.Owner().AddComponent<Obscurable>();
    Frames(1);
    // MaterialAt gives the renderer's own copy. The component sits on the root only, yet the
    // child's queue changes with it.
    EXPECT_EQ(own.MaterialAt(0)->RenderQueue(), 3002);
    EXPECT_EQ(child.MaterialAt(0)->RenderQueue(), 3002);
    EXPECT_EQ(shared->RenderQueue(), Material::OpaqueQueue) << "the shared content material must not change";
}

// --- QuadShadow ---

class QuadShadowTest : public RenderHelpersTest {
protected:
    void SetUp() override {
        // The base set-up has to come first: it resets the engine and registers the component
        // types that the template needs.
        RenderHelpersTest::SetUp();
        _template = &SceneObject::CreateTemplate("P_Shadow001");
        _template->AddComponent<MeshFilter>().SetPrimitive("Quad");
    }

    // A thin floor on layer "Wall" whose up is +y.
    static SceneObject& Floor(float y) {
        SceneObject& floor = SceneObject::Create("Floor");
        floor.SetLayer(LayerMask::NameToLayer("Wall"));
        floor.GetTransform().SetPosition({0, y, 0});
        // The box is only 0.1 thick, so its surface nearly coincides with the object's own y.
        floor.AddComponent<BoxCollider>().SetSize({20, 0.1f, 20});
        return floor;
    }

    QuadShadow& Caster(Vec3 position) {
        SceneObject& object = SceneObject::Create("Block");
        object.GetTransform().SetPosition(position);
        QuadShadow& shadow = object.AddComponent<QuadShadow>();
        // The template is handed over right after the component is added and before a frame runs;
        // the tests look for the instance after their first frame.
        shadow.SetShadowTemplate(_template);
        return shadow;
    }

    SceneObject* _template = nullptr;
};

TEST_F(QuadShadowTest, TheShadowLiesOnTheLastSurfaceHitAndShrinksWithHeight) {
    Floor(0.0f);
    Floor(-1.5f);
    QuadShadow& shadow = Caster({2, 1, 3});
    Frames(1);
    EXPECT_EQ(shadow.ShadowHitMask(), LayerMask::GetMask("Wall"));
    SceneObject* instance = shadow.ShadowInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->Name(), "P_Shadow001(Clone)");
    EXPECT_EQ(instance->Parent(), &shadow.Owner());
    EXPECT_TRUE(instance->ActiveSelf());
    // The farther floor (the last hit) decides: its y + the up offset; local x and z go back to 0.
    const Transform& t = instance->GetTransform();
    // In numbers: the floor at -1.5 plus an offset of 1 along its up gives -0.5. The nearer floor
    // at 0 would have given 1.
    EXPECT_TRUE(ApproxEqual(t.Position(), Vec3{2, -0.5f, 3})) << t.Position().x << "," << t.Position().y;
    // Height 1 of 3: f = 3 - 3 * (1 / 3) = 2.
    EXPECT_TRUE(ApproxEqual(t.LocalScale(), Vec3{1.2f, 1.2f, 1.0f}));
    // The quarter turn about x lays the upright quad flat.
    EXPECT_TRUE(SameRotation(t.LocalRotation(), Quat::Euler(90, 0, 0)));
}

TEST_F(QuadShadowTest, ScaleFollowsTheHeightTable) {
    Floor(-2.9f);
    struct Case {
        float height;
        // Height is the caster's own y and not its distance to the floor, which stays at -2.9. It
        // is held between 0 and 3: 1.5 gives 1.5 * 0.6 = 0.9, anything below 0 stays at 1.8, and
        // anything above 3 gives 0.
        float scale;
    } cases[] = {{-1.0f, 1.8f}, {0.0f, 1.8f}, {1.5f, 0.9f}, {3.0f, 0.0f}, {4.0f, 0.0f}};
    for (const Case& c : cases) {
        QuadShadow& shadow = Caster({0, c.height, 0});
        Frames(1);
        ASSERT_NE(shadow.ShadowInstance(), nullptr);
        EXPECT_NEAR(shadow.ShadowInstance()->GetTransform().LocalScale().x, c.scale, 1e-5f) << "height " << c.height;
        Destroy(shadow.Owner());
    }
}

TEST_F(QuadShadowTest, NothingBelowWithinRangeOrManualOffHidesTheShadow) {
    Floor(-5.0f);  // beyond the 3 units
    QuadShadow& shadow = Caster({0, 0, 0});
    Frames(1);
    ASSERT_NE(shadow.ShadowInstance(), nullptr);
    // The instance is made even with nothing to fall on. It is switched off, not missing, so a
    // later hit only has to switch it on.
    EXPECT_FALSE(shadow.ShadowInstance()->ActiveSelf());

    // The surface is looked for again in each frame, so a floor added later brings the shadow
    // back.
    Floor(-1.0f);
    Frames(1);
    EXPECT_TRUE(shadow.ShadowInstance()->ActiveSelf());
    // The flag wins although the floor at -1 is still in reach.
    shadow.IsManualOffShadow = true;
    Frames(1);
    EXPECT_FALSE(shadow.ShadowInstance()->ActiveSelf());
}

TEST_F(QuadShadowTest, AnExistingCloneChildIsAdoptedAndDestroyedWithTheComponent) {
    Floor(-1.0f);
    SceneObject& block = SceneObject::Create("Block");
    // A child with the bare template name is there to be passed over: only the one with the clone
    // suffix is adopted.
    SceneObject::Create("P_Shadow001", &block);
    SceneObject& existing = SceneObject::Create("P_Shadow001(Clone)", &block);
    QuadShadow& shadow = block.AddComponent<QuadShadow>();
    shadow.SetShadowTemplate(_template);
    Frames(1);
    EXPECT_EQ(shadow.ShadowInstance(), &existing);
    EXPECT_EQ(block.ChildCount(), 2) << "no second quad is made";

    Ref<SceneObject> handle(&existing);
    // Destroys the component alone, not the block. The handle goes empty because the adopted quad
    // is destroyed along with it, as one made by the component would be.
    Destroy(shadow);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace tako::test
