// Small value types shared by the whole engine: vectors, rotations and colours.
// Rotations are quaternions; Euler angles are degrees applied Z, then X, then Y
// (roll, pitch, yaw), so that yaw about the up axis composes last.
#pragma once

#include <algorithm>
#include <cmath>
#include <iosfwd>
#include <string>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact comparison, component by component, with no tolerance: results of different
    // calculations may differ in the last bit and compare unequal.
    constexpr bool operator==(const Vector3&) const = default;

    // Saves the square root, so limits compared with it are squared too: 1e-12 here means a length
    // of 1e-6.
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector no longer than 1e-6 gives zero instead of a division by almost nothing, so callers
    // that need a direction have to test for it, as LookRotation does. (3, 0, 4) gives (0.6, 0,
    // 0.8).
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-6f ? *this / m : Vector3{};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: Cross(up, forward) is right, Cross(forward, up) is
    // left.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // t is held to [0, 1], so a t of 1.5 ends at b and does not run past it.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
        Vector3 d = to - from;
        float m = d.magnitude();
        // Returning `to` itself makes the arrival exact, so a caller may compare for equality, and
        // it keeps the division below away from a zero distance.
        if (m <= maxStep || m < 1e-6f) return to;
        return from + d / m * maxStep;
    }
    // Angle in degrees between two directions.
    static float Angle(Vector3 a, Vector3 b) {
        // One root of the product of squared lengths normalizes both vectors at once. For (1, 0,
        // 0) and (1, 1, 0) the cosine is 1 / 1.414, which is 45 degrees.
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        // A zero vector has no direction; the angle is then reported as 0.
        if (d < 1e-12f) return 0;
        return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
    }
};

inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
    // The default is the identity, so the `return {}` in inverse(), normalized() and LookRotation
    // means "no turn".
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {}; }

    // In a * b the right-hand rotation acts first. Swapping the factors changes the result unless
    // both turn about the same axis.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates without building a matrix; the quaternion must have unit length. With 90 degrees
    // about Y, u is (0, 0.707, 0) and w 0.707: for v = (0, 0, 1), t is (1.414, 0, 0), t * w adds
    // (1, 0, 0) and the last cross adds (0, 0, -1), giving (1, 0, 0).
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Compares the numbers, not the rotation: q and -q turn vectors alike but are unequal here,
    // while Angle() between them is 0.
    bool operator==(const Quaternion&) const = default;

    // Dividing by the squared length makes this a true inverse for quaternions that are not of
    // unit length too.
    Quaternion inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n < 1e-12f) return {};
        return {-x / n, -y / n, -z / n, w / n};
    }
    Quaternion normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n < 1e-12f) return {};
        return {x / n, y / n, z / n, w / n};
    }
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 a = axis.normalized();
        // A quaternion holds half the angle: 90 degrees about Y stores sin 45 in y and cos 45 in
        // w.
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Degrees in [0, 360), the inverse of Euler() for the Y-X-Z order.
    Vector3 eulerAngles() const;
    // Rotation whose forward (+Z) points along `forward`, keeping `up` as close as possible.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Rotations closer than float rounding read as equal: acos is steep near 1, so a
    // unit quaternion's dot with itself (1 - 1e-7) would otherwise give 0.04 degrees.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        // The sign is dropped because q and -q are the same rotation.
        float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        // The cut-off corresponds to about 0.16 degrees, so smaller differences between unit
        // quaternions also read as 0.
        if (d > 1.0f - 1e-6f) return 0.0f;
        return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
    }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
};

// Starts as opaque white. Channels are stored as given, with no clamping to [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    constexpr bool operator==(const Color&) const = default;
};

std::string ToString(Vector3 v);
// The same text on a stream, so test failures and logs show the numbers.
std::ostream& operator<<(std::ostream& out, Vector3 v);
std::string ToString(Color c);

namespace Mathf {
// lo must not be greater than hi; std::clamp has no defined result otherwise. The same holds for
// the int overload.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float c, float t, float d) {
    // Snapping to t when it is within reach prevents overshoot: from 3 towards 10 in steps of 4
    // goes 7, then 10. A negative d moves away from t.
    if (std::fabs(t - c) <= d) return t;
    return c + (t > c ? d : -d);
}
// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The result has to fit an int, here
// and in the two below.
inline int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
// Rounds down for negative values too: -0.5 gives -1, where a plain cast would give 0.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline float Abs(float v) { return std::fabs(v); }
inline bool Approximately(float a, float b) {
    // The tolerance is 1e-5 up to magnitude 1 and grows with the larger value after that: near
    // 1000 it is about 0.01.
    return std::fabs(a - b) < 1e-5f * std::max({1.0f, std::fabs(a), std::fabs(b)});
}
// Wraps an angle in degrees to (-180, 180].
inline float DeltaAngle(float current, float target) {
    // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to 10 the
    // difference is -340, which becomes 20; exactly -180 becomes 180.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
}  // namespace Mathf

}  // namespace engine
