/*
 * Drives PlayerInput by calling its handlers directly and compares the calls that recorders leave
 * in the shared Heard() list, in exact order. The Presses tests place spheres along a press ray
 * and check which tappable gets selected and what release or cancel does. The Gates tests check
 * when swipe, tap and pinch calls pass, including under the swipe lock, timed disabling and input
 * holds. The SimulatedSwipes tests start swipes that the input runs by itself over several frames.
 * Each group builds its own frame at 45 degrees in SetUp, and Heard() must be emptied whenever
 * earlier calls would spoil an exact comparison.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"

namespace tako::test {

// Stand-ins for the tappable friend and cage types, registered under the names the press looks for.
class ConductorFriend : public TestTappable {
    TAKO_COMPONENT(ConductorFriend, TestTappable)
};
// Adds no behaviour to TestTappable: the tests tell a cage part from a plain node by this type
// alone, and by where in the cage's hierarchy it hangs.
class CageTap : public TestTappable {
    TAKO_COMPONENT(CageTap, TestTappable)
};

namespace {

using Strings = std::vector<std::string>;

// Its gate is fixed open, so whatever silences it in a test comes from the input's own pinch gate.
class PinchRecorder : public Component, public IPinchableObserver {
    TAKO_COMPONENT(PinchRecorder, Component)

public:
    bool CanPinch() const override { return true; }
    void SetCanPinch(bool) override {}
    void OnPinchEnter(PlayerInput&) override { Heard().push_back("PinchEnter"); }
    void OnPinching(PlayerInput& input) override {
        // Four characters are kept, sign included: 0.4 prints as 0.400000 and becomes 0.40, while
        // -0.2 becomes -0.2. Expected strings must follow this cut.
        Heard().push_back("Pinching(" + std::to_string(input.CurrentPinchDelta()).substr(0, 4) + ")");
    }
    void OnPinchRelease(PlayerInput&) override { Heard().push_back("PinchRelease"); }
};

// The view at 45 degrees: the seam is at the screen centre, the inside face F0 on the left, the outside face F1
// on the right.
const Vec2 kInsidePoint{320.0f, 360.0f};
const Vec2 kOutsidePoint{960.0f, 360.0f};
// Distances along the press ray that fall in the bands of the outside and the inside face. The
// tests that press the outside point vary the depth between 350 and 400 and still stay in the
// outside band.
constexpr float kOutsideDepth = 380.0f;
constexpr float kInsideDepth = 726.0f;

// Frame for the selection tests. Presses go straight to the input's handler, so no pointer source
// or frame has to run between a press and its check.
class Presses : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Both types must be registered before the first press. Tests that reset the engine do not
        // register them again, so they count on the registrations outliving a reset.
        TypeRegistry::Register<ConductorFriend>();
        TypeRegistry::Register<CageTap>();
        BuildFrame({.startAngle = 45.0f});
        Frames(1);
    }
    // Sends only the selecting half of a press. What it selects stays in the touched list until
    // another press, a release or a cancel changes it.
    void Press(Vec2 point) { _input->onSelectEnter(Vec3(point, 0.0f)); }
    // Gives a name only when exactly one entry is touched and it is not null, so comparing with a
    // name also proves that nothing else was selected. The count is tested first, which keeps the
    // index valid on an empty list.
    std::string Selected() const {
        return _input->TapCount() == 1 && _input->CurrentTouchedList()[0] ? _input->CurrentTouchedList()[0]->Name()
                                                                          : "";
    }
};

// The two passes swap the depths, 370 against 390. The second pass is the telling one: the node is
// nearer there and still loses to the friend.
TEST_F(Presses, AFriendBeatsANodeWhateverTheHitOrder) {
    for (bool friendFirst : {true, false}) {
        SCOPED_TRACE(friendFirst ? "friend nearer" : "node nearer");
        // The second pass needs an empty scene, otherwise the spheres of the first would still be
        // on the ray. The list of heard calls is emptied separately.
        Engine::Instance().Reset();
        Heard().clear();
        BuildFrame({.startAngle = 45.0f});
        Frames(1);
        AddTappable("Node", kOutsidePoint, friendFirst ? 390.0f : 370.0f);
        AddPlainHit("Friend", kOutsidePoint, friendFirst ? 370.0f : 390.0f).AddComponent<ConductorFriend>();
        Press(kOutsidePoint);
        EXPECT_EQ(Selected(), "Friend");
        // Comparing the whole list also shows that the passed-over node was never told of a
        // selection.
        EXPECT_EQ(Heard(), (Strings{"Friend.SelectEnter"}));
    }
}

// The cage lies behind the node, 390 against 370, so cast order alone would give the node.
// Priority comes from the child's component.
TEST_F(Presses, ACageIsSelectedThroughItsCageTapChild) {
    AddTappable("Node", kOutsidePoint, 370.0f);
    SceneObject& cage = AddPlainHit("Cage", kOutsidePoint, 390.0f);
    // The child has no collider of its own: the ray hits the cage, and the selection then goes to
    // the child carrying the part, not to the object that was hit.
    SceneObject& tap = SceneObject::Create("CageTapObject", &cage);
    tap.AddComponent<CageTap>();
    Press(kOutsidePoint);
    EXPECT_EQ(Selected(), "CageTapObject");
    EXPECT_EQ(Heard(), (Strings{"CageTapObject.SelectEnter"}));
}

// The cage part that counts is a tappable one among the hit object's children: an untappable first part does
// not hide a tappable second one, and a part further down or on the hit object itself gives no priority.
TEST_F(Presses, ATappableCagePartAmongTheChildrenGivesPriority) {
    // One cage layout. The build function hangs parts on the hit object, and selected names the
    // object that must win the press.
    struct Case {
        const char* what;
        void (*build)(SceneObject& cage);
        const char* selected;
    };
    const Case cases[] = {
        {"an untappable part before a tappable one",
         [](SceneObject& cage) {
             // The untappable part is created first, so a search that stopped at the first part it
             // found would miss the tappable one.
             SceneObject::Create("Locked", &cage).AddComponent<CageTap>().SetIsTappable(false);
             SceneObject::Create("Open", &cage).AddComponent<CageTap>();
         },
         "Open"},
        {"an inactive part before a tappable one",
         [](SceneObject& cage) {
             SceneObject& hidden = SceneObject::Create("Hidden", &cage);
             hidden.AddComponent<CageTap>();
             // The component itself is still tappable here; only its object is inactive, and that
             // alone must rule it out.
             hidden.SetActive(false);
             SceneObject::Create("Open", &cage).AddComponent<CageTap>();
         },
         "Open"},
        {"a part below a child",
         [](SceneObject& cage) {
             SceneObject& body = SceneObject::Create("Body", &cage);
             SceneObject::Create("Deep", &body).AddComponent<CageTap>();
         },
         "Node"},
        {"a part on the hit object itself", [](SceneObject& cage) { cage.AddComponent<CageTap>(); }, "Node"},
    };
    for (const Case& c : cases) {
        Engine::Instance().Reset();
        Heard().clear();
        BuildFrame({.startAngle = 45.0f});
        Frames(1);
        AddTappable("Node", kOutsidePoint, 370.0f);
        // The cage is placed behind the node in each case, so a result of Node means that plain
        // cast order decided, and Open means that the part gave priority.
        c.build(AddPlainHit("Cage", kOutsidePoint, 390.0f));
        Press(kOutsidePoint);
        EXPECT_EQ(Selected(), c.selected) << c.what;
    }
}

// Friend and cage are both nearer than the node, at 360 and 370 against 390. Neither may win by
// type or block the ray for what lies behind.
TEST_F(Presses, AFriendOrCageThatIsNotTappableGivesNoPriority) {
    AddPlainHit("Friend", kOutsidePoint, 360.0f).AddComponent<ConductorFriend>().SetIsTappable(false);
    SceneObject& cage = AddPlainHit("Cage", kOutsidePoint, 370.0f);
    SceneObject::Create("CageTapObject", &cage).AddComponent<CageTap>().SetIsTappable(false);
    AddTappable("Node", kOutsidePoint, 390.0f);
    Press(kOutsidePoint);
    EXPECT_EQ(Selected(), "Node");
}

// Two nearer hits must be stepped over, one untappable and one without a tappable component. Of
// the remaining two, A at 380 comes before B at 400.
TEST_F(Presses, TheFirstTappableHitInCastOrderIsSelected) {
    AddTappable("Untappable", kOutsidePoint, 350.0f, false);
    AddPlainHit("Plain", kOutsidePoint, 360.0f);
    AddTappable("A", kOutsidePoint, 380.0f);
    AddTappable("B", kOutsidePoint, 400.0f);
    Press(kOutsidePoint);
    EXPECT_EQ(Selected(), "A");
    EXPECT_EQ(Heard(), (Strings{"A.SelectEnter"}));
}

// Both points carry a node in each band. At the inside point the nearer node, at 380, is passed
// over for the one at 726, so the face under the pointer decides and not plain distance.
TEST_F(Presses, TheFaceUnderThePointerPicksTheDepthBand) {
    AddTappable("OutsideNode", kInsidePoint, kOutsideDepth);
    AddTappable("InsideNode", kInsidePoint, kInsideDepth);
    AddTappable("OutsideNode2", kOutsidePoint, kOutsideDepth);
    AddTappable("InsideNode2", kOutsidePoint, kInsideDepth);
    Press(kInsidePoint);
    EXPECT_EQ(Selected(), "InsideNode");
    // No release comes between the presses, so the second one must replace the first selection:
    // Selected() would be empty if both were still listed.
    Press(kOutsidePoint);
    EXPECT_EQ(Selected(), "OutsideNode2");
}

// The first press proves that the node can be reached. The second differs only in the layer
// searched for faces, and it also drops the earlier selection.
TEST_F(Presses, WithNoFaceUnderThePointerNothingIsSelected) {
    AddTappable("Node", kOutsidePoint, kOutsideDepth);
    Press(kOutsidePoint);
    ASSERT_EQ(Selected(), "Node");
    SetField(*_input, "LocationLayer", LayerMask::GetMask("Wall"));
    Press(kOutsidePoint);
    EXPECT_EQ(_input->TapCount(), 0);
}

TEST_F(Presses, AClosedTapGateKeepsTheSelectionAndStillTellsTheTapObservers) {
    TestTappable& node = AddTappable("Node", kOutsidePoint, kOutsideDepth);
    AddTappable("Other", kInsidePoint, kInsideDepth);
    TapRecorder& taps = SceneObject::Create("Taps").AddComponent<TapRecorder>();
    _input->AddTapObserver(taps);
    Press(kOutsidePoint);
    // Closed only after the press, so that there is a selection for the closed gate to preserve.
    _input->SetCanTap(false);
    Heard().clear();

    // With the gate open this press would pick Other. The full sequence of press and release
    // follows, and only the two tap notifications may come out of it.
    Press(kInsidePoint);
    _input->onTapEnter(Vec3(kInsidePoint, 0.0f));
    _input->onSelectEnd();
    _input->onTapEnd();
    EXPECT_EQ(Selected(), "Node");
    EXPECT_EQ(Heard(), (Strings{"Taps.TapStart(320,360)", "Taps.TapEnd"}));

    _input->SetCanTap(true);
    // The selection survived the closed gate, so the release is delivered now that it is open.
    _input->onSelectEnd();
    EXPECT_EQ(Heard().back(), "Node.SelectEnd");
    // The node still counts as touched while it handles the end of its selection; the list is
    // emptied after that call.
    EXPECT_EQ(node.tapCountAtEnd, 1);
    EXPECT_EQ(_input->TapCount(), 0);
}

TEST_F(Presses, ReleaseSkipsWhatIsNoLongerTappableAndCancelIgnoresBothTests) {
    TestTappable& node = AddTappable("Node", kOutsidePoint, kOutsideDepth);
    Press(kOutsidePoint);
    node.SetIsTappable(false);
    // The node has turned untappable since the press, so it hears nothing, yet the list is emptied
    // all the same.
    _input->onSelectEnd();
    EXPECT_EQ(Heard(), (Strings{"Node.SelectEnter"}));
    EXPECT_EQ(_input->TapCount(), 0);

    // A second press needs the node tappable again. Afterwards both the node and the tap gate are
    // shut, and the cancel must still reach the node.
    node.SetIsTappable(true);
    Press(kOutsidePoint);
    node.SetIsTappable(false);
    _input->SetCanTap(false);
    _input->onDeselectEnter();
    EXPECT_EQ(Heard().back(), "Node.DeselectEnter");
    EXPECT_EQ(_input->TapCount(), 0);
}

// --- swipe gates and the lock ---

class Gates : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        BuildFrame({.startAngle = 45.0f});
        Frames(1);
        // Registered before the list is emptied, so each test starts with one observer and no
        // calls heard.
        _recorder = &AddSwipeRecorder("R");
        Heard().clear();
    }
    SwipeRecorder* _recorder = nullptr;
};

TEST_F(Gates, AClosedSwipeGateSendsNothingButStillMeasuresTheDrag) {
    _input->SetCanSwipe(false);
    _input->onSwipeEnter();
    // A drag to the left gives a positive angle. It is measured although no observer is told of
    // the step.
    _input->onSwiping({-40.0f, 0.0f});
    _input->onSwipeRelease();
    EXPECT_TRUE(Heard().empty());
    EXPECT_GT(_input->DeltaAngle(), 0.0f);
}

TEST_F(Gates, AGateOpenedMidDragEntersTheSwipeOnItsNextStep) {
    _input->SetCanSwipe(false);
    _input->onSwipeEnter();
    // This step falls under the closed gate and is lost to the observers. The first open step
    // brings the missing enter and its own swiping call, the next one a second swiping call.
    _input->onSwiping({10.0f, 0.0f});
    _input->SetCanSwipe(true);
    _input->onSwiping({10.0f, 0.0f});
    _input->onSwiping({10.0f, 0.0f});
    _input->onSwipeRelease();
    EXPECT_EQ(Heard(), (Strings{"R.Enter", "R.Swiping", "R.Swiping", "R.Release"}));
}

TEST_F(Gates, AnObserverClosingTheGateOnTheLateEnterEndsThatStep) {
    _recorder->closeGateOnEnter = true;
    // Closing and reopening the gate, with no onSwipeEnter call, leaves the next step to send the
    // enter. The recorder shuts the gate inside that call, so no swiping call may follow it.
    _input->SetCanSwipe(false);
    _input->SetCanSwipe(true);
    _input->onSwiping({10.0f, 0.0f});
    EXPECT_EQ(Heard(), (Strings{"R.Enter"}));
    EXPECT_FALSE(_input->CanSwipe());
}

TEST_F(Gates, TheLockIgnoresTheSetterAndSilencesUserSwipes) {
    _input->SetLockSwipe(true);
    // Under the lock this call has no effect, so the gate still reads open. The silence that
    // follows comes from the lock and not from the gate.
    _input->SetCanSwipe(false);
    EXPECT_TRUE(_input->CanSwipe());
    _input->onSwipeEnter();
    _input->onSwiping({-20.0f, 0.0f});
    _input->onSwipeRelease();
    EXPECT_TRUE(Heard().empty());
    EXPECT_GT(_input->DeltaAngle(), 0.0f);

    // Timed disabling writes the gate through the lock and reopens it.
    _input->DisableSwipeForDuration(0.1f);
    // 0.1 s is five steps of 0.02 s. The checks fall after four and after six, which keeps them
    // clear of rounding at the fifth.
    EXPECT_FALSE(_input->CanSwipe());
    Frames(4);
    EXPECT_FALSE(_input->CanSwipe());
    Frames(2);
    EXPECT_TRUE(_input->CanSwipe());
}

TEST_F(Gates, SettersKeepThePreviousValue) {
    _input->SetCanTap(false);
    EXPECT_TRUE(_input->PreviousCanTap());
    // The previous value is stored on each call, even one that changes nothing: after this second
    // closing it is false as well.
    _input->SetCanTap(false);
    EXPECT_FALSE(_input->PreviousCanTap());
    _input->SetCanPinch(false);
    EXPECT_TRUE(_input->PreviousCanPinch());
    _input->SetCanSwipe(false);
    EXPECT_TRUE(_input->PreviousCanSwipe());
}

TEST_F(Gates, OverlappingTimedDisablingsReopenWhenTheFirstEnds) {
    // The gate is already shut before the timers start. Their end opens it anyway and does not
    // bring back the value from before.
    _input->SetCanTap(false);
    _input->DisableTapForDuration(0.3f);
    _input->DisableTapForDuration(0.1f);
    EXPECT_FALSE(_input->CanTap());
    // After 0.12 s the shorter timer has run out and opens the gate, although 0.18 s of the longer
    // one remain.
    Frames(6);
    EXPECT_TRUE(_input->CanTap());
    _input->SetCanTap(false);
    // 0.32 s have passed since the timers began, so the 0.3 s one has ended too and has undone the
    // closing made in between.
    Frames(10);
    EXPECT_TRUE(_input->CanTap());
}

// A hold lets nobody open the gates until it is released: openings wait (the last word counts), shutting applies
// at once, nested holds release with the last, and the swipe lock still wins at the release.
TEST_F(Gates, AHoldDefersEveryOpeningToItsRelease) {
    // Both gates start shut, so that an opening let through during the hold would show.
    _input->SetCanTap(false);
    _input->SetCanSwipe(false);
    _input->HoldInput();
    _input->SetCanTap(true);
    _input->SetCanSwipe(true);
    EXPECT_FALSE(_input->CanTap());
    EXPECT_FALSE(_input->CanSwipe());
    _input->HoldInput();
    _input->ReleaseInput();
    EXPECT_FALSE(_input->CanTap()) << "one hold is still taken";
    _input->ReleaseInput();
    EXPECT_TRUE(_input->CanTap());
    EXPECT_TRUE(_input->CanSwipe());
    EXPECT_FALSE(_input->PreviousCanTap()) << "opened through the setter";
    // The hold taken further down must still work after this surplus release, which the timed
    // reopening there puts to the test.
    _input->ReleaseInput();  // an extra release changes nothing
    EXPECT_FALSE(_input->IsInputHeld());

    // Shutting under a hold applies at once and cancels an opening asked before it.
    _input->HoldInput();
    _input->SetCanTap(true);
    _input->SetCanTap(false);
    _input->ReleaseInput();
    EXPECT_FALSE(_input->CanTap());

    // Timed disabling and the lock.
    _input->HoldInput();
    _input->DisableTapForDuration(0.1f);
    _input->SetCanSwipe(true);
    _input->SetLockSwipe(true);
    // The timer ends after five of these ten frames, and its opening joins the others that wait
    // for the release.
    Frames(10);
    EXPECT_FALSE(_input->CanTap()) << "the timed reopening waits for the release";
    // The lock must come off for the setter to work. This leaves the swipe gate shut with an
    // opening waiting, and locking again before the release makes that opening fail.
    _input->SetLockSwipe(false);
    _input->SetCanSwipe(false);
    _input->SetCanSwipe(true);
    _input->SetLockSwipe(true);
    _input->ReleaseInput();
    EXPECT_TRUE(_input->CanTap());
    EXPECT_FALSE(_input->CanSwipe()) << "locked at the release: the setter does nothing";
}

TEST_F(Gates, PinchGateAndLateEnter) {
    PinchRecorder& pinch = SceneObject::Create("Pinch").AddComponent<PinchRecorder>();
    _input->AddPinchObserver(pinch);
    // Closed from the start, so the observer misses the enter, while the delta of the step is
    // still stored.
    _input->SetCanPinch(false);
    _input->OnPinchEnter();
    _input->OnPinching(0.2f);
    _input->OnPinchRelease();
    EXPECT_TRUE(Heard().empty());
    EXPECT_FLOAT_EQ(_input->CurrentPinchDelta(), 0.2f);

    _input->SetCanPinch(true);
    // No new OnPinchEnter is sent: the first step after the gate opens has to supply the enter
    // before its own call.
    _input->OnPinching(-0.2f);
    _input->OnPinching(0.4f);
    _input->OnPinchRelease();
    EXPECT_EQ(Heard(), (Strings{"PinchEnter", "Pinching(-0.2)", "Pinching(0.40)", "PinchRelease"}));
    EXPECT_FLOAT_EQ(_input->PreviousPinchDelta(), -0.2f);
}

// No drag and a purely vertical drag give exactly zero. Drags to the right are negative, and 40
// pixels turn further than 20.
TEST_F(Gates, TheSwipeAngleFollowsTheDrag) {
    EXPECT_EQ(_input->AngularDisplacement({0.0f, 0.0f}), 0.0f);
    EXPECT_EQ(_input->AngularDisplacement({0.0f, 80.0f}), 0.0f);
    const float right = _input->AngularDisplacement({20.0f, 0.0f});
    const float left = _input->AngularDisplacement({-20.0f, 0.0f});
    EXPECT_LT(right, 0.0f);
    EXPECT_GT(left, 0.0f);
    EXPECT_LT(_input->AngularDisplacement({40.0f, 0.0f}), right);
}

// --- simulated swipes ---

class SimulatedSwipes : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        BuildFrame({.startAngle = 45.0f});
        Frames(150);  // the view settles on its snap direction
        _recorder = &AddSwipeRecorder("R");
        // Lets the recorder note the slider position inside the release call, before later frames
        // move the view on.
        _recorder->slider = _slider;
        Heard().clear();
    }
    // Counts exact matches for this recorder only, so calls by other names do not disturb the
    // loops that wait for a release.
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& h : Heard()) {
            n += h == "R." + call ? 1 : 0;
        }
        return n;
    }
    SwipeRecorder* _recorder = nullptr;
};

TEST_F(SimulatedSwipes, ByTimeStepsEveryPhysicsStepWithAFadingPush) {
    Time::SetFixedDelta(0.25f);
    // The gate is shut before the lock is set, as the lock would ignore the setter. A simulated
    // swipe must reach the observers through both.
    _input->SetCanSwipe(false);
    _input->SetLockSwipe(true);
    _input->StartOnSwipingByTime(1.0f, 1.0f);
    // The enter and the first step happen inside the start call, before a frame has run.
    EXPECT_EQ(Heard(), (Strings{"R.Enter", "R.Swiping"}));
    // One second holds four steps of 0.25 s. The first is done, so three more and the release
    // remain for these five frames.
    Frames(5, 0.25);
    EXPECT_EQ(Heard(), (Strings{"R.Enter", "R.Swiping", "R.Swiping", "R.Swiping", "R.Swiping", "R.Release"}));
    // x = lerp(0.61, 0, t) * step: pushes of 1, 3/4, 1/2, 1/4 of the first, to the right (negative angles).
    ASSERT_EQ(_recorder->deltaAngles.size(), 4u);
    const float first = _recorder->deltaAngles[0];
    EXPECT_LT(first, 0.0f);
    for (int k = 1; k < 4; ++k) {
        // Dividing by the first angle removes the sign and the scale of the push. For k = 2 the
        // ratio must be about 0.5.
        EXPECT_NEAR(_recorder->deltaAngles[static_cast<std::size_t>(k)] / first, 1.0f - k / 4.0f, 0.02f) << k;
    }
}

TEST_F(SimulatedSwipes, OnceOneHasRunEveryStopReleasesTheObservers) {
    // Before a simulated swipe has run, a stop is silent. After one, each stop releases the
    // observers, even when nothing is running.
    _input->StopOnSwiping();
    EXPECT_TRUE(Heard().empty());
    _input->StartOnSwipingByTime(0.04f, 1.0f);
    Frames(3);
    ASSERT_EQ(Count("Release"), 1);
    Heard().clear();
    // Starting stops whatever came before, so a release is heard ahead of the new enter.
    _input->StartOnSwipingByTime(0.04f, -1.0f);
    EXPECT_EQ(Heard(), (Strings{"R.Release", "R.Enter", "R.Swiping"}));
    Heard().clear();
    Frames(5);
    _input->StopOnSwiping();
    // The swipe's second step and its own end come from the frames; the last release comes from
    // the explicit stop.
    EXPECT_EQ(Heard(), (Strings{"R.Swiping", "R.Release", "R.Release"}));
}

struct PositionRow {
    const char* name;
    bool isSmaller;
    bool isBigger;
    float offset;     // target = start position + offset
    float direction;  // negative turns the view up from 45 degrees, lowering the position
    float speedFactor;
};

TEST_F(SimulatedSwipes, ByPositionEndsByItsFlags) {
    // The rows run one after another in the same frame. The row without flags has half the speed
    // factor of the others: its end window is only 0.02 wide, and a large step could jump over it.
    const PositionRow rows[] = {
        {"smaller: ends at or below the target", true, false, -0.2f, -1.0f, 20.0f},
        {"bigger: ends at or above the target", false, true, 0.15f, 1.0f, 20.0f},
        {"neither: ends within 0.01 of the target", false, false, -0.1f, -1.0f, 10.0f},
        {"both: ends at once", true, true, -0.2f, -1.0f, 20.0f},
    };
    for (const PositionRow& row : rows) {
        SCOPED_TRACE(row.name);
        Heard().clear();
        _recorder->positionsAtRelease.clear();
        // Read afresh for each row, because the row before left the view somewhere else.
        const float start = _slider->GetSliderPosition();
        const float target = start + row.offset;
        _input->StartOnSwipingByPosition(target, row.direction, row.isSmaller, row.isBigger, row.speedFactor);
        if (row.isSmaller && row.isBigger) {
            // The start's stop and the immediate end's stop both release, since earlier rows ran.
            EXPECT_TRUE(_input->CanTap());
            EXPECT_EQ(Heard(), (Strings{"R.Release", "R.Enter", "R.Release"}));
            continue;
        }
        EXPECT_FALSE(_input->CanTap());
        int frames = 0;
        // Taken after the start call, since from the second row on that call releases once itself
        // and would end the loop at once.
        const int releasesBefore = Count("Release");
        while (Count("Release") == releasesBefore && frames < 400) {
            Frames(1);
            ++frames;
        }
        ASSERT_LT(frames, 400);
        // Shows that the swipe travelled to its target and did not end on its first test.
        EXPECT_GT(frames, 3);
        EXPECT_TRUE(_input->CanTap());
        ASSERT_FALSE(_recorder->positionsAtRelease.empty());
        // The last entry is the release at the end of the swipe; an earlier one may come from the
        // stop inside the start call.
        const float reached = _recorder->positionsAtRelease.back();
        if (row.isSmaller) {
            EXPECT_LE(reached, target);
        } else if (row.isBigger) {
            EXPECT_GE(reached, target);
        } else {
            EXPECT_NEAR(reached, target, 0.01f);
        }
        // Lets the view settle before the next row measures its start position.
        Frames(150);
    }
}

}  // namespace
}  // namespace tako::test
