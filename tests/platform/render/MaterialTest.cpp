/*
 * Covers how a renderer arrives at the values it draws with, and how materials and sprites are
 * loaded from content files. A property is looked up in the slot's block first, then in the
 * renderer-wide block, then in the slot's material, and animation writes into the slot block so
 * that shared materials stay unchanged. The remaining tests cover per-renderer material copies,
 * render queues and sprite bounds. The content tests write small files into a temporary folder and
 * load them through the asset system.
 */
#include <filesystem>
#include <fstream>

#include "RenderTestSupport.h"
#include "platform/core/Assets.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace tako::test {
namespace {

class MaterialTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        red = std::make_unique<Material>("Standard", "Red");
        red->SetColor(Color::Red());
        // Only red has this value, so a test can tell a float that comes from the material from
        // one that is not set at all.
        red->SetFloat("_Transparency", 0.25f);
        blue = std::make_unique<Material>("Standard", "Blue");
        blue->SetColor(Color::Blue());
    }

    MeshRenderer& MakeRenderer(const char* name = "Marker") {
        SceneObject& o = SceneObject::Create(name);
        o.AddComponent<MeshFilter>().SetPrimitive("Cube");
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        // Slot 0 is red and slot 1 is blue, which makes 2 the first invalid slot.
        r.SetSharedMaterials({red.get(), blue.get()});
        return r;
    }

    // The renderers are given raw pointers to these. Fixture members are destroyed after TearDown,
    // so the materials outlive the engine objects' use of them during a test.
    std::unique_ptr<Material> red;
    std::unique_ptr<Material> blue;
};

TEST_F(MaterialTest, PropertyBlocksOverrideMaterialValuesPerSlot) {
    MeshRenderer& r = MakeRenderer();
    MaterialPropertyBlock block;
    // Reading a slot without a block succeeds and leaves the block empty.
    r.GetPropertyBlock(block, 0);
    EXPECT_TRUE(block.IsEmpty());
    block.SetColor("_Color", Color::Green());
    block.SetFloat("_DissolveAmount", -3.0f);
    r.SetPropertyBlock(block, 0);

    struct Case {
        int slot;
        const char* property;
        Color expected;
    };
    // The last row shows the fallback for a colour that neither a block nor the material sets:
    // white.
    const Case cases[] = {
        {0, "_Color", Color::Green()},            // slot block wins
        {1, "_Color", Color::Blue()},             // other slot untouched
        {0, "_EmissionColor", Color::White()},    // unset anywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.slot << " " << c.property);
        EXPECT_EQ(r.EffectiveColor(c.slot, c.property), c.expected);
    }
    EXPECT_EQ(r.EffectiveFloat(0, "_DissolveAmount"), -3.0f);
    EXPECT_EQ(r.EffectiveFloat(0, "_Transparency"), 0.25f);  // from the material
    // Unlike a colour, an unset float has no default. The result is empty, so callers can tell it
    // from a real 0.
    EXPECT_EQ(r.EffectiveFloat(1, "_DissolveAmount"), std::nullopt);
    // The merged set holds both layers: green from the block and the transparency from the
    // material underneath.
    const ShaderProperties merged = r.EffectiveProperties(0);
    EXPECT_EQ(merged.FindColor("_Color"), Color::Green());
    EXPECT_EQ(merged.FindFloat("_Transparency"), 0.25f);
    EXPECT_EQ(r.EffectiveProperties(1).FindColor("_Color"), Color::Blue());
    EXPECT_EQ(red->GetColor(), Color::Red()) << "shared material unchanged";

    // Renderer-wide block sits under the slot blocks.
    MaterialPropertyBlock wide;
    wide.SetColor("_Color", Color::Yellow());
    r.SetPropertyBlock(wide);
    // Setting the wide block later does not beat the slot block; the more specific one wins. Slot
    // 1 has no block of its own, so yellow replaces its material's blue.
    EXPECT_EQ(r.EffectiveColor(0, "_Color"), Color::Green());
    EXPECT_EQ(r.EffectiveColor(1, "_Color"), Color::Yellow());

    // Reading gives a copy; changing it changes nothing until set again.
    MaterialPropertyBlock copy;
    r.GetPropertyBlock(copy, 0);
    EXPECT_EQ(copy.GetColor("_Color"), Color::Green());
    copy.Clear();
    EXPECT_EQ(r.EffectiveColor(0, "_Color"), Color::Green());
    r.SetPropertyBlock(copy, 0);  // an empty block removes the override
    EXPECT_FALSE(r.HasPropertyBlock(0));
    // With the slot block gone the next layer shows, which is the wide block's yellow and not the
    // material's red.
    EXPECT_EQ(r.EffectiveColor(0, "_Color"), Color::Yellow());
}

