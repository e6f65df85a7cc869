/*
 * Checks the ways to reach objects and components: by name or path, by class or interface, through
 * children and parents, and across the whole scene. Most tests build a small hierarchy, switch
 * part of it off and compare the result with a known object or tag. Two rules run through them:
 * inactive objects are left out unless the caller asks for them, and where several objects match,
 * the order of the hierarchy decides, with survivors of scene loads after the scene's own objects.
 * Templates, tags and layers follow at the end.
 */
#include "CoreTestSupport.h"

namespace tako::test {
namespace {

// Stands outside the Component hierarchy and is not named in TAKO_COMPONENT, so a lookup by this
// type cannot rely on the registered base classes.
class ITappable {
public:
    virtual ~ITappable() = default;
    virtual int Tap() = 0;
};

class Tappable : public Component, public ITappable {
    TAKO_COMPONENT(Tappable, Component)
public:
    int Tap() override { return 1; }
};

// Adds nothing of its own; it is there to be found through its base class and through the
// interface that the base implements.
class SpecialTappable : public Tappable {
    TAKO_COMPONENT(SpecialTappable, Tappable)
};

class FindTest : public CoreTest {};

// Root
//   A
//     B (no C)
//     B
//       C            <- A/B/C
//   Hidden (inactive)
//     C
// Second
SceneObject* BuildTree() {
    SceneObject& root = SceneObject::Create("Root");
    SceneObject& a = SceneObject::Create("A", &root);
    SceneObject::Create("B", &a);
    SceneObject& b2 = SceneObject::Create("B", &a);
    // Names repeat in this tree, so the tags tell which C a query returned.
    SceneObject::Create("C", &b2).SetTag("found");
    SceneObject& hidden = SceneObject::Create("Hidden", &root);
    SceneObject::Create("C", &hidden).SetTag("hiddenC");
    // Only Hidden is switched off. The C below it is inactive through its parent, which separates
    // searches that look at the whole chain from those that do not.
    hidden.SetActive(false);
    SceneObject::Create("Second");
    return &root;
}

TEST_F(FindTest, SceneObjectFindByNameAndPath) {
    BuildTree();
    struct Case {
        std::string query;
        std::string expectTag;  // "" = not found; else the tag of the result
    };
    // For "A/B/C" the search finds A and then the first B, which has no C. It has to step back and
    // try the second B, or the query would wrongly come out as not found.
    const std::vector<Case> cases = {
        {"C", "found"},           // first active match; the hidden C is skipped
        {"A/B/C", "found"},       // backtracks past the first B
        {"B/C", "found"},         // first segment may be any active object
        {"/Root/A/B/C", "found"}, // rooted
        {"/A/B/C", ""},           // A is not a root
        {"Hidden", ""},           // inactive
        {"Hidden/C", ""},         // result inactive
        {"Root/Hidden/C", ""},
        {"Nobody", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SceneObject* found = SceneObject::Find(c.query);
        if (c.expectTag.empty()) {
            EXPECT_EQ(found, nullptr) << c.query;
        } else {
            ASSERT_NE(found, nullptr) << c.query;
            EXPECT_EQ(found->Tag(), c.expectTag) << c.query;
        }
    }
    EXPECT_EQ(SceneObject::Find("Second")->Name(), "Second");
}

TEST_F(FindTest, FindSearchesSurvivorsAfterTheScene) {
    SceneObject& early = SceneObject::Create("Same");
    early.SetTag("survivor");
    // This object was created first, so creation order alone would put it ahead of the scene's
    // "Same". Keeping it across loads places it behind.
    KeepAcrossLoads(early);
    SceneObject::Create("Same").SetTag("scene");
    EXPECT_EQ(SceneObject::Find("Same")->Tag(), "scene");
    // With the scene's match gone, the same query falls through to the survivor.
    Destroy(*SceneObject::Find("Same"));
    EXPECT_EQ(SceneObject::Find("Same")->Tag(), "survivor");
}

TEST_F(FindTest, TransformFindIncludesInactiveAndBacktracks) {
    SceneObject* root = BuildTree();
    Transform& t = root->GetTransform();
    // Paths are relative to this transform, so they start at a child and leave out Root itself.
    ASSERT_NE(t.Find("A/B/C"), nullptr);
    EXPECT_EQ(t.Find("A/B/C")->Owner().Tag(), "found");
    ASSERT_NE(t.Find("Hidden/C"), nullptr);
    EXPECT_EQ(t.Find("Hidden/C")->Owner().Tag(), "hiddenC");
    EXPECT_EQ(t.Find("B"), nullptr);  // direct children only
    EXPECT_EQ(t.Find("A/X"), nullptr);
    EXPECT_EQ(&t.Find("A")->Owner(), &root->Child(0));
}

TEST_F(FindTest, ComponentLookupByClassBaseAndInterface) {
    SceneObject& o = SceneObject::Create("O");
    o.AddComponent<Recorder>();
    SpecialTappable& special = o.AddComponent<SpecialTappable>();
    Tappable& plain = o.AddComponent<Tappable>();
    // Components are searched in the order they were added, and a derived class counts as a match,
    // so the special one wins over the plain one.
    EXPECT_EQ(o.GetComponent<Tappable>(), &special);
    // The interface part lies at its own address inside the component, so the expected pointer is
    // converted before it is compared.
    EXPECT_EQ(o.GetComponent<ITappable>(), static_cast<ITappable*>(&special));
    EXPECT_EQ(o.GetComponents<ITappable>().size(), 2u);
    EXPECT_EQ(o.GetComponent<SpecialTappable>(), &special);
    // The four are the Transform, the Recorder and the two tappables.
    EXPECT_EQ(o.GetComponents<Component>().size(), 4u);  // Transform first
    EXPECT_EQ(o.GetComponents<Component>()[0], &o.GetTransform());
    special.SetEnabled(false);
    EXPECT_EQ(o.GetComponent<ITappable>(), static_cast<ITappable*>(&special));  // disabled ones match
    Destroy(special);
    EXPECT_EQ(o.GetComponent<ITappable>(), static_cast<ITappable*>(&plain));      // destroyed ones never
}

TEST_F(FindTest, InChildrenAndInParentSkipInactiveUnlessAsked) {
    SceneObject& top = SceneObject::Create("Top");
    SceneObject& mid = SceneObject::Create("Mid", &top);
    SceneObject& low = SceneObject::Create("Low", &mid);
    Tappable& midTap = mid.AddComponent<Tappable>();
    Tappable& lowTap = low.AddComponent<Tappable>();
    // The only Recorder sits on Top, so a parent search from Low has to climb two levels to reach
    // it.
    top.AddComponent<Recorder>();

    EXPECT_EQ(top.GetComponentInChildren<Tappable>(), &midTap);
    // A parent's components come before those of its children.
    EXPECT_EQ(top.GetComponentsInChildren<Tappable>(), (std::vector<Tappable*>{&midTap, &lowTap}));
    EXPECT_EQ(low.GetComponentInParent<Recorder>(), top.GetComponent<Recorder>());
    EXPECT_EQ(low.GetComponentInParent<Tappable>(), &lowTap);

    // Low is inactive from here on too, although only Mid is switched off.
    mid.SetActive(false);
    EXPECT_EQ(top.GetComponentInChildren<Tappable>(), nullptr);
    EXPECT_EQ(top.GetComponentInChildren<Tappable>(true), &midTap);
    EXPECT_EQ(top.GetComponentsInChildren<Tappable>(true).size(), 2u);
    EXPECT_EQ(mid.GetComponentInChildren<Tappable>(), nullptr);  // an inactive self yields nothing
    EXPECT_EQ(low.GetComponentInParent<Tappable>(), nullptr);
    EXPECT_EQ(low.GetComponentInParent<Tappable>(true), &lowTap);
    // Inactive objects are passed over but do not end the climb: Low and Mid are skipped and Top,
    // still active, supplies the result.
    EXPECT_EQ(low.GetComponentInParent<Recorder>(), top.GetComponent<Recorder>());
}

TEST_F(FindTest, FindOfTypeWalksScenesThenSurvivorsInHierarchyOrder) {
    // Created first on purpose: the expected lists have it last, which creation order would not
    // give.
    SceneObject& survivor = SceneObject::Create("S");
    Tappable& sTap = survivor.AddComponent<Tappable>();
    KeepAcrossLoads(survivor);
    SceneObject& a = SceneObject::Create("A");
    SceneObject& hidden = SceneObject::Create("H", &a);
    Tappable& hiddenTap = hidden.AddComponent<Tappable>();
    hidden.SetActive(false);
    SceneObject& b = SceneObject::Create("B");
    Tappable& bTap = b.AddComponent<Tappable>();

    EXPECT_EQ(FindFirstOfType<Tappable>(), &bTap);
    EXPECT_EQ(FindFirstOfType<Tappable>(true), &hiddenTap);
    EXPECT_EQ(FindAllOfType<ITappable>(), (std::vector<ITappable*>{&bTap, &sTap}));
    // H is a child of A, and A comes before B, so hiddenTap leads once inactive objects are
    // included.
    EXPECT_EQ(FindAllOfType<Tappable>(true), (std::vector<Tappable*>{&hiddenTap, &bTap, &sTap}));
}

TEST_F(FindTest, TemplatesAreNeverFoundAndGetNoHooks) {
    SceneObject& t = SceneObject::CreateTemplate("Prefab");
    AddRecorder(t);
    EXPECT_FALSE(t.ActiveInHierarchy());
    EXPECT_TRUE(t.ActiveSelf());
    EXPECT_EQ(SceneObject::Find("Prefab"), nullptr);
    // Asking for inactive objects too must not bring up a template.
    EXPECT_EQ(FindFirstOfType<Recorder>(true), nullptr);
    // One frame gives any pending hook the chance to run, so the empty log also covers Start and
    // Update.
    Frames(1);
    EXPECT_TRUE(Hooks().empty());
}

TEST_F(FindTest, TagsAndLayers) {
    SceneObject& o = SceneObject::Create("O");
    EXPECT_EQ(o.Tag(), "Untagged");
    EXPECT_TRUE(o.CompareTag("Untagged"));
    o.SetTag("Player");
    EXPECT_TRUE(o.CompareTag("Player"));
    EXPECT_FALSE(o.CompareTag("player"));

    struct Case {
        std::string name;
        int layer;
    };
    for (const Case& c : std::vector<Case>{{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
                                           {"UI", 5}, {"Node", 8}, {"InactiveNode", 9}, {"WallLink", 10},
                                           {"Wall", 11}, {"Friend", 12}, {"Obstacle", 13}, {"SliderPlane", 14},
                                           {"CameraSliderPlane", 15}, {"Player", 16}, {"Nope", -1}, {"", -1},
                                           {"node", -1}}) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    }
    // Unknown names add no bit: Node is 8 and Wall is 11, so the mask is 256 + 2048 = 2304.
    EXPECT_EQ(LayerMask::GetMask("Node", "Wall", "Unknown"), (1 << 8) | (1 << 11));
    EXPECT_EQ(LayerMask::GetMask({"Unknown"}), 0);
    // Replaces the whole table, and the position in the list is the layer number, so "Custom"
    // becomes 2 and "Node" is no longer known. The fixture restores the defaults before the next
    // test.
    LayerMask::SetLayerNames({"Default", "", "Custom"});
    EXPECT_EQ(LayerMask::NameToLayer("Custom"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Node"), -1);

    LogCapture capture;
    // An out-of-range layer leaves the old value in place and logs one warning. The highest
    // accepted index tried below is 31, the last bit of a 32-bit mask.
    o.SetLayer(40);
    EXPECT_EQ(o.Layer(), 0);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    o.SetLayer(31);
    EXPECT_EQ(o.Layer(), 31);
}

}  // namespace
}  // namespace tako::test
