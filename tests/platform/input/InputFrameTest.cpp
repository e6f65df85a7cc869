#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputSystem.h"

namespace tako {
namespace {

// Game code: what Update() sees of the frame's input.
class InputReader : public Component {
    TAKO_COMPONENT(InputReader, Component)

public:
    static void Fields(FieldList<InputReader>&) {}

    void Update() override {
        std::vector<int> fingers;
        for (const Touch& t : Input::Touches()) fingers.push_back(t.FingerId);
        // Stored even when empty, so the index of an entry is the index of its frame.
        SeenFingers.push_back(fingers);
        SeenLeft.push_back(Input::Axis("LeftMouseClick"));
    }

    std::vector<std::vector<int>> SeenFingers;
    std::vector<float> SeenLeft;
};

// Stands in for the UI: every new press left of x = 100 has a UI target.
class LeftStripUi final : public EngineSystem {
public:
    void UiEvents() override {
        for (const PointerEvent& press : Input::Presses()) {
            if (press.Position.x >= 100) continue;
            if (press.Source == PointerSource::Touch) {
                Input::Withhold(press.FingerId);
            } else {
                Input::WithholdMouse();
            }
        }
    }
};

class InputFrame : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Instance().Reset();
        Input::Reset();
        Engine::Instance().AddSystem(InputSystem::Instance());
        Engine::Instance().AddSystem(_ui);
        _reader = &SceneObject::Create("Reader").AddComponent<InputReader>();
    }
    // The engine outlives the fixture, while _ui is a member of it, so the system is removed
    // before the fixture is destroyed.
    void TearDown() override {
        Engine::Instance().RemoveSystem(_ui);
        Engine::Instance().RemoveSystem(InputSystem::Instance());
        Engine::Instance().Reset();
        Input::Reset();
    }

    LeftStripUi _ui;
    InputReader* _reader = nullptr;
};

using Ids = std::vector<int>;

TEST_F(InputFrame, UpdateSeesTheSnapshotWithUiPressesWithheld) {
    InputInjector::TouchDown(1, {300, 10});
    InputInjector::TouchDown(2, {20, 10});
    Engine::Instance().Frame(1.0 / 60);
    // Finger 2 went down at x = 20 and was withheld. It stays hidden at x = 400, because the press
    // decides and not the later position.
    InputInjector::TouchMove(2, {400, 10});
    InputInjector::MouseMove({30, 30});
    InputInjector::MouseButton(PointerButton::Left, true);
    Engine::Instance().Frame(1.0 / 60);
    // A lifted finger is still listed in the frame it ends, so the third entry is {1} and only the
    // fourth is empty.
    InputInjector::TouchUp(1);
    InputInjector::MouseButton(PointerButton::Left, false);
    Engine::Instance().Frame(1.0 / 60);
    // This press starts at x = 300, outside the strip, so the fourth frame is the first to report
    // the button as 1.
    InputInjector::MouseMove({300, 30});
    InputInjector::MouseButton(PointerButton::Left, true);
    Engine::Instance().Frame(1.0 / 60);

    EXPECT_EQ(_reader->SeenFingers, (std::vector<Ids>{{1}, {1}, {1}, {}}));
    EXPECT_EQ(_reader->SeenLeft, (std::vector<float>{0, 0, 0, 1}));
}

}  // namespace
}  // namespace tako
