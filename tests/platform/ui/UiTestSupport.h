/*
 * Gives UI tests a known global state and short helpers for building and tapping a small scene. A
 * test makes a canvas, puts rectangles, images or buttons under it, sends touches through whole
 * engine frames and then reads the journal. Recorder components and button listeners append to
 * that one journal, so it shows the order of calls across objects. Engine, input, UI, fonts and
 * journal are shared by the whole process, which is why the fixture resets them before each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/MethodRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace tako::uitest {

// Writes what it hears into a shared journal, tagged with its object's name.
class Recorder : public Component, public IPointerDown, public IPointerUp {
    TAKO_COMPONENT(Recorder, Component)

public:
    static std::vector<std::string>& Journal() {
        // One list for all recorders, created on first use. Because the function is inline, every
        // source file that includes this header shares it.
        static std::vector<std::string> journal;
        return journal;
    }
    void OnPointerDown(const PointerEventData&) override { Journal().push_back("down " + Name()); }
    void OnPointerUp(const PointerEventData&) override { Journal().push_back("up " + Name()); }

    void Ping() { Journal().push_back("ping " + Name()); }
    void TakeInt(int v) { Journal().push_back("int " + Name() + " " + std::to_string(v)); }
    void TakeString(std::string s) { Journal().push_back("string " + Name() + " " + s); }
    // A null argument is written as "null", so a call that passed no object can be told from a
    // call that never came.
    void TakeObject(SceneObject* o) { Journal().push_back("object " + Name() + " " + (o ? o->Name() : "null")); }
    void TakeBool(bool b) { Journal().push_back(std::string("bool ") + Name() + (b ? " true" : " false")); }

    static void RegisterMethods() {
        // The fixture calls this before each test, but the methods are registered once per
        // process.
        static bool done = false;
        if (done) return;
        done = true;
        REGISTER_METHOD(Recorder, Ping);
        REGISTER_METHOD(Recorder, TakeInt);
        REGISTER_METHOD(Recorder, TakeString);
        REGISTER_METHOD(Recorder, TakeObject);
        REGISTER_METHOD(Recorder, TakeBool);
    }
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Types and systems are set up once per process; later tests get only the resets below, so
        // this setup has to outlast them.
        static bool installed = false;
        if (!installed) {
            installed = true;
            RegisterCoreTypes();
            RegisterUiTypes();
            Engine::Instance().AddSystem(InputSystem::Instance());
            UiSystem::Install();
        }
        Recorder::RegisterMethods();
        Engine::Instance().Reset();
        Input::Reset();
        UiSystem::Instance().Reset();
        Fonts::Clear();
        // A fixed size keeps the screen positions used by tests independent of what an earlier
        // test set.
        Screen::SetSize(1000, 500);
        Recorder::Journal().clear();
    }
    void TearDown() override {
        // Fonts and the journal are left as they are here and cleared by the next SetUp.
        Engine::Instance().Reset();
        Input::Reset();
        UiSystem::Instance().Reset();
    }

    // Advances by a fixed step, so results don't depend on how fast the test runs.
    static void Frame() { Engine::Instance().Frame(1.0 / 60.0); }

    static SceneObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        SceneObject& o = SceneObject::CreateWithTransform<RectTransform>(name);
        o.AddComponent<Canvas>().SetSortOrder(sortOrder);
        o.AddComponent<GraphicRaycaster>();
        return o;
    }

    // A rectangle of `size` whose bottom-left corner sits at `position` in its parent (anchored bottom-left).
    static SceneObject& MakeRect(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size) {
        SceneObject& o = SceneObject::CreateWithTransform<RectTransform>(name, &parent);
        RectTransform& r = Rect(o);
        // With both anchors and the pivot at the bottom left, the size delta is the size itself:
        // position {10, 20} and size {30, 40} cover x from 10 to 40 and y from 20 to 60.
        r.SetAnchors(Vec2::Zero(), Vec2::Zero());
        r.SetPivot(Vec2::Zero());
        r.SetAnchoredPosition(position);
        r.SetSizeDelta(size);
        return o;
    }

    static SceneObject& MakeImage(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size) {
        SceneObject& o = MakeRect(name, parent, position, size);
        o.AddComponent<Image>();
        return o;
    }

    static SceneObject& MakeButton(const std::string& name, SceneObject& parent, Vec2 position, Vec2 size) {
        SceneObject& o = MakeImage(name, parent, position, size);
        Button& b = o.AddComponent<Button>();
        // The capture refers to the scene object, not to this function's local name for it, so it
        // stays valid after the return for as long as the object lives.
        b.OnClick().AddListener([&o] { Recorder::Journal().push_back("click " + o.Name()); });
        return o;
    }

    // The cast is unchecked: it holds only for objects created with a RectTransform, as MakeCanvas
    // and MakeRect do.
    static RectTransform& Rect(SceneObject& o) { return static_cast<RectTransform&>(o.GetTransform()); }

    // A touch pressed in one frame and lifted (at `release`) in the next.
    static void Tap(Vec2 press, Vec2 release, int finger = 1) {
        InputInjector::TouchDown(finger, press);
        // Runs between press and lift so that the two arrive as separate frames.
        Frame();
        InputInjector::TouchUp(finger, release);
        Frame();
    }
    static void Tap(Vec2 at) { Tap(at, at); }

    static std::vector<std::string>& Journal() { return Recorder::Journal(); }
};

}  // namespace tako::uitest
