/*
 * Guards the field names that scene data relies on, and checks that cloning an object carries its
 * render settings over. The first test compares the type registry with a table of expected names,
 * then looks inside the nested particle settings. The second clones an object, compares the
 * components and renders a frame to see that the clone is drawn as an object of its own.
 */
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/core/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace tako::test {
namespace {

class RenderFieldsTest : public RenderTest {};

TEST_F(RenderFieldsTest, EveryTypeIsRegisteredWithItsAuthoredFields) {
    struct Case {
        const char* type;
        std::vector<std::string> fields;
    };
    // Names are listed in registration order. The renderer types start with the same four shared
    // fields, followed by their own.
    const Case cases[] = {
        {"Camera", {"orthographic", "orthographicSize", "fieldOfView", "nearClipPlane", "farClipPlane", "depth",
                    "clearFlags", "backgroundColor", "cullingMask"}},
        {"MeshFilter", {"mesh", "primitive"}},
        {"MeshRenderer", {"materials", "sortingOrder", "shadowCastingMode", "receiveShadows"}},
        {"SkinnedMeshRenderer", {"materials", "sortingOrder", "shadowCastingMode", "receiveShadows", "mesh",
                                 "primitive", "blendShapeWeights"}},
        {"SpriteRenderer", {"materials", "sortingOrder", "shadowCastingMode", "receiveShadows", "sprite", "color",
                            "flipX", "flipY", "maskInteraction"}},
        {"SpriteMask", {"materials", "sortingOrder", "shadowCastingMode", "receiveShadows", "sprite", "alphaCutoff",
                        "isCustomRangeActive", "frontSortingOrder", "backSortingOrder"}},
        {"LineRenderer", {"materials", "sortingOrder", "shadowCastingMode", "receiveShadows", "positions",
                          "startWidth", "endWidth", "startColor", "endColor", "useWorldSpace", "loop"}},
        {"ParticleSystem", {"main", "emission", "shape", "randomSeed"}},
        {"ParticleSystemRenderer", {"materials", "sortingOrder", "shadowCastingMode", "receiveShadows"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* type = TypeRegistry::Find(c.type);
        // A missing type ends the whole test here, since the lines below dereference the pointer;
        // later cases are then not checked.
        ASSERT_NE(type, nullptr);
        EXPECT_TRUE(type->CanCreate());
        std::vector<std::string> names;
        for (const FieldInfo& f : type->Fields()) names.push_back(f.name);
        // Compares whole lists, so a field that is added, removed or moved fails the test until
        // the table is updated.
        EXPECT_EQ(names, c.fields);
    }
    // Nested module fields as the scene files name them.
    const FieldInfo* main = TypeRegistry::Find("ParticleSystem")->FindField("main");
    ASSERT_NE(main, nullptr);
    // The nested field list is dereferenced below, so the field has to be a struct before going
    // on.
    ASSERT_EQ(main->Kind(), FieldKind::Struct);
    std::vector<std::string> mainNames;
    for (const FieldInfo& f : *main->type->StructFields()) mainNames.push_back(f.name);
    EXPECT_EQ(mainNames, (std::vector<std::string>{"duration", "loop", "startDelay", "startLifetime", "startSpeed",
                                                   "startSize", "startRotation", "startColor", "gravityModifier",
                                                   "simulationSpace", "simulationSpeed", "playOnAwake",
                                                   "maxParticles", "useUnscaledTime"}));
    const FieldInfo* space = nullptr;
    // Iterates by reference because the address of the matching element is kept after the loop.
    for (const FieldInfo& f : *main->type->StructFields()) {
        if (f.name == "simulationSpace") space = &f;
    }
    ASSERT_NE(space, nullptr);
    // Pins the number behind the enum name, so reordering the enum values would fail here.
    EXPECT_EQ(space->EnumValue("World"), 1);
}

TEST_F(RenderFieldsTest, ClonesKeepMaterialsAndParticleSettingsAndDrawOnTheirOwn) {
    // Draws are recorded per camera, so without one the frame below would have no draw list to
    // inspect.
    MakeCamera();
    Material red("Standard", "Red");
    red.SetColor(Color::Red());
    SceneObject& original = SceneObject::Create("Marker");
    original.AddComponent<MeshFilter>().SetPrimitive("Sphere");
    original.AddComponent<MeshRenderer>().SetSharedMaterials({&red});
    ParticleSystem& ps = original.AddComponent<ParticleSystem>();
    ps.Main().maxParticles = 7;
    // A range: the second number is read back below as max.
    ps.Main().startLifetime = {2.0f, 3.0f};

    SceneObject& copy = CloneObject(original);
    const MeshRenderer* r = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // Compares addresses: the clone shares the original's material and does not get a copy of it.
    EXPECT_EQ(r->SharedMaterial(0), &red);
    // Also a comparison of addresses, so looking up the same primitive name has to return the same
    // mesh each time.
    EXPECT_EQ(copy.GetComponent<MeshFilter>()->SharedMesh(), Mesh::Primitive("Sphere"));
    const ParticleSystem* copiedPs = copy.GetComponent<ParticleSystem>();
    EXPECT_EQ(copiedPs->Main().maxParticles, 7);
    EXPECT_EQ(copiedPs->Main().startLifetime.max, 3.0f);
    Frame();
    const RecordedFrame* frame = Null().LastFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->cameras.size(), 1u);
    // One draw for the original and one for the clone; the particle systems add none in this
    // frame. The size is asserted first because index 1 is read next.
    ASSERT_EQ(frame->cameras[0].draws.size(), 2u);
    EXPECT_EQ(frame->cameras[0].draws[1].object, "Marker(Clone)");
    EXPECT_EQ(frame->cameras[0].draws[1].mesh, "Sphere");
}

}  // namespace
}  // namespace tako::test
