/*
 * Builds, combines and inverts 4x4 matrices. Simple transforms are written straight into the
 * element array, while projections, products, transposes and inverses are copied into glm,
 * computed there and copied back.
 */
#include "platform/math/Mat4.h"

#include <cmath>
#include <cstring>
#include <ostream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace tako {
namespace {

// A plain copy is enough because glm also stores its columns one after another, so element
// [column][row] lands at m[column * 4 + row] without a transpose.
glm::mat4 ToGlm(const Mat4& a) {
    glm::mat4 g;
    std::memcpy(&g[0][0], a.m, sizeof(a.m));
    return g;
}

Mat4 FromGlm(const glm::mat4& g) {
    Mat4 a;
    std::memcpy(a.m, &g[0][0], sizeof(a.m));
    return a;
}

}  // namespace

Mat4 Mat4::Translate(Vec3 t) {
    // Starts as the identity, so only the translation column needs writing.
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Rotate(Quat q) { return TRS(Vec3::Zero(), q, Vec3::One()); }

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion, as nothing here normalises it. Each of the first three columns is a
// rotated axis times its scale. For a quarter turn about z, z = w = 0.7071, so zz = wz = 0.5,
// giving m[0] = 0 and m[1] = scale.x: the x axis turns onto y.
Mat4 Mat4::TRS(Vec3 position, Quat q, Vec3 scale) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[3] = 0.0f;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[7] = 0.0f;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[11] = 0.0f;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    r.m[15] = 1.0f;
    return r;
}

Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    return FromGlm(glm::ortho(left, right, bottom, top, nearPlane, farPlane));
}

Mat4 Mat4::Perspective(float fovYDeg, float aspect, float nearPlane, float farPlane) {
    return FromGlm(glm::perspective(glm::radians(fovYDeg), aspect, nearPlane, farPlane));
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    const Vec3 r = MultiplyPoint3x4(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // With w = 1 the divide would change nothing; with w = 0 it would divide by zero, so the
    // undivided point is returned.
    if (w == 1.0f || w == 0.0f) {
        return r;
    }
    return r / w;
}

Mat4 operator*(const Mat4& a, const Mat4& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

Vec4 operator*(const Mat4& a, Vec4 v) {
    const glm::vec4 r = ToGlm(a) * glm::vec4(v.x, v.y, v.z, v.w);
    return {r.x, r.y, r.z, r.w};
}

Mat4 Inverse(const Mat4& a) {
    const glm::mat4 g = ToGlm(a);
    const float det = glm::determinant(g);
    if (det == 0.0f || !std::isfinite(det)) {
        // A default Mat4 is the identity, so it has to be cleared explicitly to give the zero
        // matrix.
        Mat4 zero;
        std::memset(zero.m, 0, sizeof(zero.m));
        return zero;
    }
    return FromGlm(glm::inverse(g));
}

Mat4 Transpose(const Mat4& a) { return FromGlm(glm::transpose(ToGlm(a))); }

// The tolerance is absolute. Near 1000, neighbouring floats are about 6e-5 apart, so elements of
// that size must match exactly.
bool ApproxEqual(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) {
            return false;
        }
    }
    return true;
}

// Prints by rows although storage is by columns, so a translation appears at the end of the first
// three rows.
std::ostream& operator<<(std::ostream& os, const Mat4& a) {
    os << '[';
    for (int row = 0; row < 4; ++row) {
        os << (row == 0 ? "" : "; ");
        for (int column = 0; column < 4; ++column) {
            os << (column == 0 ? "" : " ") << a(row, column);
        }
    }
    return os << ']';
}

}  // namespace tako
