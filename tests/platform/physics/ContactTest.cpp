/*
 * Runs the contact system over small scenes and compares the hook calls it makes, mostly in exact
 * order. Recorder components write one line per hook into a shared log; Step() empties that log,
 * runs one evaluation and returns a copy, so an expectation covers only that evaluation. Tests
 * move, switch or destroy colliders between steps and then state what the next step must deliver.
 * Two tests run whole engine frames instead, clear the log by hand and look at where the contact
 * lines fall.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/physics/ContactSystem.h"

namespace tako {
namespace {

using Strings = std::vector<std::string>;

// One log serves all recorders and Mover, so lines from different objects keep their true order.
// It outlives each test, which is why SetUp() empties it.
Strings& Log() {
    static Strings log;
    return log;
}

// Writes "<label> <hook> <other object's name>" for every contact hook; may run an action afterwards.
class Recorder : public Component {
    TAKO_COMPONENT(Recorder, Component)

public:
    // Kept apart from the object's name so that several recorders on one object can be told apart,
    // as T1 and T2 are in the delivery order test.
    std::string label;
    // May be empty. It can destroy or disable colliders in the middle of a step.
    std::function<void(const std::string& hook, Collider& other)> action;

    void TriggerEnter(Collider& other) override { Record("TriggerEnter", other); }
    void TriggerStay(Collider& other) override { Record("TriggerStay", other); }
    void TriggerExit(Collider& other) override { Record("TriggerExit", other); }
    void CollisionEnter(Collider& other) override { Record("CollisionEnter", other); }
    void CollisionExit(Collider& other) override { Record("CollisionExit", other); }

private:
    void Record(const std::string& hook, Collider& other) {
        // The line is written before the action runs, so the log shows the hook that caused a
        // change, and the other object's name is read before the action can destroy it.
        Log().push_back(label + " " + hook + " " + other.Owner().Name());
        if (action) {
            action(hook, other);
        }
    }
};

class Contacts : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        Log().clear();
    }

    // The recorder goes on the collider's object, not on the collider, so it hears the contacts of
    // every collider on that object. The order of Listen() calls on one object is the component
    // order that delivery follows.
    static Recorder& Listen(Collider& collider, const std::string& label) {
        auto& r = collider.Owner().AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    // One contact evaluation, as after a fixed step; returns what it logged.
    static Strings Step() {
        Log().clear();
        ContactSystem::Instance().Step();
        // Returned by value, so the result stays intact when a later Step() clears the log.
        return Log();
    }
    static int Count(const Strings& log, const std::string& text) {
        return static_cast<int>(std::count(log.begin(), log.end(), text));
    }
};

TEST_F(Contacts, EnterStayExitOverConsecutiveSteps) {
    auto& trigger = Sphere("T", {0, 0, 0}, 1, true);
    auto& solid = Box("S", {10, 0, 0}, {1, 1, 1});
    Listen(trigger, "T");
    Listen(solid, "S");
    EXPECT_TRUE(Step().empty());

    // The box is 1 wide, so its face lies at 1.5 - 0.5 = 1, exactly the sphere's radius: touching
    // without overlap already counts as contact.
    solid.GetTransform().SetPosition({1.5f, 0, 0});  // the box's face touches the sphere
    // The arriving step delivers the enter and the first stay together, with all enters before the
    // stays.
    EXPECT_EQ(Step(), (Strings{"T TriggerEnter S", "S TriggerEnter T", "T TriggerStay S", "S TriggerStay T"}));
    const int k = 4;
    for (int i = 1; i < k; ++i) {
        EXPECT_EQ(Step(), (Strings{"T TriggerStay S", "S TriggerStay T"})) << i;
    }
    solid.GetTransform().SetPosition({0, 10, 0});
    // The step that reports the exit gives no stay for that pair.
    EXPECT_EQ(Step(), (Strings{"T TriggerExit S", "S TriggerExit T"}));
    EXPECT_TRUE(Step().empty());
}

TEST_F(Contacts, LeavingAndComingBackBetweenStepsGivesNothingNew) {
    auto& trigger = Sphere("T", {0, 0, 0}, 1, true);
    auto& other = Sphere("O", {1, 0, 0}, 1, true);
    Listen(trigger, "T");
    // Makes the contact known; its enter lines are dropped, as the test is about what follows.
    Step();
    // Positions count only when a step evaluates them, so the stop at 50 leaves no trace and the
    // pair simply goes on.
    other.GetTransform().SetPosition({50, 0, 0});
    other.GetTransform().SetPosition({1, 0, 0});
    EXPECT_EQ(Step(), (Strings{"T TriggerStay O"}));
    // Arriving and leaving between two steps gives nothing either.
    auto& visitor = Sphere("V", {50, 0, 0}, 1);
    visitor.GetTransform().SetPosition({0, 0, 0});
    visitor.GetTransform().SetPosition({50, 0, 0});
    EXPECT_EQ(Step(), (Strings{"T TriggerStay O"}));
}

// Disabling, deactivating or destroying a collider differs from moving it away: the pair is
// dropped at once and neither side hears an exit. A collider that returns is therefore a new
// arrival, with an enter.
TEST_F(Contacts, LeavingTheWorldForgetsThePairWithoutExit) {
    struct Case {
        std::string name;
        std::function<void(Collider&)> leave;
        std::function<void(Collider&)> comeBack;  // empty when it cannot
    };
    const std::vector<Case> cases = {
        {"collider disabled", [](Collider& c) { c.SetEnabled(false); }, [](Collider& c) { c.SetEnabled(true); }},
        {"object deactivated", [](Collider& c) { c.Owner().SetActive(false); },
         [](Collider& c) { c.Owner().SetActive(true); }},
        {"parent deactivated", [](Collider& c) { c.Owner().Parent()->SetActive(false); },
         [](Collider& c) { c.Owner().Parent()->SetActive(true); }},
        {"collider destroyed", [](Collider& c) { Destroy(c); }, nullptr},
        {"object destroyed", [](Collider& c) { Destroy(c.Owner()); }, nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty world; otherwise the spheres of earlier cases would still
        // overlap the new ones.
        Engine::Instance().Reset();
        SceneObject& parent = SceneObject::Create("Parent");
        auto& trigger = Sphere("T", {0, 0, 0}, 1, true);
        auto& visitor = Sphere("V", {1, 0, 0}, 1, false, &parent);
        Listen(trigger, "T");
        Listen(visitor, "V");
        EXPECT_EQ(Count(Step(), "T TriggerEnter V"), 1) << c.name;

        // In the two destroying cases the visitor must not be used after this call, which is why
        // they have no way back.
        c.leave(visitor);
        EXPECT_TRUE(Step().empty()) << c.name;
        // The second empty step shows that the exit is not merely late.
        EXPECT_TRUE(Step().empty()) << c.name;
        if (c.comeBack) {
            c.comeBack(visitor);
            EXPECT_EQ(Step(), (Strings{"T TriggerEnter V", "V TriggerEnter T", "T TriggerStay V", "V TriggerStay T"}))
                << c.name;
        }
    }
}

// The trigger's object hears first (of two triggers, the lower id); within an object in component order,
// disabled components included; each hears the other collider.
TEST_F(Contacts, DeliveryOrderAndReceivers) {
    // Creating the solid first makes the two rules disagree: by id it would hear first, yet the
    // trigger's recorders lead.
    auto& solid = Sphere("Solid", {0, 0, 0}, 1);  // lower id than the trigger
    auto& trigger = Sphere("Trigger", {1, 0, 0}, 1, true);
    Listen(solid, "S1");
    Listen(solid, "S2").SetEnabled(false);
    Listen(trigger, "T1");
    Listen(trigger, "T2");
    EXPECT_EQ(Step(), (Strings{"T1 TriggerEnter Solid", "T2 TriggerEnter Solid", "S1 TriggerEnter Trigger",
                               "S2 TriggerEnter Trigger", "T1 TriggerStay Solid", "T2 TriggerStay Solid",
                               "S1 TriggerStay Trigger", "S2 TriggerStay Trigger"}));

    Engine::Instance().Reset();
    auto& first = Sphere("First", {0, 0, 0}, 1, true);
    auto& second = Sphere("Second", {1, 0, 0}, 1, true);
    // Recorders are attached in reverse, so A leading B can only come from the order of the
    // colliders.
    Listen(second, "B");
    Listen(first, "A");
    EXPECT_EQ(Step(), (Strings{"A TriggerEnter Second", "B TriggerEnter First", "A TriggerStay Second",
                               "B TriggerStay First"}));
}

TEST_F(Contacts, SolidPairsGetCollisionEnterAndExitOnly) {
    auto& a = Box("A", {0, 0, 0}, {2, 2, 2});
    auto& b = Box("B", {5, 0, 0}, {2, 2, 2}, Quat::Euler(0, 45, 0));
    Listen(b, "B");
    Listen(a, "A");
    EXPECT_TRUE(Step().empty());
    // Turned by 45 degrees, B reaches sqrt(2), about 1.41, along x. At 2.3 its edge stands at
    // about 0.89, inside A's face at 1.
    b.GetTransform().SetPosition({2.3f, 0, 0});  // the turned box's edge reaches into A's face
    EXPECT_EQ(Step(), (Strings{"A CollisionEnter B", "B CollisionEnter A"}));
    // A lasting solid contact logs nothing; Recorder overrides no stay hook for solid pairs.
    EXPECT_TRUE(Step().empty());
    // The edge now stands at 1.01, just 0.01 clear of A's face, so the exit depends on the true
    // turned shape.
    b.GetTransform().SetPosition({1 + std::sqrt(2.0f) + 0.01f, 0, 0});
    EXPECT_EQ(Step(), (Strings{"A CollisionExit B", "B CollisionExit A"}));
}

TEST_F(Contacts, ExitsThenEntersThenStaysEachByIds) {
    // Created in the order H, A, B, C, D, E, so ids follow the alphabet. Spheres near the hub at
    // the same time are at least 1.41 apart, more than their radii's sum of 1, so each one meets
    // the hub alone.
    auto& hub = Sphere("H", {0, 0, 0}, 1, true);
    auto& a = Sphere("A", {1, 0, 0}, 0.5f);
    auto& b = Sphere("B", {20, 0, 0}, 0.5f);
    auto& c = Sphere("C", {0, 1, 0}, 0.5f);
    auto& d = Sphere("D", {30, 0, 0}, 0.5f);
    auto& e = Sphere("E", {0, 0, 1}, 0.5f);
    for (Collider* col : {static_cast<Collider*>(&hub), static_cast<Collider*>(&a), static_cast<Collider*>(&b),
                          static_cast<Collider*>(&c), static_cast<Collider*>(&d), static_cast<Collider*>(&e)}) {
        Listen(*col, col->Owner().Name());
    }
    Step();
    // E and A leave, D and B arrive; C stays.
    e.GetTransform().SetPosition({0, 0, 40});
    a.GetTransform().SetPosition({0, 0, 50});
    d.GetTransform().SetPosition({0, -1, 0});
    b.GetTransform().SetPosition({-1, 0, 0});
    EXPECT_EQ(Step(), (Strings{"H TriggerExit A", "A TriggerExit H", "H TriggerExit E", "E TriggerExit H",
                               "H TriggerEnter B", "B TriggerEnter H", "H TriggerEnter D", "D TriggerEnter H",
                               "H TriggerStay B", "B TriggerStay H", "H TriggerStay C", "C TriggerStay H",
                               "H TriggerStay D", "D TriggerStay H"}));
}

TEST_F(Contacts, EventsOfCollidersGoneEarlierInTheStepAreSkipped) {
    auto& hub = Sphere("H", {0, 0, 0}, 1, true);
    auto& a = Sphere("A", {1, 0, 0}, 0.5f);
    auto& b = Sphere("B", {-1, 0, 0}, 0.5f);
    auto& c = Sphere("C", {0, 1, 0}, 0.5f);
    Listen(a, "A");
    Listen(b, "B");
    Listen(c, "C");
    // H hears A's arrival first and removes B (destroyed) and C (disabled) before their events come up.
    Listen(hub, "H").action = [&](const std::string& hook, Collider& other) {
        // Limited to A's enter because b is a dead reference once its object is destroyed. A stays
        // in contact, so the enter does not come again.
        if (hook == "TriggerEnter" && other.Owner().Name() == "A") {
            Destroy(b.Owner());
            c.SetEnabled(false);
        }
    };
    // The stays are affected too: B and C were overlapping when the step began, but get no stay
    // line.
    EXPECT_EQ(Step(), (Strings{"H TriggerEnter A", "A TriggerEnter H", "H TriggerStay A", "A TriggerStay H"}));
    EXPECT_EQ(Step(), (Strings{"H TriggerStay A", "A TriggerStay H"}));

    // Within one event: a receiver switches off the other collider, so the rest of the event is skipped (the
    // next component of the same object and the other object).
    Listen(hub, "H2").action = [&](const std::string& hook, Collider& other) {
        if (hook == "TriggerStay") {
            other.SetEnabled(false);
        }
    };
    Listen(hub, "H3");
    EXPECT_EQ(Step(), (Strings{"H TriggerStay A", "H2 TriggerStay A"}));
    // A was the hub's last contact, and disabling it dropped the pair without an exit.
    EXPECT_TRUE(Step().empty());
}

TEST_F(Contacts, SwitchingIsTriggerEndsTheContactAndStartsTheOtherKind) {
    auto& a = Sphere("A", {0, 0, 0}, 1);
    auto& b = Sphere("B", {1, 0, 0}, 1);
    Listen(a, "A");
    EXPECT_EQ(Step(), (Strings{"A CollisionEnter B"}));
    // The pair still overlaps, but its kind is part of the contact: the next step closes the solid
    // one and opens a trigger one, with its first stay.
    b.SetIsTrigger(true);
    EXPECT_EQ(Step(), (Strings{"A CollisionExit B", "A TriggerEnter B", "A TriggerStay B"}));
}

// The kept list of trigger pairs follows every change: a pair that leaves and joins again in one step, one that
// turns solid and back, one that ends, one that begins; each stays once, by ids, and the solid one not at all.
TEST_F(Contacts, StaysFollowTheTriggerPairsThroughChanges) {
    auto& hub = Sphere("H", {0, 0, 0}, 1);
    auto& a = Sphere("A", {1, 0, 0}, 0.5f, true);
    auto& b = Sphere("B", {0, 1, 0}, 0.5f, true);
    auto& c = Sphere("C", {0, 0, 1}, 0.5f, true);
    auto& d = Sphere("D", {40, 0, 0}, 0.5f, true);
    Listen(hub, "H");
    EXPECT_EQ(Step(), (Strings{"H TriggerEnter A", "H TriggerEnter B", "H TriggerEnter C", "H TriggerStay A",
                               "H TriggerStay B", "H TriggerStay C"}));
    // Unlike moving away and back, disabling and enabling between steps breaks the pair, so A
    // enters again without an exit.
    a.SetEnabled(false);
    a.SetEnabled(true);
    b.SetIsTrigger(false);
    c.GetTransform().SetPosition({0, 0, 30});
    // B's exit uses the old kind and its enter the new one. Enters are sorted by id across both
    // kinds, so A's trigger line precedes B's collision line.
    EXPECT_EQ(Step(), (Strings{"H TriggerExit B", "H TriggerExit C", "H TriggerEnter A", "H CollisionEnter B",
                               "H TriggerStay A"}));
    b.SetIsTrigger(true);
    d.GetTransform().SetPosition({-1, 0, 0});
    // B rejoins the stays between A and D, in its place by id and not at the end.
    EXPECT_EQ(Step(), (Strings{"H CollisionExit B", "H TriggerEnter B", "H TriggerEnter D", "H TriggerStay A",
                               "H TriggerStay B", "H TriggerStay D"}));
    EXPECT_EQ(Step(), (Strings{"H TriggerStay A", "H TriggerStay B", "H TriggerStay D"}));
}

// Mover walks into a trigger in its FixedStep(); the contact follows in the same fixed step.
class Mover : public Component {
    TAKO_COMPONENT(Mover, Component)

public:
    int steps = 0;
    void FixedStep() override {
        ++steps;
        Log().push_back(std::string("FixedStep ").append(std::to_string(steps)));
        // Jumping in the second step leaves one step without contact before it, so the enter can
        // be tied to the move.
        if (steps == 2) {
            GetTransform().SetPosition({0, 0, 0});
        }
    }
};

TEST_F(Contacts, EvaluatedAfterTheFixedStepHooks) {
    Time::SetFixedDelta(0.02f);
    Listen(Sphere("T", {0, 0, 0}, 1, true), "T");
    auto& mover = Sphere("M", {10, 0, 0}, 1);
    mover.Owner().AddComponent<Mover>();
    Log().clear();
    for (int i = 0; i < 4; ++i) {
        Engine::Instance().Frame(0.02);
    }
    // A reference, not a copy: the iterators below stay valid because nothing is logged after the
    // frames.
    const Strings& log = Log();
    const auto enter = std::find(log.begin(), log.end(), "T TriggerEnter M");
    const auto second = std::find(log.begin(), log.end(), "FixedStep 2");
    const auto third = std::find(log.begin(), log.end(), "FixedStep 3");
    ASSERT_NE(enter, log.end());
    // Finding step 3 also proves that step 2 was logged, since the counter rises by one per call.
    ASSERT_NE(third, log.end());
    // The enter must lie between the two lines: after the hook that moved the sphere, and before
    // the next fixed step.
    EXPECT_LT(second, enter);
    EXPECT_LT(enter, third);
}

TEST_F(Contacts, PairsOverlappingWhenASceneActivatesEnterOnTheFirstStep) {
    Scenes::Register("PhysicsContactScene", [] {
        SceneObject& t = SceneObject::Create("T");
        t.AddComponent<SphereCollider>().SetIsTrigger(true);
        t.AddComponent<Recorder>().label = "T";
        SceneObject& o = SceneObject::Create("O");
        o.GetTransform().SetPosition({0.5f, 0, 0});
        o.AddComponent<SphereCollider>();
    });
    Scenes::Load("PhysicsContactScene");
    // Cleared before the frames run, so an enter delivered during Load() itself would be missed
    // and fail the count below.
    Log().clear();
    for (int i = 0; i < 8; ++i) {
        Engine::Instance().Frame(Time::FixedDelta());
    }
    Scenes::Unregister("PhysicsContactScene");
    EXPECT_EQ(Count(Log(), "T TriggerEnter O"), 1);
    // Only a lower bound, so the test does not depend on how many fixed steps the eight frames
    // hold.
    EXPECT_GE(Count(Log(), "T TriggerStay O"), 1);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().front(), "T TriggerEnter O");
}

}  // namespace
}  // namespace tako

namespace tako {
namespace {

TEST_F(Contacts, CollidersOfOneBodyNeverTouchEachOther) {
    // A trigger child inside its parent's box, a second collider on the same object, and a stranger.
    auto& parent = Box("Friend", {0, 0, 0}, {4, 4, 4});
    auto& own = parent.Owner().AddComponent<SphereCollider>();
    own.SetRadius(1);
    own.SetIsTrigger(true);
    auto& child = Sphere("Trigger", {0, 0, 0}, 1, true);
    child.Owner().GetTransform().SetParent(&parent.GetTransform());
    auto& grandchild = Sphere("Deep", {0, 0, 0}, 1, true);
    grandchild.Owner().GetTransform().SetParent(&child.GetTransform());
    Listen(parent, "F");
    Listen(child, "T");
    Listen(grandchild, "D");
    // Four colliders overlap at the origin, three of them triggers, yet nothing is reported: a
    // shared object or parent chain rules the pair out.
    EXPECT_TRUE(Step().empty());

    auto& stranger = Sphere("Tako", {20, 0, 0}, 1);
    Listen(stranger, "K");
    stranger.GetTransform().SetPosition({0, 0, 0});
    Strings enters;
    for (const std::string& line : Step()) {
        // Stay lines are left out, and the rest is sorted as text below, because this test is
        // about which pairs exist and not about their order.
        if (line.find("Enter") != std::string::npos) enters.push_back(line);
    }
    // Only the stranger's pairs, none inside the friend's own hierarchy.
    std::sort(enters.begin(), enters.end());
    // The stranger meets four colliders, two lines each. F hears it twice, once for the solid box
    // and once for the trigger sphere on the same object.
    EXPECT_EQ(enters, (Strings{"D TriggerEnter Tako", "F CollisionEnter Tako", "F TriggerEnter Tako",
                               "K CollisionEnter Friend", "K TriggerEnter Deep", "K TriggerEnter Friend",
                               "K TriggerEnter Trigger", "T TriggerEnter Tako"}));
}

}  // namespace
}  // namespace tako
