/*
 * Tests what CloneObject copies and when the hooks of the copy run. Linker holds references of
 * several kinds, to objects inside and outside the cloned tree, so the tests can tell those that
 * must move to the copy from those that must stay. The order of hooks is read from the shared list
 * that the recorder components write to, which is cleared before a frame is run so that only later
 * entries are compared.
 */
#include "CoreTestSupport.h"

namespace tako::test {
namespace {

// Has its own field list, so a clone must also find and redirect a reference that sits one level
// inside a component's field.
struct Waypoint {
    Ref<SceneObject> target;
    float weight = 0.0f;
    static void Fields(FieldList<Waypoint>& f) { f.Add("target", &Waypoint::target).Add("weight", &Waypoint::weight); }
};

class Linker : public Component {
    TAKO_COMPONENT(Linker, Component)
public:
    Ref<SceneObject> other;
    Ref<Linker> peer;
    // The test points this at an object outside the cloned tree, where the copy has to keep the
    // original target.
    Ref<Transform> outside;
    std::vector<Ref<SceneObject>> many;
    Waypoint waypoint;
    int authored = 0;
    int runtimeOnly = 0;  // not in the field list

    static void Fields(FieldList<Linker>& f) {
        f.Add("other", &Linker::other)
            .Add("peer", &Linker::peer)
            .Add("outside", &Linker::outside)
            .Add("many", &Linker::many)
            .Add("waypoint", &Linker::waypoint)
            .Add("authored", &Linker::authored);
    }
};

class CloneTest : public CoreTest {};

TEST_F(CloneTest, CopiesTheTreeWithNamesIdsFieldsAndRemappedReferences) {
    SceneObject& outsider = SceneObject::Create("Outsider");
    SceneObject& original = SceneObject::Create("Enemy");
    original.SetTag("Foe");
    original.SetLayer(12);
    original.GetTransform().SetLocalPosition({1, 2, 3});
    SceneObject& child = SceneObject::Create("Arm", &original);
    child.GetTransform().SetLocalScale({2, 2, 2});
    Linker& rootLinker = original.AddComponent<Linker>();
    Linker& childLinker = child.AddComponent<Linker>();
    rootLinker.other = child;
    rootLinker.peer = childLinker;
    rootLinker.outside = outsider.GetTransform();
    // Mixes a child, an outsider and the root itself, so each entry must be decided separately:
    // the first and last move to the copy, the middle one stays.
    rootLinker.many = {Ref<SceneObject>(child), Ref<SceneObject>(outsider), Ref<SceneObject>(original)};
    rootLinker.waypoint.target = child;
    rootLinker.waypoint.weight = 2.5f;
    rootLinker.authored = 7;
    rootLinker.runtimeOnly = 99;
    // Together with rootLinker.peer this makes a circle between parent and child. The copies must
    // point at each other, which works only if references are redirected once both exist.
    childLinker.peer = rootLinker;

    // Nothing else is created between here and the clone, so the ids of the copy can be foretold
    // exactly.
    const int before = EngineObject::PeekNextId();
    SceneObject& copy = CloneObject(original);
    EXPECT_EQ(copy.Name(), "Enemy(Clone)");
    EXPECT_EQ(copy.Tag(), "Foe");
    EXPECT_EQ(copy.Layer(), 12);
    ASSERT_EQ(copy.ChildCount(), 1);
    SceneObject& copyChild = copy.Child(0);
    EXPECT_EQ(copyChild.Name(), "Arm");
    EXPECT_EQ(copy.GetTransform().LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copyChild.GetTransform().LocalScale(), Vec3(2, 2, 2));

    // New ids in hierarchy order: object, its components, then its children.
    Linker* copyLinker = copy.GetComponent<Linker>();
    Linker* copyChildLinker = copyChild.GetComponent<Linker>();
    ASSERT_NE(copyLinker, nullptr);
    ASSERT_NE(copyChildLinker, nullptr);
    EXPECT_EQ(copy.Id(), before);
    // The transform is numbered like any other component, directly after its object, so the Linker
    // gets before + 2 and the child before + 3.
    EXPECT_EQ(copy.GetTransform().Id(), before + 1);
    EXPECT_EQ(copyLinker->Id(), before + 2);
    EXPECT_EQ(copyChild.Id(), before + 3);

    EXPECT_EQ(copyLinker->other.Get(), &copyChild);
    EXPECT_EQ(copyLinker->peer.Get(), copyChildLinker);
    EXPECT_EQ(copyLinker->outside.Get(), &outsider.GetTransform());
    EXPECT_EQ(copyLinker->many.size(), 3u);
    EXPECT_EQ(copyLinker->many[0].Get(), &copyChild);
    EXPECT_EQ(copyLinker->many[1].Get(), &outsider);
    EXPECT_EQ(copyLinker->many[2].Get(), &copy);
    EXPECT_EQ(copyLinker->waypoint.target.Get(), &copyChild);
    EXPECT_EQ(copyLinker->waypoint.weight, 2.5f);
    EXPECT_EQ(copyLinker->authored, 7);
    // The value is 0 and not 99, since a clone carries over listed fields only and other members
    // keep their initial value. A new field that should survive cloning must therefore be added to
    // Fields.
    EXPECT_EQ(copyLinker->runtimeOnly, 0);
    EXPECT_EQ(copyChildLinker->peer.Get(), copyLinker);
    // The original is untouched.
    EXPECT_EQ(rootLinker.other.Get(), &child);
}

// The original is a template, so whatever the list holds after the clone comes from the copy
// alone.
TEST_F(CloneTest, HooksRunInsideTheCallInHierarchyOrder) {
    SceneObject& original = SceneObject::CreateTemplate("T");
    AddRecorder(original, "root");
    SceneObject& a = SceneObject::Create("A", &original);
    AddRecorder(a, "a");
    SceneObject& off = SceneObject::Create("Off", &original);
    AddRecorder(off, "off");
    // Switched off only on the object itself, and the copy must take this over: its recorder stays
    // silent until something switches it on.
    off.SetActive(false);
    SceneObject& b = SceneObject::Create("B", &original);
    AddRecorder(b, "b");
    EXPECT_TRUE(Hooks().empty());  // templates get no hooks

    SceneObject& copy = CloneObject(original, Vec3(5, 0, 0), Quat::Euler(0, 90, 0));
    // Compared before any frame runs, so these hooks ran inside the call. Each object gets Created
    // and Enabled before the next one starts, and "off" is missing because it is inactive.
    EXPECT_EQ(Hooks(), (std::vector<std::string>{"root.Created", "root.Enabled", "a.Created", "a.Enabled",
                                                 "b.Created", "b.Enabled"}));
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_EQ(copy.Scene(), Scenes::Active());
    EXPECT_EQ(copy.GetTransform().Position(), Vec3(5, 0, 0));
    EXPECT_FALSE(copy.Child(1).ActiveSelf());
    EXPECT_EQ(copy.GetComponent<Recorder>()->label, "root");  // authored field copied
    Hooks().clear();
    // Start does not belong to the clone call; it comes with the first frame, in the same order.
    Frames(1);
    EXPECT_EQ(Filter(Hooks(), {"Start"}), (std::vector<std::string>{"root.Start", "a.Start", "b.Start"}));
}

TEST_F(CloneTest, CloneUnderParentAndComponentOverload) {
    SceneObject& parent = SceneObject::Create("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& original = SceneObject::Create("Item");
    original.GetTransform().SetLocalPosition({1, 0, 0});
    Linker& linker = original.AddComponent<Linker>();
    linker.authored = 3;
    // Given a component, CloneObject copies the whole object that owns it and returns the matching
    // component of the copy.
    Linker& copied = CloneObject(linker, &parent);
    EXPECT_EQ(copied.authored, 3);
    EXPECT_EQ(copied.Owner().Parent(), &parent);
    // The local position is kept and not the world position: below a parent at 10, a local 1
    // becomes 11 in the world.
    EXPECT_EQ(copied.GetTransform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(copied.GetTransform().Position(), Vec3(11, 0, 0));
    EXPECT_EQ(copied.Name(), "Item(Clone)");
}

}  // namespace
}  // namespace tako::test
