// Decorative motion: turning by drag, spinning on the spot, shuffling and quarter turns, the random scatter,
// the backdrop quad that follows the camera, and the menu background.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FreshCameraModule.h"
#include "camera/BackgroundUpdater.h"
#include "camera/CameraTypes.h"
#include "camera/IMenuBackgroundSource.h"
#include "camera/RandomiseTransform.h"
#include "camera/Rotate.h"
#include "camera/RotateOnTheSpot.h"
#include "camera/RotateShuffle.h"
#include "camera/RotateWhole.h"
#include "camera/ScaleQuadToOrthographicSize.h"
#include "platform/core/Engine.h"
#include "platform/core/ExecutionOrder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputInjector.h"
#include "platform/input/InputSystem.h"
#include "platform/io/Log.h"
#include "platform/math/Quat.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/services/System.h"
#include "platform/ui/Image.h"

namespace tako::test {
namespace {

// Runs the decorative components in small scenes and checks the poses, colours and warnings they
// leave behind. A typical test creates objects, injects input or sets one of a component's
// switches, runs whole engine frames and reads the result from the transforms or images.
// Components act during a frame, so a switch set by a test has no effect until Frames is called.
// Engine, input and platform are shared by the whole process, which is why the teardown resets all
// three. Scatter extends the fixture with a parent and six children for the random placement
// tests.
class Decoration : public ::testing::Test {
protected:
    void SetUp() override { StartFreshCameraModule(); }
    void TearDown() override {
        Engine::Instance().Reset();
        Input::Reset();
        // Drops the platform chosen by the drag test, which would otherwise stay in force for the
        // tests that follow.
        System::SetPlatform(std::nullopt);
    }

    // The step is fixed at 1/60 s, so results don't depend on how fast the test machine runs.
    static void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Instance().Frame(1.0 / 60.0);
    }

    // The position is in world space even when a parent is given, so a child placed at the origin
    // gets a local offset if its parent stands elsewhere.
    static Transform& Place(const char* name, Vec3 position, SceneObject* parent = nullptr) {
        Transform& t = SceneObject::Create(name, parent).GetTransform();
        t.SetPosition(position);
        return t;
    }
};

// --- Rotate ---

struct DragCase {
    const char* name;
    // Decides which input counts: Android and IOS follow the first finger, the other kinds used
    // here follow the left mouse button.
    PlatformKind platform;
    // The input of each frame, in order.
    std::vector<std::function<void()>> frames;
    float turned;  // degrees about local y at the end
};

TEST_F(Decoration, RotateTurnsWithTheFirstTouchOnPhonesAndTheLeftMouseDragElsewhere) {
    using I = InputInjector;
    const std::vector<DragCase> cases = {
        {"a finger across a tenth of the screen and half of that back",
         PlatformKind::Android,
         {[] {
              I::TouchDown(0, {100, 100});
          },
          [] {
              // 128 pixels are a tenth of the screen's width and turn the model by 10 degrees. The
              // next move takes 64 pixels back, leaving 5; its 100 pixels of height add nothing.
              I::TouchMove(0, {228, 100});
          },
          [] {
              I::TouchMove(0, {164, 200});
          }},
         5.0f},
        {"a second finger alone does not turn it",
         PlatformKind::IOS,
         {[] {
              I::TouchDown(0, {100, 100});
              I::TouchDown(1, {500, 100});
          },
          [] {
              // Finger 1 travels 400 pixels while finger 0 rests, so following the wrong finger
              // would give a clear turn.
              I::TouchMove(1, {900, 100});
          }},
         0.0f},
        {"a phone ignores the mouse",
         PlatformKind::Android,
         {[] {
              I::MouseMove({0, 0});
              I::MouseButton(PointerButton::Left, true);
          },
          [] {
              I::MouseMove({256, 0});
          }},
         0.0f},
        {"a left-button drag on the desktop",
         PlatformKind::Desktop,
         {[] {
              I::MouseMove({100, 100});
              I::MouseButton(PointerButton::Left, true);
          },
          [] {
              // 256 pixels give 20 degrees and the 128 back in the next frame take away 10. The
              // 200 pixels of height are ignored here too.
              I::MouseMove({356, 100});
          },
          [] {
              I::MouseMove({228, 300});
          }},
         10.0f},
        {"the mouse moving without a button",
         PlatformKind::Editor,
         {[] {
              I::MouseMove({100, 100});
          },
          [] {
              I::MouseMove({740, 100});
          }},
         0.0f},
        {"the way to the press does not count",
         PlatformKind::Web,
         {[] {
              I::MouseMove({0, 0});
          },
          [] {
              // The move and the press arrive in the same frame. Only the 128 pixels after it
              // count, for 10 degrees; counting these 640 as well would give 60.
              I::MouseMove({640, 0});
              I::MouseButton(PointerButton::Left, true);
          },
          [] {
              I::MouseMove({768, 0});
          }},
         10.0f},
        {"a desktop ignores touches",
         PlatformKind::Desktop,
         {[] {
              I::TouchDown(0, {100, 100});
          },
          [] {
              I::TouchMove(0, {740, 100});
          }},
         0.0f},
    };
    // The injected events reach the components through this system, so it has to be part of the
    // engine's frame before the first case runs.
    Engine::Instance().AddSystem(InputSystem::Instance());
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases end with a finger or button still down; without the reset the next one would
        // begin in the middle of a drag.
        Input::Reset();
        System::SetPlatform(c.platform);
        SceneObject& model = SceneObject::Create(c.name);
        // The tilt of 20 degrees tells a turn about the model's own y from others: y may change, x
        // has to stay.
        model.GetTransform().SetLocalEulerAngles({20.0f, 30.0f, 0.0f});
        model.AddComponent<Rotate>();
        // Lets the component start before the first input arrives.
        Frames();
        for (const std::function<void()>& input : c.frames) {
            input();
            // One frame for each input, because the drag is measured from one frame to the next.
            Frames();
        }
        const Vec3 euler = model.GetTransform().LocalEulerAngles();
        EXPECT_NEAR(euler.y, 30.0f + c.turned, 1e-3f);
        EXPECT_NEAR(euler.x, 20.0f, 1e-3f);
        // Removed so that models of earlier cases don't go on reacting to later input.
        Destroy(model);
    }
    Engine::Instance().RemoveSystem(InputSystem::Instance());
}