TEST_F(MaterialTest, BlockForAMissingSlotIsRefused) {
    MeshRenderer& r = MakeRenderer();
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::Green());
    // Has to exist before the calls below, as it collects what they log.
    LogCapture capture;
    r.SetPropertyBlock(block, 2);
    // Slot 2 is one past the end and -1 is below the start; each refused call logs exactly one
    // entry.
    r.SetPropertyBlock(block, -1);
    EXPECT_FALSE(r.HasPropertyBlock(2));
    EXPECT_EQ(capture.Entries().size(), 2u);
}

TEST_F(MaterialTest, GetMaterialMakesAnOwnCopyOnce) {
    MeshRenderer& a = MakeRenderer("A");
    MeshRenderer& b = MakeRenderer("B");
    // The first call copies the shared material and puts the copy into the slot; later calls
    // return that same copy.
    Material* own = a.GetMaterial(0);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, red.get());
    EXPECT_EQ(a.GetMaterial(0), own);
    own->SetColor(Color::Black());
    EXPECT_EQ(a.Materials()[0], own);
    EXPECT_EQ(a.EffectiveColor(0, "_Color"), Color::Black());
    // The other renderer still points at the shared red, so painting the copy black does not reach
    // it.
    EXPECT_EQ(b.EffectiveColor(0, "_Color"), Color::Red());
    EXPECT_EQ(red->GetColor(), Color::Red());
    EXPECT_EQ(a.GetMaterial(5), nullptr);
}

TEST_F(MaterialTest, RenderQueueFollowsTheShaderUnlessSet) {
    struct Case {
        const char* shader;
        int queue;
    };
    for (const Case& c : {Case{"Standard", 2000}, Case{"Custom/Transparent Rim", 3000}, Case{"Sprites/Default", 3000},
                          Case{"Particles/Additive", 3000}}) {
        EXPECT_EQ(Material(c.shader).RenderQueue(), c.queue) << c.shader;
    }
    Material m("Standard");
    // An explicit queue wins over the shader's, and a copy made now takes it along.
    m.SetRenderQueue(3002);
    EXPECT_EQ(m.RenderQueue(), 3002);
    const auto copy = Material::Instantiate(m);
    EXPECT_EQ(copy->RenderQueue(), 3002);
    // -1 removes the explicit queue, so the shader's 2000 applies again.
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.RenderQueue(), 2000);
}

