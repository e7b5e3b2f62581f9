#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/mesh.h"

namespace tl {

// An RGBA8 image, rows from the top. Textures from the assets are PNG files ("Art/crayon").
class Texture {
 public:
  Texture() = default;
  Texture(int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }
  // A picture from the assets is decoded here, when its pixels are first asked for.
  std::vector<uint8_t>& pixels() {
    DecodeIfPending();
    return m_pixels;
  }
  const std::vector<uint8_t>& pixels() const {
    DecodeIfPending();
    return m_pixels;
  }
  void Resize(int width, int height);
  // Call after editing the pixels so the backend uploads them again.
  void MarkChanged() { ++m_version; }
  uint64_t version() const { return m_version; }
  // Clear outside the picture or once its pixels are released.
  Rgba GetPixel(int x, int y) const;

  const std::string& name() const { return m_name; }
  void setName(std::string n) { m_name = std::move(n); }
  bool repeat = true;  // wrap texture coordinates (strokes tile their grain along the ribbon)
  // The pixels are only for the GPU: a backend that holds its own copy may free them once it
  // has uploaded them (pictures from files; never a texture that is drawn into or read back).
  bool pixelsOnlyForUpload = false;
  // Frees the pixel array (width and height stay): the backend's copy is the only one now.
  void ReleasePixels() const;
  bool pixelsReleased() const { return m_pixelsReleased; }

  // A PNG of the resource store, shared by everyone who asks for the same path. Its size comes
  // from its header at once; its pixels are decoded when first asked for (a picture that then
  // fails to decode is logged and left clear).
  static std::shared_ptr<Texture> LoadResource(std::string_view path);
  // The largest side of a picture that is decoded (what every GL ES 3 device can hold, and
  // twice the app's largest art).
  static constexpr int kMaxSide = 4096;
  // Why a PNG file's chunks are refused before any decoder reads them (see texture.cpp),
  // naming the chunk's offset; "" when every chunk is sound. The file starts with the signature.
  static std::string PngChunkFault(const std::vector<uint8_t>& png);
  // Decodes PNG bytes; anything else, or a PNG that cannot be decoded, gives none with a logged
  // error naming `name`.
  static std::shared_ptr<Texture> Decode(const std::vector<uint8_t>& bytes,
                                         const std::string& name);
  // False when it cannot be written or the pixels are released.
  bool WritePng(const std::string& path) const;
  // The picture's file is still waiting to be decoded.
  bool decodePending() const { return !m_pending.empty(); }
  // Decodes the waiting file now, on any thread (the log is the caller's to write to): the
  // error the log would have been given, naming the picture, or "" when it decoded or nothing
  // waited. A picture that fails is left clear, as when its pixels are asked for.
  std::string DecodeWithoutLog() const;
  // Hands the pixels over, decoded if they were waiting, and releases them here.
  std::vector<uint8_t> TakePixels() const;
  // The PNG file's bytes; empty when the pixels are released or there are none.
  std::vector<uint8_t> EncodePng() const;

  mutable std::unique_ptr<GpuResource> gpu;
  mutable uint64_t gpuVersion = ~0ull;

 private:
  int m_width = 0, m_height = 0;
  // Mutable only so that the backend can free them after upload (ReleasePixels).
  mutable std::vector<uint8_t> m_pixels;
  mutable bool m_pixelsReleased = false;  // the pixels are gone: the GPU holds the only copy
  // The PNG file whose pixels these will be, checked and sized already; empty once decoded
  // (or for a texture made in memory). While it is not empty m_pixels is empty.
  mutable std::vector<uint8_t> m_pending;
  void DecodeIfPending() const {
    if (!m_pending.empty()) DecodePending();
  }
  void DecodePending() const;
  std::string m_name;
  uint64_t m_version = 0;
};

// A picture: a rectangle of a texture with a pivot, as glyph buttons, stars and the hand
// pointer use.
struct Picture {
  std::shared_ptr<Texture> texture;
  RectF rect;              // pixels of the texture, origin bottom left
  Vec2 pivot{0.5f, 0.5f};  // in the rectangle, 0..1
  float pixelsPerUnit = 100;
  std::string name;

  static std::shared_ptr<Picture> FromTexture(std::shared_ptr<Texture> texture,
                                              float pixelsPerUnit = 100);
  // "Art/hand" as a whole-texture picture.
  static std::shared_ptr<Picture> LoadResource(std::string_view path);
  Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace tl
