/*
 * Builds small canvases by hand, drives the controls through setters and injected taps or drags,
 * and compares the resulting rectangles, values and event lists with worked numbers. Checks on
 * geometry come after Frame or a direct UpdateLayout, because controls and layout groups place
 * their rectangles in that pass; value, caption and text checks can follow a setter at once. The
 * two scroll tests share Build, which wires viewport, content, mask and scrollbar together and
 * leaves pointers to them for the test body.
 */
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "UiTestSupport.h"

namespace tako::uitest {
namespace {

using Strings = std::vector<std::string>;

class Controls : public UiFixture {};

// With the list 300 high and 10 of top padding, A lands at 300 - 10 - 30 = 260 and C at 260 - 4 -
// 50 = 206. Centring works inside the 190 left between the side paddings, so A starts at 5 + (190
// - 50) / 2 = 75. Lower alignment keeps the order but stacks against the bottom padding of 0: C at
// 0, A at 50 + 4 = 54.
TEST_F(Controls, VerticalLayoutStacksActiveChildrenInSiblingOrder) {
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlWidth;
        bool cFirst;
        ScreenRect a;
        ScreenRect c;
    };
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, false, false, {5, 260, 50, 30}, {5, 206, 80, 50}},
        {"upper centre", TextAnchor::UpperCenter, false, false, {75, 260, 50, 30}, {60, 206, 80, 50}},
        {"full width", TextAnchor::UpperLeft, true, false, {5, 260, 190, 30}, {5, 206, 190, 50}},
        {"reordered", TextAnchor::UpperLeft, false, true, {5, 206, 50, 30}, {5, 240, 80, 50}},
        {"lower left", TextAnchor::LowerLeft, false, false, {5, 54, 50, 30}, {5, 0, 80, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Instance().Reset();
        SceneObject& canvas = MakeCanvas("Canvas");
        SceneObject& list = MakeRect("List", canvas, {0, 0}, {200, 300});
        VerticalLayoutGroup& group = list.AddComponent<VerticalLayoutGroup>();
        group.SetPadding(RectOffset{5, 5, 10, 0});
        group.SetSpacing(4);
        group.SetChildAlignment(c.alignment);
        group.SetChildControlWidth(c.controlWidth);
        SceneObject& a = MakeRect("A", list, {0, 0}, {50, 30});
        // B sits between A and C in sibling order. If an inactive child still took its place, C
        // would end up 99 + 4 = 103 lower than expected.
        MakeRect("B", list, {0, 0}, {70, 99}).SetActive(false);
        SceneObject& cc = MakeRect("C", list, {0, 0}, {80, 50});
        // Done before Frame so that the layout pass sees the new order: C at 300 - 10 - 50 = 240,
        // then A at 240 - 4 - 30 = 206.
        if (c.cFirst) cc.GetTransform().SetAsFirstSibling();
        Frame();
        EXPECT_EQ(Rect(a).WorldRect(), c.a);
        EXPECT_EQ(Rect(cc).WorldRect(), c.c);
    }
}

TEST_F(Controls, DropdownValueCaptionAndChanges) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& object = MakeImage("Choice", canvas, {100, 300}, {200, 40});
    SceneObject& label = MakeRect("Label", object, {0, 0}, {200, 40});
    Text& caption = label.AddComponent<Text>();
    Dropdown& dropdown = object.AddComponent<Dropdown>();
    std::vector<int> heard;
    // Attached before the options are added, so the exact list {1} after the first step also shows
    // that filling the dropdown raised no event.
    dropdown.OnValueChanged().AddListener([&heard](int v) { heard.push_back(v); });
    dropdown.AddOptions({"a", "b", "c"});
    EXPECT_EQ(caption.GetText(), "a");

    struct Step {
        int set;
        bool notify;
        int value;
        const char* caption;
        std::vector<int> heard;
    };
    // The steps run on one dropdown: a row starts from the value the previous row left, and heard
    // is the running total. The last row clamps -3 to 0 and updates the caption, yet adds nothing
    // to heard.
    const Step steps[] = {
        {1, true, 1, "b", {1}},
        {1, true, 1, "b", {1}},     // no change, no event
        {9, true, 2, "c", {1, 2}},  // clamped to the last option
        {-3, false, 0, "a", {1, 2}},
    };
    for (const Step& s : steps) {
        if (s.notify) {
            dropdown.SetValue(s.set);
        } else {
            dropdown.SetValueWithoutNotify(s.set);
        }
        EXPECT_EQ(dropdown.Value(), s.value);
        EXPECT_EQ(caption.GetText(), s.caption);
        EXPECT_EQ(heard, s.heard);
    }