TEST_F(MaterialTest, AnimatedColourChannelsGoThroughTheSlotBlock) {
    MeshRenderer& r = MakeRenderer();
    IAnimatable& anim = r;
    // "material." addresses slot 0 and "materials[n]." slot n. Writing one channel starts from the
    // colour in effect, so red (1, 0, 0, 1) becomes (1, 0, 0, 0.5) and the other channels are
    // kept.
    EXPECT_TRUE(anim.SetAnimatedFloat("material._Color.a", 0.5f));
    EXPECT_EQ(r.EffectiveColor(0, "_Color"), (Color{1, 0, 0, 0.5f}));
    EXPECT_TRUE(anim.SetAnimatedFloat("materials[1]._Color.g", 1.0f));
    EXPECT_EQ(r.EffectiveColor(1, "_Color"), (Color{0, 1, 1, 1}));
    // A name without a channel suffix is written as a float.
    EXPECT_TRUE(anim.SetAnimatedFloat("material._RimEdgePower", 2.0f));
    EXPECT_EQ(r.EffectiveFloat(0, "_RimEdgePower"), 2.0f);
    EXPECT_EQ(red->GetColor(), Color::Red());
    // In order: a path that belongs to sprites, a slot past the end, an index that is not a
    // number, an empty property name and an unknown path. Each has to return false.
    for (const char* bad : {"color.a", "materials[2]._Color.a", "materials[x]._Color", "material.", "fillAmount"}) {
        EXPECT_FALSE(anim.SetAnimatedFloat(bad, 1.0f)) << bad;
    }

    SceneObject& so = SceneObject::Create("Picture");
    SpriteRenderer& sprite = so.AddComponent<SpriteRenderer>();
    IAnimatable& spriteAnim = sprite;
    EXPECT_TRUE(spriteAnim.SetAnimatedFloat("color.a", 0.25f));
    EXPECT_TRUE(spriteAnim.SetAnimatedFloat("color.r", 0.5f));
    // The sprite starts out white and the two writes add up, so green and blue stay at 1.
    EXPECT_EQ(sprite.GetColor(), (Color{0.5f, 1, 1, 0.25f}));
    EXPECT_FALSE(spriteAnim.SetAnimatedFloat("color.q", 1.0f));

    SceneObject& cage = SceneObject::Create("Cage");
    SkinnedMeshRenderer& skinned = cage.AddComponent<SkinnedMeshRenderer>();
    IAnimatable& skinnedAnim = skinned;
    // No mesh is assigned here, so weights have to be stored without knowing how many shapes there
    // are.
    EXPECT_TRUE(skinnedAnim.SetAnimatedFloat("blendShape.0", 100.0f));
    EXPECT_EQ(skinned.GetBlendShapeWeight(0), 100.0f);
    skinned.SetBlendShapeWeight(2, 30.0f);
    // Index 1 was never set; skipping over it to index 2 leaves it reading as 0.
    EXPECT_EQ(skinned.GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(skinned.GetBlendShapeWeight(2), 30.0f);
}

TEST_F(MaterialTest, SpriteBoundsFollowRectPivotAndScale) {
    // The default is 100 pixels per unit with the pivot in the middle, so 200x100 pixels give 2x1
    // units around the origin.
    Sprite centred("Centred", nullptr, {0, 0, 200, 100});
    EXPECT_EQ(centred.LocalBounds().Size(), (Vec3{2, 1, 0}));
    EXPECT_EQ(centred.LocalBounds().center, (Vec3{0, 0, 0}));
    // At 50 pixels per unit the same rect is 4x2 units. The pivot is the bottom left corner, which
    // puts the centre at (2, 1).
    Sprite corner("Corner", nullptr, {0, 0, 200, 100}, {0, 0}, 50);
    EXPECT_EQ(corner.LocalBounds().Size(), (Vec3{4, 2, 0}));
    EXPECT_EQ(corner.LocalBounds().center, (Vec3{2, 1, 0}));

    SceneObject& o = SceneObject::Create("Image");
    o.GetTransform().SetLocalScale({3, 3, 1});
    SpriteRenderer& r = o.AddComponent<SpriteRenderer>();
    r.SetSprite(&centred);
    // The object's scale of 3 turns 2x1 into 6x3; the depth stays 0 because a sprite is flat.
    EXPECT_EQ(r.WorldBounds().Size(), (Vec3{6, 3, 0}));
}

// Adds a content folder on disk to the material fixture, created for each test and removed
// afterwards.
class ContentFiles : public MaterialTest {
protected:
    void SetUp() override {
        MaterialTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders. Tests within one process reuse the path, so each has to remove it.
        root = std::filesystem::temp_directory_path() / ("tako-render-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "mat");
        Resources::SetContentRoot(root);
        Assets::Clear();
        RegisterRenderTypes();
    }
    void TearDown() override {
        Assets::Clear();
        std::filesystem::remove_all(root);
        MaterialTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it. The folder has to exist already, since a failed open is not reported.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
    std::filesystem::path root;
};

TEST_F(ContentFiles, MaterialsAndSpritesLoadFromContent) {
    // A 4x2 PNG header is all the platform reads.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0, 4, 0, 0, 0, 2, 8, 6, 0, 0, 0};
    // Binary mode keeps the line-ending bytes in the header from being translated.
    std::ofstream(root / "mat/tex.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    Write("mat/Node.mat.json",
          R"({"shader": "Custom/Rim", "renderQueue": 3002, "color": [0.5, 0.5, 1], "floats": {"_DissolveAmount": -3},
              "vectors": {"_DissolveDirection": [0, 1, 0]}, "colors": {"_EmissionColor": "#FF000080"},
              "textures": {"_MainTex": "mat/tex.png"}})");
    Write("mat/Pic.sprite.json", R"({"texture": "mat/tex.png", "pixelsPerUnit": 2})");

    Material* m = Assets::Load<Material>("mat/Node.mat.json");
    ASSERT_NE(m, nullptr);
    // The name is the file name without its double extension.
    EXPECT_EQ(m->Name(), "Node");
    EXPECT_EQ(m->Shader(), "Custom/Rim");
    EXPECT_EQ(m->RenderQueue(), 3002);
    // The file gives three colour numbers, so alpha defaults to 1, while the missing fourth number
    // of the vector below becomes 0.
    EXPECT_EQ(m->GetColor(), (Color{0.5f, 0.5f, 1, 1}));
    EXPECT_EQ(m->GetFloat("_DissolveAmount"), -3.0f);
    EXPECT_EQ(m->GetVector("_DissolveDirection"), (Vec4{0, 1, 0, 0}));
    // The last hex pair is alpha: 80 is 128, so 128 / 255 = 0.502.
    EXPECT_NEAR(m->GetColor("_EmissionColor").a, 128.0f / 255.0f, 1e-6f);
    ASSERT_NE(m->MainTexture(), nullptr);
    EXPECT_EQ(m->MainTexture()->Width(), 4);

    Sprite* s = Assets::Load<Sprite>("mat/Pic.sprite.json");
    ASSERT_NE(s, nullptr);
    // The file has no rect, so the whole 4x2 texture is used; at 2 pixels per unit that is 2x1
    // units.
    EXPECT_EQ(s->LocalBounds().Size(), (Vec3{2, 1, 0}));
}

TEST_F(ContentFiles, MalformedContentIsRefusedWithAnError) {
    struct Case {
        const char* file;
        const char* text;
    };
    // Each file breaks one rule: cut-off JSON, a missing shader, text among colour numbers, a list
    // where named floats belong, a negative rect width, a pivot with one number, and an image
    // without a valid header.
    const Case cases[] = {
        {"mat/A.mat.json", "{"},
        {"mat/B.mat.json", R"({"color": [1, 0, 0]})"},                  // no shader
        {"mat/C.mat.json", R"({"shader": "S", "color": [1, "x", 0]})"},
        {"mat/D.mat.json", R"({"shader": "S", "floats": [1]})"},
        {"mat/E.sprite.json", R"({"rect": [0, 0, -5, 10]})"},
        {"mat/F.sprite.json", R"({"pivot": [0.5]})"},
        {"mat/G.png", "not a png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.text);
        // A new capture per case, so an error from an earlier file cannot make this one pass.
        LogCapture capture;
        EXPECT_EQ(Assets::Load(c.file), nullptr);
        bool error = false;
        // One entry at error level is enough; other log entries are allowed beside it.
        for (const LogEntry& e : capture.Entries()) error = error || e.level == LogLevel::Error;
        EXPECT_TRUE(error);
    }
}

}  // namespace
}  // namespace tako::test
