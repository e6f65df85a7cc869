/*
 * Builds a small scene once and then places its moving parts from a clip time. The constructor
 * makes the camera first, because the masks are parented to it and the worlds turn their eyes
 * towards it; the two worlds, the title and the black fade follow. Pose then works out mask
 * widths, Tako heights and colour alphas from the time and the screen size alone, so frames can be
 * asked for in any order. The materials stay owned by the stage, while the scene objects are
 * reached through plain pointers.
 */
#include "IntroStage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tako {

namespace {

// The camera looks down at the level template's angle; the view is kViewHeight world units high.
constexpr float kViewHeight = 56.0f;
// The view is orthographic, so this distance does not change how large things look; it only has to
// keep the scene between the clip planes, whose far one is set at twice this value.
constexpr float kCameraDistance = 300.0f;
// Edge of one cube in world units; the cube lists in the constructor count in these steps.
constexpr float kCube = 10.0f;

// The clip's beats, in seconds.
constexpr double kSeamFrom = 0.0, kSeamTo = 1.1;
// The outside Tako rises from 0.7 to 1.6 s and the inside one from 0.9 to 1.8 s, so the first
// starts while the seam is still moving.
constexpr double kRiseFrom = 0.7, kRiseTime = 0.9, kInsideLag = 0.2;
constexpr double kTitleFrom = 1.6, kTitleTime = 0.8;
// The fade has no length of its own: it ends at kLength, which gives it 0.6 s.
constexpr double kFadeFrom = 3.9;

const Color kTitle = Color{0.227f, 0.290f, 0.353f, 1.0f};  // the slate of the level shadows
const Color kEyes = Color{0.10f, 0.10f, 0.13f, 1.0f};

// Every easing below clamps through this, so a time before or after a beat simply holds its first
// or last value.
double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
// Fast at first, slow at the end: halfway through the time, 1 - 0.5^3 = 0.875 of the way is done.
double EaseOutCubic(double x) { return 1.0 - std::pow(1.0 - Clamp01(x), 3.0); }
// Overshoots a little before settling, as Tako pops out of its pipe.
double EaseOutBack(double x) {
    // Sets the size of the overshoot: the curve starts at 0, peaks near 1.09 at about 0.59 of the
    // time and ends at exactly 1.
    const double c = 1.6;
    const double t = Clamp01(x) - 1.0;
    return 1.0 + (c + 1.0) * t * t * t + c * t * t;
}
double Smooth(double x) {
    const double t = Clamp01(x);
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

IntroStage::IntroStage(std::string studio) {
    SceneObject& cameraObject = SceneObject::Create("Main");
    cameraObject.SetTag("MainCamera");
    const Quat view = Quat::Euler(30.0f, 45.0f, 0.0f);
    Transform& t = cameraObject.GetTransform();
    // Backs off from the world origin against the view direction, which leaves the origin in the
    // middle of the picture.
    t.SetPositionAndRotation(view * Vec3::Forward() * -kCameraDistance, view);
    _camera = &cameraObject.AddComponent<Camera>();
    // The orthographic size is half the view's height, hence 28 for a view of 56.
    _camera->SetOrthographicSize(kViewHeight / 2.0f);
    _camera->SetNearClipPlane(1.0f);
    _camera->SetFarClipPlane(2.0f * kCameraDistance);
    _camera->SetBackgroundColor(Color{0.0f, 0.0f, 0.0f, 1.0f});
    BuildMasks();

    // Each world's pipe sits a quarter of the view from the centre, a little below the middle.
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    // At 16:9 the view is about 99.6 units wide, so the worlds sit about 24.9 units left and right
    // of the centre.
    const float quarter = kViewHeight * aspect / 4.0f;
    const Vec3 right = t.Right();
    const Vec3 up = t.Up();
    // Measured along the camera's own up, so the shift of 11.2 units is purely downwards on
    // screen.
    const Vec3 below = up * (-kViewHeight * 0.2f);
    // The cells are offsets from the pipe's cube. Cell {0, 0, 0} is not listed because BuildWorld
    // places that cube itself.
    _outside = BuildWorld("Outside", right * -quarter + below,
                          {{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {2, 0, 2}, {2, 1, 2}, {0, 0, 1}}, false);
    _inside = BuildWorld("Inside", right * quarter + below,
                         {{0, 0, 1}, {0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {2, 1, 2}, {1, 0, 0}}, true);
    BuildTitle(studio);
    // Must come last, since it dereferences the masks, both Takos, the texts and the fade.
    Pose(0.0);
}

IntroStage::~IntroStage() = default;

// Loads a level material and keeps it in _materials. The returned reference survives later loads,
// because the vector holds pointers and only those move when it grows.
Material& IntroStage::Load(const std::string& name) {
    std::unique_ptr<Material> m = Material::Load("materials/Level/" + name + ".mat.json");
    if (m == nullptr) throw std::runtime_error("the level material \"" + name + "\" is missing");
    _materials.push_back(std::move(m));
    return *_materials.back();
}

SceneObject& IntroStage::Shape(const std::string& name, const char* primitive, Vec3 position, Vec3 scale,
                               Material& material, SceneObject* parent) {
    SceneObject& o = SceneObject::Create(name, parent);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    o.AddComponent<MeshFilter>().SetPrimitive(primitive);
    o.AddComponent<MeshRenderer>().SetSharedMaterials({&material});
    return o;
}

IntroStage::World IntroStage::BuildWorld(const std::string& side, Vec3 at, const std::vector<Vec3>& cubes,
                                         bool reversed) {
    Material& cubeA = Load(side + "CubeA");
    Material& cubeB = Load(side + "CubeB");
    Material& hole = Load(side + "Hole");
    // The inside world shows its far surfaces: the pipe opens in the room's floor and, like Tako, is drawn
    // against that floor.
    if (reversed) hole.SetFloat("_NormalDepth", 1.0f);
    Material& body = Load(side + "Tako");
    auto eyes = std::make_unique<Material>("Tako/Lit", side + "Eyes");
    eyes->SetColor(kEyes);
    // The eyes take both shader values from the body's material, so they are treated as part of
    // the same world and depth as the body they sit on.
    eyes->SetFloat("_World", body.GetFloat("_World"));
    eyes->SetFloat("_NormalDepth", body.GetFloat("_NormalDepth"));
    _materials.push_back(std::move(eyes));
    Material& eyeMaterial = *_materials.back();

    SceneObject& root = SceneObject::Create(side + "World");
    root.GetTransform().SetPosition(at);
    const Vec3 cubeSize{kCube, kCube, kCube};
    Shape("PipeCube", "Cube", {}, cubeSize, cubeA, &root);
    for (std::size_t i = 0; i < cubes.size(); ++i) {
        // Even entries take the second material, so the first listed cube differs from the pipe's
        // cube and the rest alternate.
        Shape("Cube" + std::to_string(i), "Cube", cubes[i] * kCube, cubeSize, i % 2 == 0 ? cubeB : cubeA, &root);
    }
    // Outside, Tako stands on the cube's top face at +5; inside, the cube is a room and the floor
    // is its bottom face at -5.
    const float floor = reversed ? -kCube / 2.0f : kCube / 2.0f;
    // The small lift keeps the disc from lying in the same plane as the cube's face, where the two
    // would flicker.
    Shape("Pipe", "Disc", {0.0f, floor + 0.05f, 0.0f}, {6.0f, 1.0f, 6.0f}, hole, &root);

    SceneObject& tako = SceneObject::Create("Tako", &root);
    SceneObject& bodyObject = Shape("Body", "Sphere", {}, {3.8f, 3.8f, 3.8f}, body, &tako);
    // Eyes on the side that faces the camera, in the body's unit space.
    const Quat view = _camera->GetTransform().Rotation();
    // These offsets are children of the scaled body, so 0.42 becomes about 1.6 world units.
    const Vec3 toCamera = view * Vec3::Forward() * -0.42f;
    const Vec3 across = view * Vec3::Right() * 0.16f;
    const Vec3 lift = Vec3::Up() * 0.1f;
    for (const float sideSign : {-1.0f, 1.0f}) {
        Shape("Eye", "Sphere", toCamera + across * sideSign + lift, {0.12f, 0.17f, 0.12f}, eyeMaterial, &bodyObject);
    }
    // The standing height is 7.4 outside and -2.6 inside, relative to the root.
    return World{&tako.GetTransform(), {0.0f, floor + 2.4f, 0.0f}};
}

void IntroStage::BuildMasks() {
    // Camera-facing quads just in front of the camera: the left one shows the outside world, the right one
    // the inside world, each painting its backdrop.
    Material& outside = Load("OutsideFace");
    Material& inside = Load("InsideFace");
    SceneObject& camera = _camera->Owner();
    // In the camera's space, beyond the near plane at 1. Pose writes the same depth of 5 again, so
    // both places must change together.
    const Vec3 front{0.0f, 0.0f, 5.0f};
    const Vec3 unit{1.0f, 1.0f, 1.0f};
    _outsideMask = &Shape("OutsideMask", "Quad", front, unit, outside, &camera).GetTransform();
    _insideMask = &Shape("InsideMask", "Quad", front, unit, inside, &camera).GetTransform();
}

void IntroStage::BuildTitle(const std::string& studio) {
    SceneObject& canvas = SceneObject::CreateWithTransform<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    auto text = [&](const char* name, const std::string& words, int size, float y) -> Text& {
        SceneObject& o = SceneObject::CreateWithTransform<RectTransform>(name, &canvas);
        auto& rect = static_cast<RectTransform&>(o.GetTransform());
        // Stretched along the canvas's top edge, so y is the distance down from that edge and the
        // height comes from the size delta alone.
        rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        rect.SetPivot({0.5f, 1.0f});
        rect.SetAnchoredPosition({0.0f, y});
        rect.SetSizeDelta({0.0f, static_cast<float>(size) * 1.6f});
        Text& t = o.AddComponent<Text>();
        t.SetText(words);
        t.SetFontSize(size);
        t.SetAlignment(TextAnchor::MiddleCenter);
        t.SetColor(kTitle);
        return t;
    };
    // Sizes are written for a screen 720 high. There the studio line covers 70 to 185.2 below the
    // top, just clear of the next line at 190.
    const float scale = static_cast<float>(Screen::Height()) / 720.0f;
    _studio = &text("Studio", studio, static_cast<int>(std::lround(72.0f * scale)), -70.0f * scale);
    _presents = &text("Presents", "presents", static_cast<int>(std::lround(30.0f * scale)), -190.0f * scale);

    // Created after the texts, so it follows them among the canvas's children; the black has to
    // cover them too.
    SceneObject& fade = SceneObject::CreateWithTransform<RectTransform>("Fade", &canvas);
    auto& rect = static_cast<RectTransform&>(fade.GetTransform());
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    _fade = &fade.AddComponent<Image>();
}

void IntroStage::PoseTako(const World& world, double t) {
    // From inside the pipe (hidden in its cube) up to standing on it, then a slow bob.
    const double rise = EaseOutBack(t / kRiseTime);
    // The sine starts at zero and its strength grows over one second, so the bob joins the end of
    // the rise without a jump.
    const double bob = t > kRiseTime ? 0.25 * std::sin((t - kRiseTime) * 5.0) * Smooth(t - kRiseTime) : 0.0;
    const float depth = 5.0f;
    const float y = world.pipeTop.y - depth + static_cast<float>(depth * rise + bob);
    world.tako->SetLocalPosition({world.pipeTop.x, y, world.pipeTop.z});
}

void IntroStage::Pose(double t) {
    // The seam slides from the right edge to the middle: the inside world comes in beside the outside one.
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height());
    const float width = kViewHeight * aspect;
    // Distance of the seam from the centre: half the width at 0 s, a sixteenth of the width at
    // 0.55 s, and zero from 1.1 s on.
    const float seam = width / 2.0f * static_cast<float>(1.0 - EaseOutCubic((t - kSeamFrom) / (kSeamTo - kSeamFrom)));
    const float leftWidth = width / 2.0f + seam;
    const float rightWidth = width - leftWidth;
    _outsideMask->SetLocalPosition({-width / 2.0f + leftWidth / 2.0f, 0.0f, 5.0f});
    // The extra hundredth makes the masks overlap slightly, so no gap shows along the seam.
    _outsideMask->SetLocalScale({leftWidth + 0.01f, kViewHeight, 1.0f});
    _insideMask->SetLocalPosition({width / 2.0f - rightWidth / 2.0f, 0.0f, 5.0f});
    // At 0 s the right side has no width; the minimum keeps the scale from becoming zero.
    _insideMask->SetLocalScale({std::max(rightWidth, 0.001f), kViewHeight, 1.0f});

    PoseTako(_outside, t - kRiseFrom);
    PoseTako(_inside, t - kRiseFrom - kInsideLag);

    const double title = Smooth((t - kTitleFrom) / kTitleTime);
    Color studio = kTitle;
    studio.a = static_cast<float>(title);
    _studio->SetColor(studio);
    Color presents = kTitle;
    // The second line follows the studio's name by 0.3 s, from 1.9 to 2.7 s.
    presents.a = static_cast<float>(Smooth((t - kTitleFrom - 0.3) / kTitleTime));
    _presents->SetColor(presents);

    const double fade = Smooth((t - kFadeFrom) / (kLength - kFadeFrom));
    _fade->SetColor(Color{0.0f, 0.0f, 0.0f, static_cast<float>(fade)});
}

}  // namespace tako
