/*
 * Checks how component routines are scheduled: when they first run, how long their waits last, in
 * what order they resume and what stops them. Routines on Host append a tag and often the current
 * frame number to one shared log, while CoreTest::Frames moves the engine on. The usual pattern is
 * to start routines through StartRoutine, advance some frames and compare the whole log, so an
 * extra, missing or misplaced resume shows up. An entry marked @0 was written before the first
 * frame, inside StartRoutine itself.
 */
#include <stdexcept>

#include "CoreTestSupport.h"
#include "platform/core/Routine.h"

namespace tako::test {
namespace {

std::vector<std::string>& Trace() { return HookLog(); }

class Host : public Component {
    TAKO_COMPONENT(Host, Component)
public:
    int steps = 0;
    // Set by the test once StartRoutine has returned, so a routine can rely on it only after its
    // first wait.
    RoutineHandle self;

    // The tag is taken by value because the coroutine frame then keeps its own copy; a reference
    // to a temporary argument would dangle after the first suspension.
    Routine Seconds(std::string tag, double seconds, int times) {
        Trace().push_back(tag + ".begin@" + std::to_string(Time::FrameCount()));
        for (int i = 0; i < times; ++i) {
            co_await WaitSeconds{seconds};
            Trace().push_back(tag + "@" + std::to_string(Time::FrameCount()));
        }
    }
    Routine Frames(std::string tag, int times) {
        for (int i = 0; i < times; ++i) {
            co_await NextFrame{};
            Trace().push_back(tag + "@" + std::to_string(Time::FrameCount()));
        }
    }
    Routine EndFrames(std::string tag, int times) {
        for (int i = 0; i < times; ++i) {
            co_await EndOfFrame{};
            Trace().push_back(tag + "@" + std::to_string(Time::FrameCount()));
        }
    }
    Routine FixedSteps(int times) {
        for (int i = 0; i < times; ++i) {
            co_await NextFixedStep{};
            // Counts fixed steps, not frames: one long frame can raise it more than once.
            ++steps;
            Trace().push_back("step@" + std::to_string(Time::FrameCount()));
        }
    }
    Routine Child(std::string tag, bool wait) {
        Trace().push_back(tag + ".child.begin");
        if (wait) {
            co_await NextFrame{};
        }
        Trace().push_back(tag + ".child.end@" + std::to_string(Time::FrameCount()));
    }
    Routine Parent(std::string tag, bool childWaits) {
        Trace().push_back(tag + ".parent.begin");
        co_await Child(tag, childWaits);
        Trace().push_back(tag + ".parent.after@" + std::to_string(Time::FrameCount()));
    }
    // Builds a chain of depth + 1 routines in which only the innermost waits. When that one
    // resumes, each level finishes and hands control to its parent, so Nest(2) adds 3 to steps.
    Routine Nest(int depth) {
        if (depth > 0) {
            co_await Nest(depth - 1);
        } else {
            co_await NextFrame{};
        }
        ++steps;
    }
    Routine Throwing() {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    // The unreachable co_return is what makes this function a coroutine. Without it the exception
    // would leave the plain call instead of travelling through the co_await in Catching.
    Routine ThrowingChild() { throw std::logic_error("child failed"); co_return; }
    Routine Catching() {
        try {
            co_await ThrowingChild();
        } catch (const std::logic_error& e) {
            Trace().push_back(std::string("caught ") + e.what());
        }
        // C++ does not allow co_await inside a catch handler, so the wait comes after it.
        co_await NextFrame{};
        Trace().push_back("after catch");
    }
    Routine StopsItself() {
        // This wait lets StartRoutine return and the test store the handle in self. Without it,
        // self would still be empty and the stop below would do nothing.
        co_await NextFrame{};
        Trace().push_back("before stop");
        StopRoutine(self);
        Trace().push_back("still runs to its wait");
        co_await NextFrame{};
        Trace().push_back("never");
    }
    Routine Until(std::function<bool()> condition) {
        co_await WaitUntil{std::move(condition)};
        Trace().push_back("until@" + std::to_string(Time::FrameCount()));
    }
    Routine While(std::function<bool()> condition) {
        co_await WaitWhile{std::move(condition)};
        Trace().push_back("while@" + std::to_string(Time::FrameCount()));
    }
};

class RoutineTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        object = &SceneObject::Create("Host");
        host = &object->AddComponent<Host>();
    }
    SceneObject* object = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
    host->StartRoutine(host->Seconds("a", 1.0, 1));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a.begin@0"}));
}

TEST_F(RoutineTest, EveryWaitTakesAtLeastOneFrame) {
    struct Case {
        double seconds;
        int times;
        double dt;
        std::vector<int> resumeFrames;
    };
    // Waits last whole frames, and each is measured from the frame that ended the one before. At
    // 0.02 s per frame, 0.01 s costs a full frame each time (1, 2, 3) and 0.1 s costs five (5,
    // then 10). In the last row three frames of 1/60 s add up to 0.05 s, so rounding must not push
    // the resume to frame 4.
    const std::vector<Case> cases = {
        {0.0, 3, 0.02, {1, 2, 3}},
        {0.01, 3, 0.02, {1, 2, 3}},
        {0.01, 10, 0.02, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {0.1, 2, 0.02, {5, 10}},
        {0.05, 1, 1.0 / 60.0, {3}},
    };
    for (const Case& c : cases) {
        // Puts the frame count back to 0 for each row, which then uses an object and Host of its
        // own instead of those from SetUp.
        Engine::Instance().Reset();
        Trace().clear();
        SceneObject& o = SceneObject::Create("H");
        Host& h = o.AddComponent<Host>();
        h.StartRoutine(h.Seconds("w", c.seconds, c.times));
        // Runs two frames past the last expected resume, so a routine that resumed too often would
        // show in the log.
        CoreTest::Frames(c.resumeFrames.back() + 2, c.dt);
        std::vector<std::string> expected = {"w.begin@0"};
        for (int f : c.resumeFrames) {
            expected.push_back("w@" + std::to_string(f));
        }
        EXPECT_EQ(Trace(), expected) << c.seconds << " x" << c.times;
    }
}

TEST_F(RoutineTest, EqualWaitsResumeInTheOrderTheyBegan) {
    Host& other = SceneObject::Create("Other").AddComponent<Host>();
    // b starts before a although its host was created later, so the expected order follows the
    // start of the wait and not the age of the host. The zero-second wait of s takes its turn
    // behind both.
    other.StartRoutine(other.Frames("b", 2));
    host->StartRoutine(host->Frames("a", 2));
    host->StartRoutine(host->Seconds("s", 0.0, 1));
    CoreTest::Frames(2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"s.begin@0", "b@1", "a@1", "s@1", "b@2", "a@2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheNextFrame) {
    host->StartRoutine(host->EndFrames("e", 3));
    CoreTest::Frames(3);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"e@1", "e@2", "e@3"}));
}

