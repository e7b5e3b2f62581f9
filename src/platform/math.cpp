/*
 * Does the rotation and matrix arithmetic that is too long for the header. Rotations are unit
 * quaternions, and the formulas for turning vectors and building matrices rely on that length.
 * Products of both kinds apply the right operand first, so a parent's transform stands on the left
 * of its child's. Degenerate input mostly falls back to identity instead of dividing by zero.
 */
#include "platform/math.h"

namespace tl {

// The axis may have any length above the normalise epsilon. A quaternion holds half the angle: 90
// degrees about z gives sine and cosine of 45, so (0, 0, 0.707, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  Vec3 a = from.normalized(), b = to.normalized();
  // A direction too short to normalise has no angle, so nothing is turned.
  if (a == Vec3{} || b == Vec3{}) return identity();
  float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity();
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: any axis perpendicular to `from` turns it half way round.
    Vec3 axis = Vec3::Cross({1, 0, 0}, a);
    // The first cross product vanishes when `from` lies along x; the y axis then serves. For up to
    // down the first try already gives (0, 0, 1).
    if (axis.sqrMagnitude() < 1e-6f) axis = Vec3::Cross({0, 1, 0}, a);
    return AngleAxis(180.0f, axis);
  }
  Vec3 c = Vec3::Cross(a, b);
  // The cross product's length is the sine and d the cosine, and sin / (1 + cos) is the tangent of
  // the half angle, so normalising is enough. From x to y: (0, 0, 1, 1) becomes (0, 0, 0.707,
  // 0.707), a quarter turn.
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quat::Angle(Quat a, Quat b) {
  // A quaternion and its negation are the same rotation, hence the absolute value. Rounding can
  // push the dot product above 1, where acos gives NaN. The equality threshold below is about 0.16
  // degrees.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // Rotations closer than float precision count as equal.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
  float angle = Angle(from, to);
  // Also keeps the division below from dividing by zero.
  if (angle == 0.0f) return to;
  // The fraction of the way that maxDegrees covers: 30 of 90 degrees is t = 1/3.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = Clamp01(t);
  float d = Dot(a, b);
  // Negating b keeps its rotation but takes the shorter way round.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Near zero angle the sine below goes to 0, so nearly equal rotations are blended in a straight
  // line and brought back to unit length.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t}
        .normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Turns by o first and then by this one; the order matters unless both share an axis.
Quat Quat::operator*(Quat o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Same result as q * v * inverse(q) with fewer multiplications, for a unit quaternion. A quarter
// turn about z on (1, 0, 0): t is (0, 1.414, 0), and (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) gives (0,
// 1, 0).
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 q{x, y, z};
  Vec3 t = Vec3::Cross(q, v) * 2.0f;
  return v + t * w + Vec3::Cross(q, t);
}

Quat Quat::normalized() const {
  float m = std::sqrt(Dot(*this, *this));
  return m > kNormalizeEpsilon ? Quat{x / m, y / m, z / m, w / m} : identity();
}

// Not wrapped to a half turn: AboutZ(270) gives 270, while its negated quaternion gives -90.
float Quat::zDegrees() const {
  return 2.0f * std::atan2(z, w) * kRad2Deg;
}

// Scales, then rotates, then moves. Each column is a rotated axis times that axis's scale; the
// bottom row stays 0, 0, 0, 1 from the default matrix.
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  Mat4 out;
  float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  out.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
  out.at(1, 0) = (2 * (xy + wz)) * s.x;
  out.at(2, 0) = (2 * (xz - wy)) * s.x;
  out.at(0, 1) = (2 * (xy - wz)) * s.y;
  out.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
  out.at(2, 1) = (2 * (yz + wx)) * s.y;
  out.at(0, 2) = (2 * (xz + wy)) * s.z;
  out.at(1, 2) = (2 * (yz - wx)) * s.z;
  out.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
  out.at(0, 3) = t.x;
  out.at(1, 3) = t.y;
  out.at(2, 3) = t.z;
  return out;
}

// Maps the box to -1..1 on each axis: with l = 0 and r = 800, x = 200 lands on -0.5. The view
// looks down negative z, so z = -n becomes -1 and z = -f becomes 1. Opposite sides must differ.
Mat4 Mat4::Ortho(float l, float r, float b, float t, float n, float f) {
  Mat4 out;
  out.at(0, 0) = 2 / (r - l);
  out.at(1, 1) = 2 / (t - b);
  out.at(2, 2) = -2 / (f - n);
  out.at(0, 3) = -(r + l) / (r - l);
  out.at(1, 3) = -(t + b) / (t - b);
  out.at(2, 3) = -(f + n) / (f - n);
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(r, k) * o.at(k, c);
      out.at(r, c) = s;
    }
  return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  // Affine matrices give w = 1 and skip the division; w = 0 has no finite point and leaves the
  // sums undivided.
  if (w != 1.0f && w != 0.0f) return {x / w, y / w, z / w};
  return {x, y, z};
}

// Leaves out the translation column, as directions and offsets need.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion; good enough for the affine transforms of the display tree.
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // inv holds the transposed cofactors, so the first column of the matrix times the first row of
  // inv is the determinant.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 out;
  // A matrix that can't be inverted, such as one with a scale of 0 on an axis, gives identity. The
  // test is exact, so a tiny determinant still divides.
  if (det == 0) return out;
  for (int i = 0; i < 16; ++i) out.m[i] = inv[i] / det;
  return out;
}

// Exact comparison without tolerance: matrices that differ by rounding are unequal.
bool Mat4::operator==(const Mat4& o) const {
  for (int i = 0; i < 16; ++i)
    if (m[i] != o.m[i]) return false;
  return true;
}

}  // namespace tl