// --- Spinning, shuffling, quarter turns ---

TEST_F(Decoration, RotateOnTheSpotTurnsADegreeAFrameAboutItsOwnUp) {
    Transform& top = Place("Top", {1.0f, 2.0f, 3.0f});
    // Tilted by 30 degrees, so that spinning about the world's up would swing the object's own up
    // away and fail the check.
    top.SetRotation(Quat::Euler(0.0f, 0.0f, 30.0f));
    const Vec3 up = top.Up();
    const Vec3 forward = top.Forward();
    top.Owner().AddComponent<RotateOnTheSpot>();
    Frames(90);
    EXPECT_TRUE(ApproxEqual(top.Up(), up)) << "it spins about its own tilted axis";
    // One degree for each frame, whatever its length: 90 frames turn by 90 degrees, where the dot
    // product of the old and new forward is 0.
    EXPECT_NEAR(Dot(top.Forward(), forward), 0.0f, 1e-4f) << "ninety frames, a quarter turn";
    EXPECT_EQ(top.Position(), (Vec3{1.0f, 2.0f, 3.0f}));
}

TEST_F(Decoration, RotateShuffleMovesEachMemberOnePlaceRoundAndClearsItsSwitch) {
    const std::vector<Vec3> places = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    // Keeps the two groups far apart, so a member put on a place of the other group can't pass by
    // chance.
    const Vec3 offset{200, -200, 200};
    RotateShuffle& shuffle = SceneObject::Create("Table").AddComponent<RotateShuffle>();
    for (int i = 0; i < 4; ++i) {
        shuffle.insideGroup.emplace_back(&Place("In", places[static_cast<std::size_t>(i)]));
        shuffle.outsideGroup.emplace_back(&Place("Out", places[static_cast<std::size_t>(i)] + offset));
    }
    // `from[i]` is the index of the place where member i should now stand: {1, 2, 3, 0} means
    // member 0 is on place 1 and member 3 has wrapped round to place 0.
    auto expectAt = [&](std::vector<int> from) {
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec3 place = places[static_cast<std::size_t>(from[i])];
            EXPECT_EQ(shuffle.insideGroup[i]->Position(), place) << "inside member " << i;
            EXPECT_EQ(shuffle.outsideGroup[i]->Position(), place + offset) << "outside member " << i;
        }
    };
    shuffle.Clockwise = true;
    Frames();
    EXPECT_FALSE(shuffle.Clockwise);
    expectAt({1, 2, 3, 0});
    // With the switch cleared, another frame must not move anything.
    Frames();
    expectAt({1, 2, 3, 0});
    shuffle.AntiClockwise = true;
    Frames();
    EXPECT_FALSE(shuffle.AntiClockwise);
    // One step the other way undoes the first exactly, so positions are compared without a
    // tolerance.
    expectAt({0, 1, 2, 3});
    shuffle.AntiClockwise = true;
    Frames();
    // From the starting order, this step wraps member 0 round to place 3.
    expectAt({3, 0, 1, 2});
}

