#pragma once

#include <iosfwd>

#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"

namespace tako {

// 4x4 matrix, column-major: m[column * 4 + row], the layout OpenGL takes as is.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Mat4 Identity() { return {}; }
    static Mat4 Translate(Vec3 t);
    static Mat4 Rotate(Quat q);
    static Mat4 Scale(Vec3 s);
    // Translation * rotation * scale: scales first, then rotates, then moves.
    static Mat4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    // OpenGL clip-space projections of a right-handed eye space that looks down -z.
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    static Mat4 Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane);

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr Vec4 Column(int c) const { return {m[c * 4], m[c * 4 + 1], m[c * 4 + 2], m[c * 4 + 3]}; }
    constexpr Vec4 Row(int r) const { return {m[r], m[4 + r], m[8 + r], m[12 + r]}; }
    constexpr const float* Data() const { return m; }

    // Full transform with the divide by w (for projections); affine matrices give the same as MultiplyPoint3x4.
    Vec3 MultiplyPoint(Vec3 p) const;
    // Affine transform of a point (ignores the bottom row).
    constexpr Vec3 MultiplyPoint3x4(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Transforms a direction (no translation).
    constexpr Vec3 MultiplyVector(Vec3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z,
                m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    constexpr Vec3 GetPosition() const { return {m[12], m[13], m[14]}; }

    constexpr bool operator==(const Mat4&) const = default;
};

Mat4 operator*(const Mat4& a, const Mat4& b);
Vec4 operator*(const Mat4& a, Vec4 v);
// General inverse; a singular matrix gives the zero matrix.
Mat4 Inverse(const Mat4& a);
Mat4 Transpose(const Mat4& a);
// Every element within 1e-5.
bool ApproxEqual(const Mat4& a, const Mat4& b);

std::ostream& operator<<(std::ostream& os, const Mat4& a);

}  // namespace tako
