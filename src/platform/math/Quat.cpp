/*
 * Builds, reads back and interpolates rotations. The Euler, axis-angle and basis conversions
 * compute in double and narrow to float at the end, normalising first where the result might not
 * have unit length. LookRotation builds a basis from its two vectors and falls back on FromTo when
 * up gives no usable side direction. Slerp and Lerp clamp t and pass it to their unclamped
 * versions, which negate one end when needed to take the shorter way; RotateTowards turns its
 * degree limit into such a t.
 */
#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/io/Log.h"

namespace tako {
namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDegToRadD = kPiD / 180.0;
constexpr double kRadToDegD = 180.0 / kPiD;

// Quaternion arithmetic in double, for the conversions that must round only once.
struct DQuat {
    double x, y, z, w;
};

DQuat Mul(const DQuat& a, const DQuat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Quat ToFloat(const DQuat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}

DQuat NormalizedD(const DQuat& q) {
    const double length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // A quaternion of almost no length has no direction to keep, so it becomes the identity
    // instead of being divided by zero.
    if (length < 1e-30) {
        return {0.0, 0.0, 0.0, 1.0};
    }
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Rotation whose matrix has the given orthonormal columns.
Quat FromBasis(Vec3 right, Vec3 up, Vec3 forward) {
    // Named row then column: m21 is the y axis's z component.
    const double m00 = right.x, m10 = right.y, m20 = right.z;
    const double m01 = up.x, m11 = up.y, m21 = up.z;
    const double m02 = forward.x, m12 = forward.y, m22 = forward.z;
    const double trace = m00 + m11 + m22;
    DQuat q{};
    // The trace of a rotation matrix is 4w² - 1, so a positive one means |w| > 0.5 and s = 4|w| is
    // well away from zero. Identity: trace 3, s = 4, w = 1.
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        // With w small, the largest diagonal entry marks the largest of x, y and z, and s is four
        // times that one. Half a turn about x has diagonal (1, -1, -1): s = 4, giving (1, 0, 0,
        // 0).
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return ToFloat(NormalizedD(q));
}

// Read-back range: values just below zero stay (so near-zero angles may read slightly negative).
double WrapEulerDegrees(double a) {
    // One addition is enough because the callers pass angles within ±180: -90 reads back as 270,
    // while -0.001 stays as it is.
    if (a < -0.0057296) {
        a += 360.0;
    }
    if (a > 359.9942704) {
        a -= 360.0;
    }
    return a;
}

}  // namespace

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // Quaternions hold the sine and cosine of half the angle: 90 degrees about x becomes (0.7071,
    // 0, 0, 0.7071).
    const double hx = double(xDeg) * kDegToRadD * 0.5;
    const double hy = double(yDeg) * kDegToRadD * 0.5;
    const double hz = double(zDeg) * kDegToRadD * 0.5;
    const DQuat qx{std::sin(hx), 0.0, 0.0, std::cos(hx)};
    const DQuat qy{0.0, std::sin(hy), 0.0, std::cos(hy)};
    const DQuat qz{0.0, 0.0, std::sin(hz), std::cos(hz)};
    return ToFloat(Mul(Mul(qy, qx), qz));
}

Quat Quat::AngleAxis(float angleDeg, Vec3 axis) {
    const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    if (length <= 1e-5) {
        return Identity();
    }
    const double half = double(angleDeg) * kDegToRadD * 0.5;
    // Dividing by the length here normalises the axis and scales it by the sine in one step.
    const double s = std::sin(half) / length;
    return ToFloat({axis.x * s, axis.y * s, axis.z * s, std::cos(half)});
}

Vec3 Quat::EulerAngles() const {
    const DQuat q = NormalizedD({x, y, z, w});
    // Matrix entry in row 1, column 2, which is -sin(x) for the order y * x * z used by Euler.
    const double r12 = 2.0 * (q.y * q.z - q.w * q.x);
    double ex = 0.0;
    double ey = 0.0;
    double ez = 0.0;
    if (std::fabs(r12) < 1.0 - 1e-6) {
        ex = std::asin(-r12);
        ey = std::atan2(2.0 * (q.x * q.z + q.w * q.y), 1.0 - 2.0 * (q.x * q.x + q.y * q.y));
        ez = std::atan2(2.0 * (q.x * q.y + q.w * q.z), 1.0 - 2.0 * (q.x * q.x + q.z * q.z));
    } else {
        // With x at ±90 degrees, y and z turn about the same line and cannot be told apart, so the
        // whole turn is given to y and z reads 0. The sign also avoids an asin of a value rounded
        // past 1.
        ex = (-r12 >= 0.0 ? 1.0 : -1.0) * (kPiD / 2.0);
        ey = std::atan2(-2.0 * (q.x * q.z - q.w * q.y), 1.0 - 2.0 * (q.y * q.y + q.z * q.z));
        ez = 0.0;
    }
    return {static_cast<float>(WrapEulerDegrees(ex * kRadToDegD)), static_cast<float>(WrapEulerDegrees(ey * kRadToDegD)),
            static_cast<float>(WrapEulerDegrees(ez * kRadToDegD))};
}

Quat Quat::Normalized() const { return ToFloat(NormalizedD({x, y, z, w})); }

void Quat::ToAngleAxis(float& angleDeg, Vec3& axis) const {
    DQuat q = NormalizedD({x, y, z, w});
    // Both signs are the same turn; a non-negative w keeps the angle within 0 to 180. With w =
    // -0.7071 it would read 270 degrees, and negated it reads 90 about the opposite axis.
    if (q.w < 0.0) {
        q = {-q.x, -q.y, -q.z, -q.w};
    }
    const double angle = 2.0 * std::acos(std::min(1.0, q.w));
    const double s = std::sqrt(std::max(0.0, 1.0 - q.w * q.w));
    angleDeg = static_cast<float>(angle * kRadToDegD);
    // With almost no turn the axis is undefined and s is too small to divide by, so a fixed unit
    // axis stands in.
    if (s < 1e-9) {
        axis = Vec3::Right();
    } else {
        axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
    }
}

Quat Quat::Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Quat Quat::LerpUnclamped(Quat a, Quat b, float t) {
    // A negative dot means -b, the same rotation, is nearer to a.
    if (Dot(a, b) < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    const float s = 1.0f - t;
    // A straight blend cuts inside the unit sphere: halfway between ends with dot 0 the length is
    // 0.7071, hence the normalising.
    return Quat(a.x * s + b.x * t, a.y * s + b.y * t, a.z * s + b.z * t, a.w * s + b.w * t).Normalized();
}

Quat Inverse(Quat q) {
    const float sqr = Dot(q, q);
    if (sqr <= 0.0f) {
        return Quat::Identity();
    }
    // For a unit q this is just the conjugate; the division keeps q * Inverse(q) at identity for
    // other lengths too.
    return {-q.x / sqr, -q.y / sqr, -q.z / sqr, q.w / sqr};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (forward.Magnitude() <= 1e-5f) {
        Log::PlatformWarning("LookRotation: the forward vector is zero; using the identity rotation");
        return Quat::Identity();
    }
    const Vec3 f = forward.Normalized();
    const Vec3 side = Cross(up, f);
    if (side.Magnitude() <= 1e-5f) {
        return FromTo(Vec3::Forward(), forward);
    }
    const Vec3 right = side.Normalized();
    // Recomputed because the given up may lean towards forward. The cross of two perpendicular
    // unit vectors is already unit length.
    const Vec3 trueUp = Cross(f, right);
    return FromBasis(right, trueUp, f);
}

Quat FromTo(Vec3 from, Vec3 to) {
    const double fl = std::sqrt(double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z);
    const double tl = std::sqrt(double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z);
    if (fl <= 1e-5 || tl <= 1e-5) {
        return Quat::Identity();
    }
    const double ax = from.x / fl, ay = from.y / fl, az = from.z / fl;
    const double bx = to.x / tl, by = to.y / tl, bz = to.z / tl;
    const double d = ax * bx + ay * by + az * bz;
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double crossLength = std::sqrt(cx * cx + cy * cy + cz * cz);
    // Here the cross product and 1 + d both approach zero, leaving the formula at the end without
    // an axis.
    if (d < 0.0 && crossLength < 1e-7) {
        // Opposite directions: half a turn about an axis perpendicular to from.
        Vec3 axis = Cross(from, Vec3::Right());
        if (axis.Magnitude() < 1e-5f) {
            axis = Cross(from, Vec3::Up());
        }
        axis = axis.Normalized();
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    // The cross product and 1 + cosine are in the ratio of the half angle's sine and cosine, so
    // normalising completes the rotation without trigonometry. From +z to +x: (0, 1, 0, 1) becomes
    // (0, 0.7071, 0, 0.7071), 90 degrees about y.
    return ToFloat(NormalizedD({cx, cy, cz, 1.0 + d}));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    double d = Dot(a, b);
    DQuat qa{a.x, a.y, a.z, a.w};
    DQuat qb{b.x, b.y, b.z, b.w};
    if (d < 0.0) {
        d = -d;
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    }
    double wa = 1.0 - t;
    double wb = t;
    // Nearly equal ends keep the linear weights, since sinTheta approaches zero there. For dot 0
    // and t = 0.5, theta is 90 degrees and both weights are 0.7071.
    if (d <= 0.9995) {
        const double theta = std::acos(d);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    const DQuat r{qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb};
    return ToFloat(NormalizedD(r));
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(Quat a, Quat b) {
    // The absolute value makes q and -q count as equal, and the cap keeps rounding from pushing
    // acos out of its domain.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    if (d > 1.0f - 1e-6f) {
        return 0.0f;
    }
    return 2.0f * std::acos(d) * 57.29578f;
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Angle returns exactly 0 for close rotations, so this test also prevents a division by zero
    // below.
    if (angle == 0.0f) {
        return to;
    }
    // Ends 90 degrees apart with maxDegrees 30 give t = 1/3. A negative maxDegrees gives a
    // negative t and turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

std::ostream& operator<<(std::ostream& os, const Quat& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace tako