TEST_F(Decoration, RotateShuffleLeavesAGroupWithoutFourMembersAlone) {
    RotateShuffle& shuffle = SceneObject::Create("Table").AddComponent<RotateShuffle>();
    std::vector<Transform*> outside;
    for (int i = 0; i < 4; ++i) {
        outside.push_back(&Place("Out", {static_cast<float>(i), 0, 0}));
        shuffle.outsideGroup.emplace_back(outside.back());
    }
    // One short of the four needed, so this group has to be refused as a whole.
    for (int i = 0; i < 3; ++i) shuffle.insideGroup.emplace_back(&Place("In", {0, static_cast<float>(i), 0}));
    LogCapture log;
    shuffle.Clockwise = true;
    Frames();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "RotateShuffle on \"Table\": insideGroup needs four transforms"));
    EXPECT_EQ(shuffle.insideGroup[0]->Position(), (Vec3{0, 0, 0}));
    // Each group is judged by itself: outside member 0 moves on to the place of member 1, at x =
    // 1.
    EXPECT_EQ(outside[0]->Position(), (Vec3{1, 0, 0})) << "the other group still moves";

    // The group still has four entries, but one now refers to a destroyed transform, and that
    // counts as missing.
    Destroy(outside[2]->Owner());
    log.Clear();
    shuffle.AntiClockwise = true;
    Frames();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "RotateShuffle on \"Table\": outsideGroup needs four transforms"));
    // Still where the clockwise step put it; a group that is refused isn't moved in part.
    EXPECT_EQ(outside[0]->Position(), (Vec3{1, 0, 0}));
}

TEST_F(Decoration, RotateWholeGivesBothItsOwnAnglesAQuarterTurnOnAndClearsItsSwitch) {
    Transform& board = Place("Board", {});
    board.SetEulerAngles({10.0f, 30.0f, 0.0f});
    Transform& shadow = Place("Shadow", {5, 0, 0});
    shadow.SetEulerAngles({0.0f, 200.0f, 5.0f});
    RotateWhole& whole = board.Owner().AddComponent<RotateWhole>();
    whole.other = &shadow;
    whole.Clockwise = true;
    Frames();
    EXPECT_FALSE(whole.Clockwise);
    // 30 + 90 = 120 for the board. The other transform takes over the board's angles whole, so its
    // own 200 and 5 degrees are gone.
    EXPECT_TRUE(ApproxEqual(board.EulerAngles(), {10.0f, 120.0f, 0.0f}));
    EXPECT_TRUE(ApproxEqual(shadow.EulerAngles(), {10.0f, 120.0f, 0.0f}));
    whole.AntiClockwise = true;
    Frames();
    // Set again because each quarter turn clears the switch. Two of them lead from 120 to -60,
    // which reads as 300.
    whole.AntiClockwise = true;
    Frames();
    EXPECT_NEAR(board.EulerAngles().y, 300.0f, 1e-3f);
    EXPECT_NEAR(shadow.EulerAngles().y, 300.0f, 1e-3f);
    // Only the angles are shared; the other transform keeps its place.
    EXPECT_EQ(shadow.Position(), (Vec3{5, 0, 0}));
}

// --- RandomiseTransform ---

class Scatter : public Decoration {
protected:
    void SetUp() override {
        Decoration::SetUp();
        _root = &Place("Rocks", {1.0f, 2.0f, 3.0f});
        for (int i = 0; i < 6; ++i) {
            Transform& rock = Place(("Rock" + std::to_string(i)).c_str(), {}, &_root->Owner());
            // Place has put the rock at the world's origin, which is (-1, -2, -3) as seen from the
            // parent. This brings it onto the parent, so the offsets start at zero.
            rock.SetLocalPosition(Vec3::Zero());
            // Gives the rotation test a tilt about x and z that must survive the turn.
            rock.SetLocalEulerAngles({15.0f, 0.0f, 25.0f});
        }
        _scatter = &_root->Owner().AddComponent<RandomiseTransform>();
        _scatter->PerlinNoiseSize = {32.0f, 16.0f};
    }

    // Offsets are taken in world space from the parent's position, in child order, so two runs can
    // be compared entry by entry.
    std::vector<Vec3> Offsets() const {
        std::vector<Vec3> out;
        for (int i = 0; i < _root->ChildCount(); ++i) out.push_back(_root->GetChild(i).Position() - _root->Position());
        return out;
    }