    // A tap opens the list over the canvas; a tap on an option chooses it and closes the list.
    Tap({150, 320});
    // Fatal on failure, because the second tap picks an option only while the list is open.
    ASSERT_TRUE(dropdown.IsExpanded());
    EXPECT_NE(SceneObject::Find("Canvas/Dropdown List"), nullptr);
    // The box's lower edge is at y 300, and three rows of 40 below it reach down to 180. The steps
    // left the value at 0, so a value of 2 has to come from this tap.
    Tap({150, 200});  // the third option: 180..220
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_EQ(caption.GetText(), "c");
    EXPECT_EQ(SceneObject::Find("Canvas/Dropdown List"), nullptr);
}

class ScrollFixture : public Controls {
protected:
    // Not run automatically: a test calls it first, and the pointers below stay null until then.
    // The content is 600 high in a viewport of 200, which leaves 400 to scroll.
    void Build() {
        SceneObject& canvas = MakeCanvas("Canvas");
        SceneObject& viewport = MakeImage("Viewport", canvas, {0, 0}, {100, 200});
        viewport.AddComponent<RectMask2D>();
        scroll = &viewport.AddComponent<ScrollRect>();
        SceneObject& content = SceneObject::CreateWithTransform<RectTransform>("Content", &viewport);
        contentRect = &Rect(content);
        // Anchored to the viewport's top edge and stretched across it, with the pivot on its own
        // top. The width therefore follows the viewport, and the anchored y measures how far the
        // content is scrolled from the top.
        contentRect->SetAnchors({0, 1}, {1, 1});
        contentRect->SetPivot({0.5f, 1});
        contentRect->SetSizeDelta({0, 600});
        // Fills the whole content, so there is a graphic outside the viewport for the mask test to
        // probe.
        MakeImage("Item", content, {0, 0}, {100, 600});
        SceneObject& barObject = MakeImage("Bar", canvas, {100, 0}, {10, 200});
        SceneObject& handle = SceneObject::CreateWithTransform<RectTransform>("Handle", &barObject);
        // With a zero size delta the handle is exactly the area between its anchors, with no
        // margin added.
        Rect(handle).SetSizeDelta({0, 0});
        bar = &barObject.AddComponent<Scrollbar>();
        bar->SetHandleRect(&Rect(handle));
        handleRect = &Rect(handle);
        scroll->SetContent(contentRect);
        scroll->SetVerticalScrollbar(bar);
        Frame();
    }
    // Borrowed pointers into the scene Build creates; the fixture does not own what they point to.
    ScrollRect* scroll = nullptr;
    Scrollbar* bar = nullptr;
    RectTransform* contentRect = nullptr;
    RectTransform* handleRect = nullptr;
};

TEST_F(ScrollFixture, ScrollbarValueOneIsTheTopAndMovesTheContent) {
    Build();
    struct Case {
        float set;
        float value;
        float contentBottom;
    };
    // The content's bottom edge is -400 * value: at 1 the tops meet at 200 and the bottom is 200 -
    // 600 = -400, at 0 the bottoms meet. The last two rows check that 2 and -1 are clamped before
    // they reach the content.
    const Case cases[] = {{1, 1, -400}, {0, 0, 0}, {0.5f, 0.5f, -200}, {2, 1, -400}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        bar->SetValue(c.set);
        UiSystem::Instance().UpdateLayout();
        EXPECT_FLOAT_EQ(bar->Value(), c.value);
        EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), c.value);
        EXPECT_FLOAT_EQ(contentRect->WorldRect().y, c.contentBottom);
        EXPECT_FLOAT_EQ(contentRect->WorldRect().height, 600);
    }
    // The handle covers the visible third of the bar.
    bar->SetValue(0.5f);
    UiSystem::Instance().UpdateLayout();
    EXPECT_FLOAT_EQ(bar->Size(), 1.0f / 3.0f);
    // The handle takes 200 / 600 of the bar, about 66.7 units, and travels over the remaining
    // 133.3. Half of that travel puts its lower edge at 66.7 too.
    EXPECT_NEAR(handleRect->WorldRect().y, 200.0f / 3.0f, 1e-3);
    EXPECT_NEAR(handleRect->WorldRect().height, 200.0f / 3.0f, 1e-3);

    // The link works the other way round as well: the bar has the new value at once, without a
    // layout pass between.
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_FLOAT_EQ(bar->Value(), 1);
}