TEST_F(RoutineTest, FixedStepWaitsFollowSteps) {
    host->StartRoutine(host->FixedSteps(100));
    // The counts fit a fixed step of 0.02 s with unused time carried over: 0.05 gives two steps
    // and leaves 0.01, the next 0.005 makes 0.015 and no step, and the last makes 0.02 and the
    // third step.
    CoreTest::Frames(1, 0.05);
    EXPECT_EQ(host->steps, 2);
    CoreTest::Frames(1, 0.005);
    EXPECT_EQ(host->steps, 2);  // no step in this frame
    CoreTest::Frames(1, 0.005);
    EXPECT_EQ(host->steps, 3);
}

TEST_F(RoutineTest, NestedRoutinesRunInlineAndResumeTheParentAtOnce) {
    host->StartRoutine(host->Parent("x", false));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"x.parent.begin", "x.child.begin", "x.child.end@0",
                                                 "x.parent.after@0"}));
    Trace().clear();
    // Here the child suspends, so StartRoutine returns with the parent still waiting. In frame 1
    // the child ends and the parent goes on in that same frame, not one later.
    host->StartRoutine(host->Parent("y", true));
    EXPECT_EQ(Trace(), (std::vector<std::string>{"y.parent.begin", "y.child.begin"}));
    CoreTest::Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"y.parent.begin", "y.child.begin", "y.child.end@1",
                                                 "y.parent.after@1"}));
}