    Transform* _root = nullptr;
    RandomiseTransform* _scatter = nullptr;
};

TEST_F(Scatter, NoiseFillsTheGridWithSmoothValuesBetweenZeroAndOne) {
    _scatter->GenerateNoise = true;
    Frames();
    EXPECT_FALSE(_scatter->GenerateNoise);
    ASSERT_EQ(_scatter->Noise().size(), 32u * 16u);
    EXPECT_EQ(_scatter->NoiseLength(), 32);
    EXPECT_EQ(_scatter->NoiseWidth(), 16);
    float low = 1.0f;
    float high = 0.0f;
    for (std::size_t i = 0; i < 32; ++i) {
        for (std::size_t j = 0; j < 16; ++j) {
            // The grid is stored row after row: i runs over the length of 32, j over the width of
            // 16, so cell (2, 3) is at 2 * 16 + 3 = 35.
            const float v = _scatter->Noise()[i * 16 + j];
            low = std::min(low, v);
            high = std::max(high, v);
            // The first cell of a row has no neighbour before it; the previous entry in the list
            // belongs to the end of another row.
            if (j > 0) {
                EXPECT_LT(std::abs(v - _scatter->Noise()[i * 16 + j - 1]), 0.1f) << "smooth along a row";
            }
        }
    }
    EXPECT_EQ(_scatter->Noise()[0], 0.5f);
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_GT(high - low, 0.05f) << "not flat";
}

TEST_F(Scatter, PositionsStayInsideTheirShapeAndRepeatWithTheSeed) {
    struct ShapeCase {
        const char* name;
        bool circular;
        // For the rectangle this is the distance to a corner: half of 5 is 2.5 each way, and
        // sqrt(2.5 * 2.5 * 2) is about 3.54.
        float reach;  // the farthest a child may land
    };
    const std::vector<ShapeCase> cases = {{"circle of radius 2.5", true, 2.5f},
                                          {"rectangle of 5 by 5", false, std::sqrt(2.5f * 2.5f * 2.0f)}};
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Exactly one of the two shapes is switched on; with neither, the request is refused with
        // a warning.
        _scatter->IsCircular = c.circular;
        _scatter->IsQuadrilateral = !c.circular;
        Random::InitState(42);
        LogCapture log;
        // GenerateNoise is not set anywhere in this test, so asking for positions must be enough
        // by itself.
        _scatter->IsRandomisePosition = true;
        Frames();
        EXPECT_FALSE(_scatter->IsRandomisePosition);
        const std::vector<Vec3> first = Offsets();
        for (const Vec3& offset : first) {
            EXPECT_EQ(offset.y, 0.0f);
            EXPECT_LE(offset.Magnitude(), c.reach + 1e-4f);
            EXPECT_GE(offset.x, 0.0f) << "directions come from noise values, all positive";
            EXPECT_GE(offset.z, 0.0f);
        }
        EXPECT_NE(first[0], first[1]);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Info, "\"Rock5\" at")) << "the values chosen are logged";

        // The first run has moved the random sequence on, so it has to be put back to the same
        // seed for an equal result.
        Random::InitState(42);
        _scatter->IsRandomisePosition = true;
        Frames();
        // The children had already been scattered, so equal offsets also show that places are
        // chosen relative to the parent and not added to where a child stood.
        EXPECT_EQ(Offsets(), first);
    }
}

TEST_F(Scatter, RotationTurnsEachChildAboutItsUpAndKeepsItsTilt) {
    _scatter->IsRandomiseRot = true;
    Frames();
    EXPECT_FALSE(_scatter->IsRandomiseRot);
    for (int i = 0; i < _root->ChildCount(); ++i) {
        const Vec3 euler = _root->GetChild(i).LocalEulerAngles();
        EXPECT_NEAR(euler.x, 15.0f, 1e-3f);
        EXPECT_NEAR(euler.z, 25.0f, 1e-3f);
        EXPECT_GE(euler.y, 0.0f);
        EXPECT_LE(euler.y, 360.0f);
    }
}

TEST_F(Scatter, BadSettingsAreReportedAndMoveNothing) {
    LogCapture log;
    // Neither shape has been chosen yet, so this request has to be refused.
    _scatter->IsRandomisePosition = true;
    Frames();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "RandomiseTransform on \"Rocks\": choose IsCircular or IsQuadrilateral"));
    _scatter->IsCircular = true;
    // The shape is settled now and only the grid is wrong: a length of 0 leaves no noise to read.
    _scatter->PerlinNoiseSize = {0.0f, 16.0f};
    _scatter->IsRandomisePosition = true;
    Frames();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "RandomiseTransform on \"Rocks\": PerlinNoiseSize must be at least 1 x 1"));
    // Checked after both refusals, so neither may have moved a child.
    for (const Vec3& offset : Offsets()) EXPECT_EQ(offset, Vec3::Zero());
}

