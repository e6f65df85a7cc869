#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Ray.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

namespace tako {

// An orthographic camera's conversions between world, screen and viewport. Screen points are pixels with the
// origin at the bottom left, y up; z of a screen point is the distance along the camera's forward axis.
struct OrthoProjection {
    Vec3 position;
    Quat rotation;
    float size = 5.0f;          // half the view height in world units
    float aspect = 16.0f / 9.0f;  // width / height
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    int screenWidth = 1280;
    int screenHeight = 720;

    Vec3 Right() const { return rotation * Vec3::Right(); }
    Vec3 Up() const { return rotation * Vec3::Up(); }
    Vec3 Forward() const { return rotation * Vec3::Forward(); }
    float ViewHeight() const { return 2.0f * size; }
    float ViewWidth() const { return 2.0f * size * aspect; }

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Starts on the near plane, along the camera's forward axis.
    Ray ScreenPointToRay(Vec2 screen) const;
    Ray ScreenPointToRay(Vec3 screen) const { return ScreenPointToRay(screen.XY()); }
    // Viewport (0..1 across the screen, bottom left origin) to world.
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;

    // For the renderer: world to eye space (right-handed, looking down -z) and the GL projection.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
};

}  // namespace tako
