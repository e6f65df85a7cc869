/*
 * Converts points between screen, viewport and world space for an orthographic camera, and builds
 * its view and projection matrices. The viewport methods rescale to or from pixels and reuse the
 * screen methods, so the mapping itself lives in one pair of functions.
 */
#include "platform/math/OrthoProjection.h"

namespace tako {

Vec3 OrthoProjection::ScreenToWorldPoint(Vec3 screen) const {
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    // On an 800 pixel wide screen, x = 400 gives 0, the camera's centre line, and x = 800 gives 1,
    // which is size * aspect to the right. The z value is the distance along Forward().
    return position + Right() * ((2.0f * screen.x / w - 1.0f) * size * aspect) +
           Up() * ((2.0f * screen.y / h - 1.0f) * size) + Forward() * screen.z;
}

Vec3 OrthoProjection::WorldToScreenPoint(Vec3 world) const {
    const Vec3 offset = world - position;
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    return {(Dot(offset, Right()) / (size * aspect) + 1.0f) * w / 2.0f, (Dot(offset, Up()) / size + 1.0f) * h / 2.0f,
            Dot(offset, Forward())};
}

// Rays for different pixels are parallel: only the origin, on the near plane, changes.
Ray OrthoProjection::ScreenPointToRay(Vec2 screen) const {
    return Ray(ScreenToWorldPoint(Vec3(screen, nearPlane)), Forward());
}

Vec3 OrthoProjection::ViewportToWorldPoint(Vec3 viewport) const {
    return ScreenToWorldPoint({viewport.x * static_cast<float>(screenWidth),
                               viewport.y * static_cast<float>(screenHeight), viewport.z});
}

Vec3 OrthoProjection::WorldToViewportPoint(Vec3 world) const {
    const Vec3 screen = WorldToScreenPoint(world);
    return {screen.x / static_cast<float>(screenWidth), screen.y / static_cast<float>(screenHeight), screen.z};
}

Mat4 OrthoProjection::ViewMatrix() const {
    // The inverse brings world points into camera space; negating z afterwards suits the
    // projection, whose eye space looks down -z.
    return Mat4::Scale({1.0f, 1.0f, -1.0f}) * Inverse(Mat4::TRS(position, rotation, Vec3::One()));
}

Mat4 OrthoProjection::ProjectionMatrix() const {
    const float halfWidth = size * aspect;
    return Mat4::Ortho(-halfWidth, halfWidth, -size, size, nearPlane, farPlane);
}

}  // namespace tako
