#pragma once

#include <cstddef>

#include "platform/math.h"
#include "platform/mesh.h"

namespace tl {

// How many texels one pixel of the view spans where a mesh shows its texture, measured the
// way GL chooses a level: the longer of the steps in texels for one pixel across and one pixel
// up. At most 1 the texture is never drawn smaller than its size, and level 0 alone gives
// every pixel what its mipmaps would.
class TexelScale {
 public:
  // The largest over the mesh's triangles under mvp in a view of viewWidth x viewHeight
  // pixels, for a texture of texWidth x texHeight; 0 for a mesh without texture coordinates
  // (it samples one texel), infinity for one of more than kMaxTriangles (not measured: it is
  // measured again on every draw while its texture has no mipmaps).
  static float Largest(const Mesh& mesh, const Mat4& mvp, int viewWidth, int viewHeight,
                       int texWidth, int texHeight);
  // Pictures, buttons and backgrounds are a few quads; strokes are far more.
  static constexpr size_t kMaxTriangles = 32;
  // A texel at most this much larger than a pixel still needs no smaller level: GL blends it
  // in by less than a 1/64 step.
  static constexpr float kNoLevelsBelow = 1.0f + 1.0f / 64;
};

}  // namespace tl
