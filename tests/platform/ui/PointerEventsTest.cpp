/*
 * Injects touches, mouse presses and scripted clicks and checks who receives them: a UI control,
 * the game world, or both in the wrong order. Handlers append short strings to a shared journal,
 * so one comparison covers which events came, to whom and in what sequence. Injected input takes
 * effect in the next Frame, hence the frame after each step of a gesture. Tests that loop over a
 * table reset engine, input, UI and journal for each row, since these outlive the scene.
 */
#include <functional>

#include "platform/io/Log.h"
#include "UiTestSupport.h"

namespace tako::uitest {
namespace {

using Strings = std::vector<std::string>;

class PointerEvents : public UiFixture {};

// One scene for the press at (100, 100), which lies inside the button at 50 to 150 used by most
// rows. The build function gets an empty canvas to fill.
struct HitCase {
    const char* name;
    std::function<void(SceneObject& canvas)> build;
    bool withheld;
    Strings journal;  // after the tap
};

TEST_F(PointerEvents, APressWithAUiTargetIsWithheldFromWorldInput) {
    const HitCase cases[] = {
        {"button under the press", [](SceneObject& c) { MakeButton("Button", c, {50, 50}, {100, 100}); }, true,
         {"click Button"}},
        {"plain image", [](SceneObject& c) { MakeImage("Image", c, {50, 50}, {100, 100}); }, false, {}},
        {"label inside a button",
         [](SceneObject& c) {
             // The label covers the button and is hit first, but handles nothing itself, so the
             // press climbs to the parent button.
             SceneObject& b = MakeButton("Button", c, {50, 50}, {100, 100});
             MakeImage("Label", b, {0, 0}, {100, 100});
         },
         true, {"click Button"}},
        {"image drawn over the button",
         [](SceneObject& c) {
             // Here the covering image is a sibling, not a child. Climbing from it never reaches
             // the button, so the button gets nothing and the press is left to the world.
             MakeButton("Button", c, {50, 50}, {100, 100});
             MakeImage("Fader", c, {0, 0}, {1000, 500});
         },
         false, {}},
        {"transparent fader over the button",
         [](SceneObject& c) {
             MakeButton("Button", c, {50, 50}, {100, 100});
             SceneObject& fader = MakeImage("Fader", c, {0, 0}, {1000, 500});
             // Alpha affects drawing, not hits: a fully transparent fader blocks the button just
             // as an opaque one does.
             fader.AddComponent<CanvasGroup>().SetAlpha(0);
         },
         false, {}},
        {"non-target image over the button",
         [](SceneObject& c) {
             MakeButton("Button", c, {50, 50}, {100, 100});
             // An image that is no raycast target is skipped, and the search goes on to the button
             // beneath.
             MakeImage("Glow", c, {0, 0}, {1000, 500}).GetComponent<Image>()->SetRaycastTarget(false);
         },
         true, {"click Button"}},
        {"group lets presses through",
         [](SceneObject& c) {
             SceneObject& group = MakeRect("Group", c, {0, 0}, {1000, 500});
             // The setting on the group reaches down to the button inside it, which can then no
             // longer be hit.
             group.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
             MakeButton("Button", group, {50, 50}, {100, 100});
         },
         false, {}},
        {"raycaster disabled",
         [](SceneObject& c) {
             MakeButton("Button", c, {50, 50}, {100, 100});
             // Without an enabled raycaster the canvas takes no part in hit testing, whatever it
             // contains.
             c.GetComponent<GraphicRaycaster>()->SetEnabled(false);
         },
         false, {}},
        {"button disabled",
         [](SceneObject& c) {
             SceneObject& b = MakeButton("Button", c, {50, 50}, {100, 100});
             // Just the component is disabled. The button's graphic is still there, but no handler
             // is left to claim the press.
             b.GetComponent<Button>()->SetEnabled(false);
         },
         false, {}},
        {"button object inactive",
         [](SceneObject& c) { MakeButton("Button", c, {50, 50}, {100, 100}).SetActive(false); }, false, {}},
        {"covering canvas of higher sort order",
         [](SceneObject& c) {
             MakeButton("Button", c, {50, 50}, {100, 100});
             // Sort order is compared across canvases before anything inside them, so this cover
             // wins although it belongs to another tree.
             SceneObject& top = MakeCanvas("Top", 5);
             MakeImage("Cover", top, {0, 0}, {1000, 500});
         },
         false, {}},
        {"covering canvas of lower sort order",
         [](SceneObject& c) {
             MakeButton("Button", c, {50, 50}, {100, 100});
             // Created later but sorted lower, so the button stays on top: creation order does not
             // override sort order.
             SceneObject& below = MakeCanvas("Below", -5);
             MakeImage("Cover", below, {0, 0}, {1000, 500});
         },
         true, {"click Button"}},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows reuse touch id 1 and the same object names, so state left from the previous row
        // would mix with this one.
        Engine::Instance().Reset();
        Input::Reset();
        UiSystem::Instance().Reset();
        Journal().clear();
        c.build(MakeCanvas("Canvas"));

        InputInjector::TouchDown(1, {100, 100});
        Frame();
        EXPECT_EQ(Input::IsWithheld(1), c.withheld);
        // TouchCount is the world's view: a withheld touch is missing from it, while a touch the
        // UI did not claim counts as one.
        EXPECT_EQ(Input::TouchCount(), c.withheld ? 0 : 1);
        InputInjector::TouchUp(1);
        Frame();
        EXPECT_EQ(Input::TouchCount(), c.withheld ? 0 : 1);  // the Ended frame, for the world's touches
        EXPECT_EQ(Journal(), c.journal);
    }
}

// Withholding lasts as long as the button is held, not just for the frame of the press, which is
// why the axis is read again after a second frame. The click arrives with the release.
TEST_F(PointerEvents, ALeftMousePressOnAButtonReadsZeroUntilReleased) {
    SceneObject& canvas = MakeCanvas("Canvas");
    MakeButton("Button", canvas, {0, 0}, {100, 100});
    MakeImage("Backdrop", canvas, {500, 0}, {100, 100});

    InputInjector::MouseMove({50, 50});
    InputInjector::MouseButton(PointerButton::Left, true);
    Frame();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 0.0f);
    Frame();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 0.0f);
    InputInjector::MouseButton(PointerButton::Left, false);
    Frame();
    EXPECT_EQ(Journal(), (Strings{"click Button"}));

