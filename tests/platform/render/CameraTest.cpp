/*
 * Checks how an orthographic camera maps between screen, viewport and world space, where its
 * aspect ratio comes from, and which camera counts as the main one. Expected values are worked out
 * from the camera's size and the 1280x720 screen rather than copied from results. The main camera
 * test is one long sequence in which each step relies on the state left by the step before, so its
 * order matters.
 */
#include <cmath>

#include "RenderTestSupport.h"
#include "platform/render/RenderTexture.h"

namespace tako::test {
namespace {

class CameraTest : public RenderTest {};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, ConversionsFollowTheOrthographicFormulasWithBottomLeftOrigin) {
    // Camera at (10, 20, -30), identity rotation, size 5, 1280x720: half width 5 * 16/9.
    Camera& cam = MakeCamera("Main", {10, 20, -30});
    // The size is half the visible height, so the half width is 5 * 1280 / 720 = 8.89 and the view
    // spans x from 1.11 to 18.89.
    const float halfWidth = 5.0f * 1280.0f / 720.0f;
    struct Case {
        Vec3 screen;
        Vec3 world;
    };
    // Screen z is the distance ahead of the camera. In the last row 960 / 1280 = 0.75, a quarter
    // of the width right of the centre, which is half of halfWidth; 540 / 720 = 0.75 gives y = 20
    // + 2.5, and z = -30 + 1.
    const Case cases[] = {
        {{0, 0, 0}, {10 - halfWidth, 15, -30}},      // bottom left corner
        {{1280, 720, 0}, {10 + halfWidth, 25, -30}},  // top right corner
        {{640, 360, 7}, {10, 20, -23}},               // centre, 7 ahead
        {{640, 0, 0}, {10, 15, -30}},                 // bottom edge: y up from the bottom
        {{960, 540, 1}, {10 + halfWidth / 2, 22.5f, -29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "screen " << c.screen);
        ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen);
    }
    ExpectNear(cam.ViewportToWorldPoint({0.75f, 0.75f, 1}), {10 + halfWidth / 2, 22.5f, -29});
    // Depth stays in world units even in viewport space: from z = -30 to z = 0 is 30.
    ExpectNear(cam.WorldToViewportPoint({10, 20, 0}), {0.5f, 0.5f, 30});
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAlongForward) {
    // The game's isometric view: rotation (35.264, 45, 0), forward (1, -1, 1)/sqrt(3).
    Camera& cam = MakeCamera("Main", {0, 0, 0}, Quat::Euler(35.264f, 45.0f, 0.0f), 35.0f);
    cam.SetNearClipPlane(0.3f);
    const Ray ray = cam.ScreenPointToRay(Vec2{640, 360});
    const float k = 1.0f / std::sqrt(3.0f);
    ExpectNear(ray.direction, {k, -k, k});
    // The camera sits at the world origin, so the ray origin is just the forward vector times the
    // near distance.
    ExpectNear(ray.origin, Vec3{k, -k, k} * 0.3f);
    // Screen right is (1, 0, -1)/sqrt(2): a point there lands right of the centre, at the same height.
    const Vec3 right = cam.WorldToScreenPoint(Vec3{1, 0, -1} * 10.0f);
    EXPECT_GT(right.x, 640.0f);
    EXPECT_NEAR(right.y, 360.0f, 1e-2f);
}

TEST_F(CameraTest, AspectComesFromTheScreenAtCallTimeOrFromTheTargetTexture) {
    Camera& cam = MakeCamera();
    EXPECT_FLOAT_EQ(cam.Aspect(), 1280.0f / 720.0f);
    Screen::SetSize(1950, 900);  // 39:18
    EXPECT_FLOAT_EQ(cam.Aspect(), 1950.0f / 900.0f);
    // The right edge of the widened screen is one new half width from the camera: 5 * 1950 / 900 =
    // 10.83.
    EXPECT_NEAR(cam.ScreenToWorldPoint({1950, 450, 0}).x, 5.0f * 1950.0f / 900.0f, 1e-4f);
    Screen::SetSize(0, 100);  // refused
    EXPECT_EQ(Screen::Width(), 1950);

    auto texture = std::make_unique<RenderTexture>(200, 100);
    // The camera gets a raw pointer while the test keeps ownership, so the texture can be
    // destroyed while still assigned.
    cam.SetTargetTexture(texture.get());
    EXPECT_EQ(cam.PixelWidth(), 200);
    EXPECT_FLOAT_EQ(cam.Aspect(), 2.0f);
    texture.reset();  // a destroyed target returns the camera to the screen
    EXPECT_EQ(cam.TargetTexture(), nullptr);
    // Falls back to 1950, the current screen width, and not to the width at the time the texture
    // was assigned.
    EXPECT_EQ(cam.PixelWidth(), 1950);
}

TEST_F(CameraTest, ObjectAtPlusXOfTheCameraIsInTheRightHalf) {
    struct Case {
        const char* name;
        Quat rotation;
    };
    const Case cases[] = {
        {"identity", Quat::Identity()},
        {"isometric", Quat::Euler(35.264f, 45.0f, 0.0f)},
        {"turned", Quat::Euler(0.0f, 90.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the camera of the previous case, so each rotation is tested with a single
        // camera.
        Engine::Instance().Reset();
        Camera& cam = MakeCamera("Main", {3, 4, 5}, c.rotation);
        const Vec3 right = cam.GetTransform().Right();
        // Two units right and ten ahead. With a half width of 8.89 the point lands near x = 640 +
        // 640 * 2 / 8.89 = 784 for every rotation, and its depth is 10 along forward, whatever its
        // world z.
        const Vec3 screen = cam.WorldToScreenPoint(Vec3{3, 4, 5} + right * 2.0f + cam.Forward() * 10.0f);
        EXPECT_GT(screen.x, 640.0f);
        EXPECT_LT(screen.x, 1280.0f);
        EXPECT_NEAR(screen.z, 10.0f, 1e-3f);
        // The renderer's clip space agrees: view negates z, and x stays to the right.
        const OrthoProjection p = cam.Projection();
        const Vec4 clip = p.ProjectionMatrix() * (p.ViewMatrix() * Vec4{5 + right.x * 2, 4 + right.y * 2, 5 + right.z * 2, 1});
        EXPECT_GT(clip.x, 0.0f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObjectById) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& untagged = MakeCamera("Other");
    // MakeCamera hands out cameras already tagged as main, so this one has to lose its tag to be
    // ignored.
    untagged.Owner().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    EXPECT_EQ(Camera::Main(), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.SetEnabled(true);
    // The first camera wins again once enabled, so creation order decides and not the order of
    // enabling.
    EXPECT_EQ(Camera::Main(), &first);

    first.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), &second);
    first.Owner().SetActive(true);

    first.Owner().SetTag("Untagged");  // looked up at call time
    EXPECT_EQ(Camera::Main(), &second);
    first.Owner().SetTag("MainCamera");

    // A camera under an inactive parent does not count.
    SceneObject& parent = SceneObject::Create("Parent");
    parent.SetActive(false);
    SceneObject& child = SceneObject::Create("Child", &parent);
    child.SetTag("MainCamera");
    child.AddComponent<Camera>();
    Destroy(first.Owner());
    EXPECT_EQ(Camera::Main(), &second);
    // While either of the other cameras lived, the newer child would have lost anyway. Only with
    // both gone does a null result show that the inactive parent rules it out.
    Destroy(second.Owner());
    EXPECT_EQ(Camera::Main(), nullptr);
    parent.SetActive(true);
    EXPECT_EQ(Camera::Main(), child.GetComponent<Camera>());
}

TEST_F(CameraTest, FieldsUseAuthoredNames) {
    const TypeInfo* type = TypeRegistry::Find("Camera");
    ASSERT_NE(type, nullptr);
    for (const char* name : {"orthographic", "orthographicSize", "nearClipPlane", "farClipPlane", "depth",
                             "clearFlags", "backgroundColor", "cullingMask"}) {
        // Tests presence only, not order or extra fields. EXPECT keeps the loop going, so one run
        // reports every missing name.
        EXPECT_NE(type->FindField(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace tako::test
