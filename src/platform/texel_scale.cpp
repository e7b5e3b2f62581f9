#include "platform/texel_scale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tl {

namespace {

// Texel steps per pixel across and up in one triangle: the texture coordinates' change (in
// texels) over the screen positions' change (in pixels), inverted from the two edges.
float TriangleScale(Vec2 s0, Vec2 s1, Vec2 s2, Vec2 t0, Vec2 t1, Vec2 t2) {
  const Vec2 e1 = s1 - s0, e2 = s2 - s0, f1 = t1 - t0, f2 = t2 - t0;
  const float det = e1.x * e2.y - e2.x * e1.y;
  // Less than a millionth of a pixel: it covers no pixel to sample for.
  if (std::fabs(det) < 1e-6f) return 0;
  const Vec2 perX = (f1 * e2.y - f2 * e1.y) / det;
  const Vec2 perY = (f2 * e1.x - f1 * e2.x) / det;
  return std::max(perX.magnitude(), perY.magnitude());
}

}  // namespace

float TexelScale::Largest(const Mesh& mesh, const Mat4& mvp, int viewWidth, int viewHeight,
                          int texWidth, int texHeight) {
  const size_t n = mesh.vertices.size();
  if (mesh.uv.size() < n) return 0;
  if (mesh.indices.size() / 3 > kMaxTriangles) return std::numeric_limits<float>::infinity();
  auto screen = [&](uint32_t i) {
    const Vec3 p = mvp.MultiplyPoint(mesh.vertices[i]);
    return Vec2((p.x + 1) * 0.5f * float(viewWidth), (p.y + 1) * 0.5f * float(viewHeight));
  };
  auto texel = [&](uint32_t i) {
    return Vec2(mesh.uv[i].x * float(texWidth), mesh.uv[i].y * float(texHeight));
  };
  float largest = 0;
  for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
    const uint32_t a = mesh.indices[k], b = mesh.indices[k + 1], c = mesh.indices[k + 2];
    if (a >= n || b >= n || c >= n) continue;  // such a mesh is not drawn
    largest = std::max(
        largest, TriangleScale(screen(a), screen(b), screen(c), texel(a), texel(b), texel(c)));
  }
  return largest;
}

}  // namespace tl