    // A press on a plain image reaches the world.
    InputInjector::MouseMove({550, 50});
    InputInjector::MouseButton(PointerButton::Left, true);
    Frame();
    EXPECT_EQ(Input::Axis("LeftMouseClick"), 1.0f);
}

// One gesture starting at (50, 50) on a button that spans 0 to 200. The release point is not used
// when cancel is set.
struct ClickCase {
    const char* name;
    std::function<void(SceneObject& button, SceneObject& canvas)> prepare;
    Vec2 release;
    bool cancel;
    Strings journal;
};

// Up goes to the button that got the down, wherever the pointer is by then. A click also needs the
// release to be on that same button, with the button and its groups interactable. Moving from (50,
// 50) to (60, 60) stays inside and still clicks, while (700, 400) does not, even with another
// button there.
TEST_F(PointerEvents, DownAtPressUpAtReleaseClickOnlyOnTheSameInteractableTarget) {
    const ClickCase cases[] = {
        {"released on the button", [](SceneObject&, SceneObject&) {}, {60, 60}, false,
         {"down Button", "up Button", "click Button"}},
        {"released elsewhere", [](SceneObject&, SceneObject&) {}, {700, 400}, false, {"down Button", "up Button"}},
        {"released on another button",
         [](SceneObject&, SceneObject& canvas) { MakeButton("Other", canvas, {600, 300}, {200, 200}); }, {700, 400},
         false, {"down Button", "up Button"}},
        {"touch cancelled", [](SceneObject&, SceneObject&) {}, {60, 60}, true, {"down Button", "up Button"}},
        {"not interactable",
         [](SceneObject& b, SceneObject&) { b.GetComponent<Button>()->SetInteractable(false); }, {60, 60}, false,
         {"down Button", "up Button"}},
        {"group not interactable",
         [](SceneObject&, SceneObject& canvas) { canvas.AddComponent<CanvasGroup>().SetInteractable(false); },
         {60, 60}, false, {"down Button", "up Button"}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Instance().Reset();
        Input::Reset();
        UiSystem::Instance().Reset();
        Journal().clear();
        SceneObject& canvas = MakeCanvas("Canvas");
        SceneObject& button = MakeButton("Button", canvas, {0, 0}, {200, 200});
        // Adds the "down" and "up" entries. The "click" entry comes from the button MakeButton
        // sets up, as the tests without a Recorder show.
        button.AddComponent<Recorder>();
        c.prepare(button, canvas);

        InputInjector::TouchDown(3, {50, 50});
        Frame();
        if (c.cancel) {
            // A cancel takes the place of both move and release. The button still gets its up, so
            // it is not left pressed, but no click follows.
            InputInjector::TouchCancel(3);
        } else {
            InputInjector::TouchMove(3, c.release);
            Frame();
            InputInjector::TouchUp(3);
        }
        Frame();
        EXPECT_EQ(Journal(), c.journal);
    }
}

// Writes to the same journal as the pointer events, which makes their order relative to Update
// visible.
class UpdateProbe : public Component {
    TAKO_COMPONENT(UpdateProbe, Component)

public:
    void Update() override { Recorder::Journal().push_back("update"); }
};

// A tap spans two frames, one for the press and one for the release. In both, the pointer entries
// stand before "update", so a component's Update already sees the effects of that frame's input.
TEST_F(PointerEvents, PointerEventsComeBeforeUpdateInTheFrame) {
    SceneObject& canvas = MakeCanvas("Canvas");
    MakeButton("Button", canvas, {0, 0}, {100, 100}).AddComponent<Recorder>();
    SceneObject::Create("Probe").AddComponent<UpdateProbe>();
    Frame();
    // Drops the "update" entry from the first frame, which would otherwise lead the list.
    Journal().clear();
    Tap({10, 10});
    EXPECT_EQ(Journal(), (Strings{"down Button", "update", "up Button", "click Button", "update"}));
}

TEST_F(PointerEvents, ButtonClickIgnoresInteractable) {
    SceneObject& canvas = MakeCanvas("Canvas");
    Button& button = *MakeButton("Button", canvas, {0, 0}, {100, 100}).GetComponent<Button>();
    button.SetInteractable(false);
    // A direct call skips the pointer path and its interactable check, and the click is in the
    // journal without a frame having run.
    button.Click();
    EXPECT_EQ(Journal(), (Strings{"click Button"}));
}

// The buttons overlap between 50 and 100 on both axes, so (75, 75) is inside both and the one
// drawn last takes the tap.
TEST_F(PointerEvents, SiblingOrderChangesDrawingAndHitTesting) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& a = MakeButton("A", canvas, {0, 0}, {100, 100});
    SceneObject& b = MakeButton("B", canvas, {50, 50}, {100, 100});
    auto names = [] {
        Strings out;
        for (Graphic* g : UiSystem::Instance().GraphicsInDrawOrder()) out.push_back(g->Name());
        return out;
    };
    EXPECT_EQ(names(), (Strings{"A", "B"}));
    Tap({75, 75});
    EXPECT_EQ(Journal(), (Strings{"click B"}));

    a.GetTransform().SetAsLastSibling();
    // No frame has run since the move: the draw order is read from the current hierarchy.
    EXPECT_EQ(names(), (Strings{"B", "A"}));
    Journal().clear();
    Tap({75, 75});
    EXPECT_EQ(Journal(), (Strings{"click A"}));
    (void)b;
}

