/*
 * Pins down how an Event stores and calls its entries, and when a Ref turns null. The event tests
 * share one pattern: listeners append to a local vector, the event is changed and invoked, and the
 * vector shows who ran and in what order. The later tests destroy a component or load another
 * scene and check that old refs read null, then that ids keep counting across a Reset.
 */
#include <stdexcept>

#include "CoreTestSupport.h"
#include "platform/core/Event.h"
#include "platform/core/Exceptions.h"

namespace tako::test {
namespace {

class Listener : public Component {
    TAKO_COMPONENT(Listener, Component)
public:
    std::string name;
    // Borrowed from the test and set before any invoke, since OnA and OnB dereference it without a
    // check.
    std::vector<std::string>* out = nullptr;
    void OnA(int v) { out->push_back(name + ".A" + std::to_string(v)); }
    void OnB(int v) { out->push_back(name + ".B" + std::to_string(v)); }
};

class LoudListener : public Listener {
    TAKO_COMPONENT(LoudListener, Listener)
public:
    // Here `this` is a LoudListener* while the method belongs to Listener, so Add and Remove have
    // to accept a target of a derived class.
    void Subscribe(Event<int>& e) { e.Add(this, &Listener::OnA); }
    void Unsubscribe(Event<int>& e) { e.Remove(this, &Listener::OnA); }
};

class EventRefTest : public CoreTest {};

TEST_F(EventRefTest, SubclassesAddBaseMembers) {
    std::vector<std::string> calls;
    LoudListener& l = SceneObject::Create("L").AddComponent<LoudListener>();
    l.name = "l";
    l.out = &calls;
    Event<int> e;
    l.Subscribe(e);
    Listener* asBase = &l;
    e.Add(asBase, &Listener::OnA);
    e.Invoke(1);
    l.Unsubscribe(e);  // same target and member as the entry added through the base pointer
    // Two equal entries went in, so it takes two removals before the second Invoke reaches nobody.
    l.Unsubscribe(e);
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"l.A1", "l.A1"}));
    EXPECT_TRUE(e.Empty());
}

TEST_F(EventRefTest, RemoveTakesTheLastEqualEntry) {
    std::vector<std::string> calls;
    Listener& x = SceneObject::Create("X").AddComponent<Listener>();
    Listener& y = SceneObject::Create("Y").AddComponent<Listener>();
    x.name = "x";
    y.name = "y";
    x.out = y.out = &calls;
    struct Step {
        char op;  // '+' add, '-' remove
        Listener* target;
        void (Listener::*method)(int);
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // In the first case the entries are x, y, x. Removing the last x leaves x, y; removing the
    // first one would leave y, x and fail the comparison.
    const std::vector<Case> cases = {
        {{{'+', &x, &Listener::OnA}, {'+', &y, &Listener::OnA}, {'+', &x, &Listener::OnA}, {'-', &x, &Listener::OnA}},
         {"x.A1", "y.A1"}},
        {{{'+', &x, &Listener::OnA}, {'+', &x, &Listener::OnB}, {'-', &x, &Listener::OnA}}, {"x.B1"}},
        {{{'+', &x, &Listener::OnA}, {'-', &y, &Listener::OnA}}, {"x.A1"}},  // absent: nothing
        {{{'-', &x, &Listener::OnA}}, {}},
        {{{'+', &x, &Listener::OnA}, {'+', &x, &Listener::OnA}}, {"x.A1", "x.A1"}},  // duplicates allowed
    };
    for (const Case& c : cases) {
        Event<int> e;
        for (const Step& s : c.steps) {
            if (s.op == '+') {
                e.Add(s.target, s.method);
            } else {
                e.Remove(s.target, s.method);
            }
        }
        calls.clear();
        e.Invoke(1);
        EXPECT_EQ(calls, c.expected);
    }
}

void FreeHandler(int) {}

TEST_F(EventRefTest, InvokeUsesASnapshotAndSurvivesThrowsAndDestroyedTargets) {
    std::vector<std::string> calls;
    Listener& x = SceneObject::Create("X").AddComponent<Listener>();
    Listener& y = SceneObject::Create("Y").AddComponent<Listener>();
    x.name = "x";
    y.name = "y";
    x.out = y.out = &calls;
    Event<int> e;
    // Changes the event while it is being invoked and then throws, which checks both that the
    // running invoke ignores the new entry and that x, next in line, still gets its call.
    Event<int>::Token token = e.AddListener([&](int) {
        calls.push_back("lambda");
        e.Add(&y, &Listener::OnB);  // takes effect from the next invoke
        throw std::runtime_error("listener failed");
    });
    e.Add(&x, &Listener::OnA);
    e.Add(&FreeHandler);
    LogCapture capture;
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"lambda", "x.A2"}));
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "listener failed"));
    e.RemoveListener(token);
    e.Remove(&FreeHandler);
    // The entry for x stays in the event, so the next Invoke has to pass over a destroyed target.
    Destroy(x.Owner());
    calls.clear();
    e.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"y.B3"}));
    // Four entries were added and two removed. The one for the destroyed x still counts, although
    // Invoke skips it.
    EXPECT_EQ(e.Count(), 2);
}

TEST_F(EventRefTest, RefsReadNullOnceTheTargetIsGone) {
    SceneObject& o = SceneObject::Create("O");
    Listener& l = o.AddComponent<Listener>();
    Ref<SceneObject> objectRef = o;
    Ref<Listener> listenerRef = l;
    Ref<Component> baseRef = listenerRef;
    Ref<Transform> transformRef = o.GetTransform();
    Ref<SceneObject> empty;
    EXPECT_TRUE(objectRef);
    EXPECT_EQ(baseRef.Get(), &l);
    EXPECT_EQ(listenerRef->name, "");
    EXPECT_TRUE(empty == nullptr);
    EXPECT_THROW((void)empty->Name(), NullReference);

    Destroy(l);
    EXPECT_FALSE(listenerRef);
    EXPECT_FALSE(baseRef);
    EXPECT_TRUE(objectRef);
    EXPECT_THROW((void)listenerRef->name, NullReference);
    Ref<Listener> late = &l;  // made from a destroyed target: null
    EXPECT_FALSE(late);

    Scenes::Register("Next", [] {});
    Scenes::Load("Next");
    // The fixture sets two headless load frames, so three frames are enough to get past the scene
    // switch that destroys O.
    Frames(3);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(transformRef);
    // A new object may reuse the slot; old handles still read null.
    SceneObject& again = SceneObject::Create("Again");
    EXPECT_FALSE(objectRef);
    EXPECT_TRUE(Ref<SceneObject>(again));
}

TEST_F(EventRefTest, IdsComeFromOneCounterThatIsNeverReset) {
    const int first = SceneObject::Create("A").Id();
    SceneObject& b = SceneObject::Create("B");
    EXPECT_EQ(b.Id(), first + 2);  // A's transform took first + 1
    EXPECT_EQ(b.GetTransform().Id(), first + 3);
    const int last = b.GetTransform().Id();
    // A Reset must not rewind the counter: B's transform took first + 3, so C gets first + 4.
    Engine::Instance().Reset();
    EXPECT_EQ(SceneObject::Create("C").Id(), last + 1);
    EXPECT_GT(first, 0);
}

}  // namespace
}  // namespace tako::test