TEST_F(ScrollFixture, DraggingTheContentScrollsAndTheMaskClipsHits) {
    Build();
    // Starting half-way leaves 200 units of travel, so the upward drag of 100 does not run into
    // the end: 0.5 - 100 / 400 = 0.25.
    bar->SetValue(0.5f);
    InputInjector::TouchDown(2, {50, 100});
    Frame();
    EXPECT_TRUE(Input::IsWithheld(2));  // the scroll view is a handler
    InputInjector::TouchMove(2, {50, 200});
    Frame();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.25f);  // content moved up by 100 of 400
    EXPECT_FLOAT_EQ(bar->Value(), 0.25f);
    InputInjector::TouchUp(2);
    Frame();

    // Content below the viewport is clipped away: no hit there.
    EXPECT_EQ(UiSystem::Instance().HitTest({50, -50}), nullptr);
    EXPECT_NE(UiSystem::Instance().HitTest({50, 50}), nullptr);
}

TEST_F(Controls, ToggleFlipsOnClickAndGroupsKeepOneOn) {
    SceneObject& canvas = MakeCanvas("Canvas");
    ToggleGroup& group = canvas.AddComponent<ToggleGroup>();
    SceneObject& aObject = MakeImage("A", canvas, {0, 0}, {100, 100});
    SceneObject& check = MakeImage("Check", aObject, {0, 0}, {10, 10});
    Toggle& a = aObject.AddComponent<Toggle>();
    a.SetCheckGraphic(check.GetComponent<Image>());
    Toggle& b = MakeImage("B", canvas, {200, 0}, {100, 100}).AddComponent<Toggle>();
    // A new toggle starts on, as the first tap on A shows by turning it off. B has to be off
    // before both join the group, so that the group begins with A as its one active toggle.
    b.SetIsOnWithoutNotify(false);
    std::vector<bool> heardA;
    a.OnValueChanged().AddListener([&heardA](bool on) { heardA.push_back(on); });

    Tap({50, 50});
    EXPECT_FALSE(a.IsOn());
    // The check image follows the state by being enabled or disabled; its object stays active.
    EXPECT_FALSE(check.GetComponent<Image>()->IsEnabled());
    Tap({50, 50});
    EXPECT_TRUE(a.IsOn());
    EXPECT_EQ(heardA, (std::vector<bool>{false, true}));

    a.SetGroup(&group);
    b.SetGroup(&group);
    // Turning B on makes the group turn A off, though nothing touched A.
    Tap({250, 50});
    EXPECT_TRUE(b.IsOn());
    EXPECT_FALSE(a.IsOn());
    Tap({250, 50});  // the group's last toggle stays on
    EXPECT_TRUE(b.IsOn());
}

TEST_F(Controls, InputFieldTakesTextWhileFocusedWithinItsLimit) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& object = MakeImage("Name", canvas, {0, 0}, {200, 40});
    Text& shown = MakeRect("Shown", object, {0, 0}, {200, 40}).AddComponent<Text>();
    Image& placeholder = *MakeImage("Placeholder", object, {0, 0}, {200, 40}).GetComponent<Image>();
    InputField& field = object.AddComponent<InputField>();
    field.SetTextComponent(&shown);
    field.SetPlaceholder(&placeholder);
    field.SetCharacterLimit(4);
    std::vector<std::string> ended;
    // Receives the final text once the edit ends, not the changes along the way.
    field.OnEndEdit().AddListener([&ended](std::string t) { ended.push_back(t); });
    EXPECT_TRUE(placeholder.IsEnabled());

    Tap({50, 20});
    ASSERT_EQ(InputField::Focused(), &field);
    // The second character takes two bytes, so the result is four code points in five bytes. A
    // limit counted in bytes would drop the "o" as well.
    field.InsertText("t\xC3\xA4ko!!");  // cut to four code points, never inside a character
    EXPECT_EQ(field.GetText(), "t\xC3\xA4ko");
    EXPECT_EQ(shown.GetText(), "t\xC3\xA4ko");
    EXPECT_FALSE(placeholder.IsEnabled());
    // Three calls remove "o", "k" and the two-byte character as one unit, leaving "t". Deleting
    // byte by byte would leave half a character behind.
    field.DeleteBackward();
    field.DeleteBackward();
    field.DeleteBackward();
    EXPECT_EQ(field.GetText(), "t");

    Tap({500, 400});  // a press elsewhere ends the edit
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"t"}));
}

}  // namespace
}  // namespace tako::uitest