// High is created first but sorts last with 2. First and Second tie at 0, and the tie is settled
// by their order in the hierarchy.
TEST_F(PointerEvents, CanvasesDrawBySortOrderThenHierarchyOrder) {
    SceneObject& high = MakeCanvas("High", 2);
    MakeImage("H", high, {0, 0}, {10, 10});
    SceneObject& first = MakeCanvas("First", 0);
    MakeImage("F", first, {0, 0}, {10, 10});
    SceneObject& second = MakeCanvas("Second", 0);
    MakeImage("S", second, {0, 0}, {10, 10});
    Strings names;
    for (Graphic* g : UiSystem::Instance().GraphicsInDrawOrder()) names.push_back(g->Name());
    EXPECT_EQ(names, (Strings{"F", "S", "H"}));
}

TEST_F(PointerEvents, ScriptedClicksFollowTheBlockingRules) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& button = MakeButton("Pause", canvas, {0, 0}, {100, 100});
    button.AddComponent<Recorder>();
    MakeImage("Cover", canvas, {0, 0}, {1000, 500});  // a scripted click is not stopped by what lies on top

    // The click is queued and carried out in the next Frame, with down, up and click in that one
    // frame, where a tap needs two.
    InputInjector::ClickUi("Canvas/Pause");
    Frame();
    EXPECT_EQ(Journal(), (Strings{"down Pause", "up Pause", "click Pause"}));

    // Has to exist before the frame that handles the clicks, because the warnings are logged
    // there.
    LogCapture capture;
    Journal().clear();
    canvas.GetComponent<GraphicRaycaster>()->SetEnabled(false);
    InputInjector::ClickUi("Canvas/Pause");
    // Both requests are handled in the same frame, so a click that is refused does not hold up the
    // one after it. The two failures give different warnings: the target exists but takes no
    // presses, or nothing active is found at the path.
    InputInjector::ClickUi("Canvas/Missing");
    Frame();
    EXPECT_TRUE(Journal().empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "ClickUi: \"Canvas/Pause\" does not take presses now"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "ClickUi: no active object at \"Canvas/Missing\""));

    canvas.GetComponent<GraphicRaycaster>()->SetEnabled(true);
    // Unlike a disabled raycaster, this does not refuse the press: down and up are delivered and
    // just the click is left out, the same as for a touch.
    button.GetComponent<Button>()->SetInteractable(false);
    InputInjector::ClickUi("Canvas/Pause");
    Frame();
    EXPECT_EQ(Journal(), (Strings{"down Pause", "up Pause"}));
}

}  // namespace
}  // namespace tako::uitest