TEST_F(RoutineTest, DeepNestingWithoutWaitsDoesNotGrowTheStack) {
    // Symmetric transfer needs the compiler's tail calls, which AddressSanitizer turns off: there the chain is
    // checked for its results only, at a depth any stack holds.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int depth = 1000;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    constexpr int depth = 1000;
#else
    constexpr int depth = 20000;
#endif
#else
    constexpr int depth = 20000;
#endif
    // Starting descends to the innermost routine, and the single frame after it runs the whole way
    // back up.
    host->StartRoutine(host->Nest(depth));
    CoreTest::Frames(1);
    EXPECT_EQ(host->steps, depth + 1);
}

TEST_F(RoutineTest, StopRules) {
    RoutineHandle a = host->StartRoutine(host->Frames("a", 5));
    RoutineHandle b = host->StartRoutine(host->Frames("b", 5));
    EXPECT_TRUE(b.IsRunning());
    Host& other = SceneObject::Create("Other").AddComponent<Host>();
    RoutineHandle c = other.StartRoutine(other.Frames("c", 5));
    EXPECT_TRUE(a.IsRunning());
    CoreTest::Frames(1);
    host->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    host->StopRoutine(a);                // again: harmless
    host->StopRoutine(RoutineHandle{});  // empty: harmless
    host->StopRoutine(c);                // another host's routine: untouched
    CoreTest::Frames(1);
    host->StopAllRoutines();
    CoreTest::Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a@1", "b@1", "c@1", "b@2", "c@2", "c@3"}));
    EXPECT_TRUE(c.IsRunning());
    // Neither this parent nor its child waits, so the routine is over when StartRoutine returns:
    // its handle is not empty, yet not running.
    RoutineHandle done = host->StartRoutine(host->Parent("z", false));
    EXPECT_FALSE(done.IsEmpty());
    EXPECT_FALSE(done.IsRunning());
    host->StopRoutine(done);  // finished: harmless
}

TEST_F(RoutineTest, StopFromInsideItsOwnStepTakesEffectAtTheNextSuspension) {
    host->self = host->StartRoutine(host->StopsItself());
    CoreTest::Frames(2);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"before stop", "still runs to its wait"}));
}

TEST_F(RoutineTest, OwnershipDeactivationAndDestroyStopButDisableDoesNot) {
    RoutineHandle h = host->StartRoutine(host->Frames("a", 10));
    // Disabling the component leaves the routine scheduled, so a@1 is written meanwhile.
    // Deactivating the object ends it at once, without waiting for a frame.
    host->SetEnabled(false);
    CoreTest::Frames(1);
    EXPECT_TRUE(h.IsRunning());
    host->SetEnabled(true);
    object->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    object->SetActive(true);
    CoreTest::Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a@1"}));  // no resume on reactivation

    RoutineHandle k = host->StartRoutine(host->Frames("k", 10));
    Destroy(*object);
    EXPECT_FALSE(k.IsRunning());
}

TEST_F(RoutineTest, StartingOnAnInactiveHostFails) {
    object->SetActive(false);
    LogCapture capture;
    // Seconds logs its begin entry before it waits, so an empty log proves that the body did not
    // start.
    RoutineHandle h = host->StartRoutine(host->Seconds("never", 0.0, 1));
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

TEST_F(RoutineTest, ExceptionsEndTheRoutineAndAreLogged) {
    LogCapture capture;
    RoutineHandle h = host->StartRoutine(host->Throwing());
    CoreTest::Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "std::runtime_error: routine failed"));
    EXPECT_EQ(Engine::Instance().CaughtExceptionCount(), 1);

    host->StartRoutine(host->Catching());
    CoreTest::Frames(1);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"caught child failed", "after catch"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitWhileAreCheckedOncePerFrame) {
    int counter = 0;
    // The condition counts its own calls. Reaching 3 in frame 3 means one check per frame and none
    // at the start; still being 3 after frame 4 means no check once the wait is over.
    host->StartRoutine(host->Until([&counter] { return ++counter >= 3; }));
    bool hold = true;
    host->StartRoutine(host->While([&hold] { return hold; }));
    CoreTest::Frames(2);
    hold = false;
    CoreTest::Frames(2);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"until@3", "while@3"}));
}

}  // namespace
}  // namespace tako::test
