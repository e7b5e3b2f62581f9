/*
 * Plain value types for points, colours, rotations, boxes and transforms, with the short
 * operations inline and the longer ones in the source file. Every operation but the compound
 * assignments, the two that grow a box and the writable matrix access returns a new value. Angles
 * are in degrees at the interface and become radians only inside. Equality is exact throughout, so
 * computed results are better compared by distance or angle.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace tl {

// Vectors shorter than this normalise to zero, so a degenerate direction never blows up.
inline constexpr float kNormalizeEpsilon = 0.00001f;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Two floats, zero by default.
struct Vec2 {
  float x = 0, y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { return *this = *this + o; }
  Vec2& operator-=(Vec2 o) { return *this = *this - o; }
  Vec2& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec2&) const = default;

  // Saves the square root where lengths are only compared, against a limit that is squared too.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // The epsilon applies to the length, so (0.000001, 0) gives zero and not (1, 0).
  Vec2 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  // t is not clamped: 1.5 goes half the distance beyond b.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
// Lets the factor stand on the left as well.
constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

struct Vec3 {
  float x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  // z may be left out, so {x, y} makes a vector in the z = 0 plane.
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a Vec2 doesn't turn into a Vec3 unnoticed; xy() goes the other way and drops z.
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec3 normalized() const {
    float m = magnitude();
    return m > kNormalizeEpsilon ? *this / m : Vec3{};
  }
  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Perpendicular to both, with x cross y giving z. Swapping the arguments flips the sign, and
  // parallel vectors give zero.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  // Multiplies component by component, as for a scale per axis.
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static constexpr Vec3 one() { return {1, 1, 1}; }
  static constexpr Vec3 up() { return {0, 1, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}

// Opaque white by default, which leaves a colour unchanged when multiplied with it. Components are
// not clamped, so sums and factors may leave 0..1.
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Rgba() = default;
  constexpr Rgba(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Rgba&) const = default;
  constexpr Rgba operator*(Rgba o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Scales alpha along with the colour, so halving opaque white gives (0.5, 0.5, 0.5, 0.5).
  constexpr Rgba operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Rgba operator+(Rgba o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  static constexpr Rgba Lerp(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Rgba white() { return {1, 1, 1, 1}; }
  static constexpr Rgba black() { return {0, 0, 0, 1}; }
  static constexpr Rgba clear() { return {0, 0, 0, 0}; }
};

// A rotation as (axis * sin(half), cos(half)), with w last; the default turns nothing.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Compares components, so a quaternion and its negation are unequal though they turn alike;
  // Angle gives 0 for that pair.
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat identity() { return {}; }
  static Quat AngleAxis(float degrees, Vec3 axis);
  // Positive angles turn x towards y, which is counterclockwise with y up.
  static Quat AboutZ(float degrees) { return AngleAxis(degrees, {0, 0, 1}); }
  // The rotation that turns `from` into `to` (shortest arc).
  static Quat FromToRotation(Vec3 from, Vec3 to);
  // The rotation that turns the up axis (0, 1, 0) into `direction`.
  static Quat LookUp(Vec3 direction) { return FromToRotation(Vec3::up(), direction); }
  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between two rotations.
  static float Angle(Quat a, Quat b);
  // Turns `from` towards `to` by at most maxDegrees, never past it.
  static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
  // Turns at an even rate along the shorter arc between two unit quaternions; t is clamped to
  // 0..1.
  static Quat Slerp(Quat a, Quat b, float t);

  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const;
  Quat normalized() const;
  // The conjugate, which undoes the rotation only at unit length.
  Quat inverse() const { return {-x, -y, -z, w}; }
  // Rotation about z in degrees, for rotations built about z.
  float zDegrees() const;
};

// A corner and a size; with y up, (x, y) is the bottom left corner.
struct RectF {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr RectF() = default;
  constexpr RectF(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const RectF&) const = default;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vec2 size() const { return {width, height}; }
  // The low edges belong to the rectangle and the high ones don't, so of two neighbours at 0..10
  // and 10..20 only the second holds x = 10. A width or height of 0 holds no point.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
};

// Axis-aligned box held as centre and extents (half sizes).
struct Aabb {
  Vec3 center, extents;

  // A box of no size at the origin, not an empty one: growing it with Encapsulate keeps the origin
  // inside. To bound a set of points, start from the first of them.
  constexpr Aabb() = default;
  constexpr Aabb(Vec3 c, Vec3 e) : center(c), extents(e) {}
  constexpr bool operator==(const Aabb&) const = default;
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  constexpr Vec3 size() const { return extents * 2; }
  // Corners 2 and 6 on an axis give centre 4 and extent 2. Each component of mn must not exceed
  // that of mx, or the extents turn negative and Contains fails.
  void SetMinMax(Vec3 mn, Vec3 mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  void Encapsulate(Vec3 p) {
    Vec3 mn = min(), mx = max();
    SetMinMax({std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)},
              {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)});
  }
  // Two opposite corners are enough, since both boxes are aligned to the axes.
  void Encapsulate(const Aabb& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  // Both faces count as inside, unlike RectF, so a box of no size still contains its centre.
  constexpr bool Contains(Vec3 p) const {
    Vec3 mn = min(), mx = max();
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
  }
};

// Column-major 4x4 matrix, as OpenGL takes it: m[col * 4 + row].
struct Mat4 {
  // Identity by default; TRS and Ortho rely on it and set only the entries that differ.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
  // Row first, although the storage runs by column: at(0, 3), the x translation, is m[12].
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;
  Vec3 MultiplyVector(Vec3 v) const;
  Mat4 Inverse() const;
  Vec3 translation() const { return {m[12], m[13], m[14]}; }
  bool operator==(const Mat4& o) const;
};

inline float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
// Not clamped; pass t through Clamp01 where it may leave 0..1.
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
// Lands on the target instead of overshooting: from 0 to 10 in steps of 4 it gives 4, 8, 10.
// maxDelta is expected to be 0 or more.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace tl
