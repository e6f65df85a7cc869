/*
 * Pins down the contracts of the animator and transform helpers on small scenes built in code.
 * Each fixture owns an EngineScope, so its objects are created in a freshly reset engine, and the
 * tests then call the static helpers and inspect the resulting state. The animator tests read
 * pending triggers straight from the state machine and never advance a frame. The transform tests
 * compare addresses, because several objects in the tree share a name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/AnimatorExtension.h"
#include "level/TransformExtension.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/SceneObject.h"
#include "platform/io/Log.h"
#include "tests/level/LevelTestSupport.h"

namespace tako::leveltest {
namespace {

// Carries no data: it only gives the component search a type that no other object in the tree has.
class Marker : public Component {
    TAKO_COMPONENT(Marker, Component)
};

// Builds an animator with three triggers and one bool, so a test can tell clearing the triggers
// apart from resetting every parameter.
class AnimatorExtensionTest : public ::testing::Test {
protected:
    AnimatorExtensionTest() {
        auto controller = std::make_shared<AnimatorController>("Popup");
        controller->AddParameter({"Enter", AnimatorParameterKind::Trigger});
        controller->AddParameter({"isHidden", AnimatorParameterKind::Bool});
        controller->AddParameter({"Exit", AnimatorParameterKind::Trigger});
        controller->AddParameter({"Activate", AnimatorParameterKind::Trigger});
        // AddState returns the handle that SetDefaultState needs, so the state is added first; the
        // finished controller is handed to the animator last.
        controller->SetDefaultState(controller->AddState({"Idle"}));
        _animator = &SceneObject::Create("Popup").AddComponent<Animator>();
        _animator->SetController(controller);
    }

    EngineScope _engine;
    Animator* _animator = nullptr;
};

TEST_F(AnimatorExtensionTest, PlayingATriggerClearsEveryOtherPendingTrigger) {
    _animator->SetTrigger("Enter");
    _animator->SetTrigger("Activate");
    _animator->SetBool("isHidden", true);
    // Capturing starts after the setup calls, so the warning count covers only what the helper
    // does.
    LogCapture log;

    AnimatorExtension::PlayAnimationTrigger(*_animator, "Exit");

    const AnimatorStateMachine& machine = _animator->Machine();
    EXPECT_FALSE(machine.IsTriggerSet("Enter"));
    EXPECT_FALSE(machine.IsTriggerSet("Activate"));
    EXPECT_TRUE(machine.IsTriggerSet("Exit"));
    EXPECT_TRUE(_animator->GetBool("isHidden"));  // bools are left alone
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Clearing does not depend on the requested name: Enter is dropped even though the controller has
// no NoSuchTrigger to set in its place.
TEST_F(AnimatorExtensionTest, AnUnknownTriggerOnlyClearsThePendingOnes) {
    _animator->SetTrigger("Enter");
    AnimatorExtension::PlayAnimationTrigger(*_animator, "NoSuchTrigger");
    EXPECT_FALSE(_animator->Machine().IsTriggerSet("Enter"));
}

TEST_F(AnimatorExtensionTest, BoolsAreSetOnlyWhenTheAnimatorHasThem) {
    LogCapture log;
    AnimatorExtension::PlayAnimationBool(*_animator, "isHidden", true);
    AnimatorExtension::PlayAnimationBool(*_animator, "isNodeVisible", true);
    EXPECT_TRUE(_animator->GetBool("isHidden"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);  // a missing name is not written, so nothing warns
}

// The tree repeats the names Target and Shallow at different places, so that each lookup has a
// wrong candidate it could return if the search order changed.
class TransformExtensionTest : public ::testing::Test {
protected:
    // Root
    //   A            (Marker)
    //     Target     (deep, found before B's subtree only when nothing shallower matches)
    //     A1         (Marker)
    //   B (inactive) (Marker)
    //     Target
    //     Shallow
    //   Shallow      (a direct child of the root: wins over A/... and B/...)
    TransformExtensionTest()
        : _root(SceneObject::Create("Root")),
          _a(SceneObject::Create("A", &_root)),
          _aTarget(SceneObject::Create("Target", &_a)),
          _a1(SceneObject::Create("A1", &_a)),
          _b(SceneObject::Create("B", &_root)),
          _bTarget(SceneObject::Create("Target", &_b)),
          _bShallow(SceneObject::Create("Shallow", &_b)),
          _shallow(SceneObject::Create("Shallow", &_root)) {
        _root.AddComponent<Marker>();
        _a.AddComponent<Marker>();
        _a1.AddComponent<Marker>();
        _b.AddComponent<Marker>();
        // Only B itself is switched off; its children are never touched, yet they sit under an
        // inactive parent.
        _b.SetActive(false);
    }

    // Must stay the first member: members are initialised in declaration order, and the references
    // below create scene objects that need the engine already reset. It is also destroyed last.
    EngineScope _engine;
    SceneObject& _root;
    SceneObject& _a;
    SceneObject& _aTarget;
    SceneObject& _a1;
    SceneObject& _b;
    SceneObject& _bTarget;
    SceneObject& _bShallow;
    SceneObject& _shallow;
};

TEST_F(TransformExtensionTest, FindDeepChildPrefersADirectChildThenSearchesDepthFirst) {
    const Transform& root = _root.GetTransform();
    // B/Shallow comes earlier in depth-first order, but the root's own child wins. Target has no
    // direct match, so A's subtree is searched before B's and supplies the result.
    EXPECT_EQ(TransformExtension::FindDeepChild(root, "Shallow"), &_shallow.GetTransform());
    EXPECT_EQ(TransformExtension::FindDeepChild(root, "Target"), &_aTarget.GetTransform());
    EXPECT_EQ(TransformExtension::FindDeepChild(root, "A1"), &_a1.GetTransform());
    EXPECT_EQ(TransformExtension::FindDeepChild(_b.GetTransform(), "Target"), &_bTarget.GetTransform());
    EXPECT_EQ(TransformExtension::FindDeepChild(root, "Missing"), nullptr);
    // The starting transform is not a candidate for its own name.
    EXPECT_EQ(TransformExtension::FindDeepChild(root, "Root"), nullptr);
    EXPECT_EQ(TransformExtension::FindDeepChild(root, "A/Target"), nullptr);  // a name, not a path
}

TEST_F(TransformExtensionTest, FindDeepChildReachesInactiveChildren) {
    // Renaming A's child leaves the one under inactive B as the sole Target, so a search that
    // skipped inactive objects would return null here.
    _aTarget.SetName("Elsewhere");
    EXPECT_EQ(TransformExtension::FindDeepChild(_root.GetTransform(), "Target"), &_bTarget.GetTransform());
}

TEST_F(TransformExtensionTest, ComponentsOnlyInChildrenLeaveOutTheTransformsOwnObject) {
    // By default the result holds A and then A1, parent before child; Root has a Marker too but is
    // the starting object, and B is left out as inactive.
    const std::vector<Marker*> active = TransformExtension::GetComponentsOnlyInChildren<Marker>(_root.GetTransform());
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(&active[0]->Owner(), &_a);
    EXPECT_EQ(&active[1]->Owner(), &_a1);

    // Passing true admits inactive objects, and B lands third because A's whole subtree is visited
    // before its sibling.
    const std::vector<Marker*> all =
        TransformExtension::GetComponentsOnlyInChildren<Marker>(_root.GetTransform(), true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[2]->Owner(), &_b);

    // A1 has a Marker but no children, so its own component must not appear.
    EXPECT_TRUE(TransformExtension::GetComponentsOnlyInChildren<Marker>(_a1.GetTransform()).empty());
    // A type that is not a component still compiles as the template argument and yields an empty
    // list.
    EXPECT_TRUE(TransformExtension::GetComponentsOnlyInChildren<int>(_root.GetTransform()).empty());
}

}  // namespace
}  // namespace tako::leveltest