// --- The backdrop quad and the menu background ---

TEST_F(Decoration, BackdropQuadFollowsTheCamerasSize) {
    Camera& camera = SceneObject::Create("Main").AddComponent<Camera>();
    camera.SetOrthographicSize(35.0f);
    Transform& quad = Place("Backdrop", {});
    ScaleQuadToOrthographicSize& scaler = SceneObject::Create("Scaler").AddComponent<ScaleQuadToOrthographicSize>();
    scaler.cam = &camera;
    scaler.quad = &quad;
    Frames();
    // The orthographic size is half the height of the view, so the ratio in force by default
    // doubles it: 35 * 2 = 70. Depth stays at 1.
    EXPECT_EQ(quad.LocalScale(), (Vec3{70.0f, 70.0f, 1.0f}));
    camera.SetOrthographicSize(20.0f);
    // Both inputs change after the first frame, so the scale has to be worked out again: 20 * 2.5
    // = 50.
    scaler.scaleToOrthoRatio = 2.5f;
    Frames();
    EXPECT_EQ(quad.LocalScale(), (Vec3{50.0f, 50.0f, 1.0f}));

    LogCapture log;
    // Has neither camera nor quad; it must warn and carry on with the frame.
    SceneObject::Create("Loose").AddComponent<ScaleQuadToOrthographicSize>();
    Frames();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "ScaleQuadToOrthographicSize on \"Loose\" needs its camera and its quad"));
}

// Stands in for the main menu's data.
class MenuChoice : public Component, public IMenuBackgroundSource {
    TAKO_COMPONENT(MenuChoice, Component)

public:
    // Lists no fields for scene files, as the tests set the members directly.
    static void Fields(FieldList<MenuChoice>&) {}
    int ChapterState() const override { return Chapter; }
    int LevelState() const override { return Level; }
    Sprite* GetLevelIconUnlocked(int chapter, int level) const override {
        // Answers for chapter 2, level 3 only, so an updater that swaps the two arguments or asks
        // for another level gets no icon.
        return chapter == 2 && level == 3 ? Icon : nullptr;
    }
    int Chapter = 2;
    int Level = 3;
    Sprite* Icon = nullptr;
};

TEST_F(Decoration, MenuBackgroundShowsTheChosenLevelsIconInItsChaptersColour) {
    Sprite icon("Level16", nullptr, PixelRect{0, 0, 64, 64});
    MenuChoice& menu = SceneObject::Create("MenuData").AddComponent<MenuChoice>();
    menu.Icon = &icon;
    SceneObject& picture = SceneObject::Create("Background");
    Image& image = picture.AddComponent<Image>();
    // Shares its object with the image, which is where the updater puts the sprite and the colour.
    const BackgroundUpdater& background = picture.AddComponent<BackgroundUpdater>();
    Frames();
    EXPECT_EQ(image.GetSprite(), &icon);
    EXPECT_EQ(image.GetColor(), (Color{0.4386792f, 0.7999573f, 1.0f, 0.9568627f}));
    EXPECT_EQ(background.BackgroundColours().size(), 6u);
}

TEST_F(Decoration, MenuBackgroundWithoutMenuDataOrChapterColourSaysSo) {
    LogCapture log;
    SceneObject& lonely = SceneObject::Create("Lonely");
    Image& untouched = lonely.AddComponent<Image>();
    // Runs its frame before any menu data exists, so the search comes up empty and the image keeps
    // its white.
    lonely.AddComponent<BackgroundUpdater>();
    Frames();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BackgroundUpdater on \"Lonely\": the scene has no menu data"));
    EXPECT_EQ(untouched.GetColor(), Color::White());

    MenuChoice& menu = SceneObject::Create("MenuData").AddComponent<MenuChoice>();
    // The updater holds six colours, and chapter 6 having none shows that chapters count from 0,
    // with 5 as the last.
    menu.Chapter = 6;
    SceneObject& picture = SceneObject::Create("Background");
    Image& image = picture.AddComponent<Image>();
    picture.AddComponent<BackgroundUpdater>();
    // The data is found this time, so the warning is about the chapter and the image again stays
    // as it was.
    Frames();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "BackgroundUpdater on \"Background\": no colour for chapter 6"));
    EXPECT_EQ(image.GetColor(), Color::White());
    EXPECT_EQ(image.GetSprite(), nullptr);
}

}  // namespace
}  // namespace tako::test
