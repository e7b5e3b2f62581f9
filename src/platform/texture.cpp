#include "platform/texture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/fast_png_decoder.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {
namespace {

// The general decoder grows its inflated data to whatever the stream holds: a small file can
// inflate to gigabytes. Each of its allocations is bounded while it decodes a picture, by a
// bound the picture's header gives (StbBoundFor); past it the allocation fails, and the decoder
// refuses the file.
thread_local size_t t_stbBound = SIZE_MAX;
// Whether an allocation was refused since the bound was set.
thread_local bool t_stbBoundHit = false;

void* StbMalloc(size_t size) {
  if (size > t_stbBound) {
    t_stbBoundHit = true;
    return nullptr;
  }
  return std::malloc(size);
}

void* StbRealloc(void* p, size_t size) {
  if (size > t_stbBound) {
    t_stbBoundHit = true;
    return nullptr;
  }
  return std::realloc(p, size);
}

}  // namespace
}  // namespace tl

#define STBI_MALLOC(size) tl::StbMalloc(size)
#define STBI_REALLOC(p, size) tl::StbRealloc(p, size)
#define STBI_FREE(p) std::free(p)

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
// The app's pictures are all PNG files: no other decoder is compiled, so no other format's
// faults can be reached by a damaged or planted file.
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace tl {

Texture::Texture(int width, int height) {
  Resize(width, height);
}

void Texture::Resize(int width, int height) {
  m_width = std::max(0, width);
  m_height = std::max(0, height);
  m_pending.clear();
  m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
  m_pixelsReleased = false;
  MarkChanged();
}

void Texture::ReleasePixels() const {
  std::vector<uint8_t>().swap(m_pending);
  std::vector<uint8_t>().swap(m_pixels);
  m_pixelsReleased = true;
}

Rgba Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || m_pixelsReleased) return Rgba::clear();
  DecodeIfPending();
  const uint8_t* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool IsPng(const std::vector<uint8_t>& b) {
  return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0;
}

}  // namespace

// The chunks are walked before the decoder sees them. A chunk claims its own length, and the
// decoder grows its buffer to the claim before it reads: a chunk that runs past the end of the
// file would ask for gigabytes. An empty IDAT chunk before any picture data makes the decoder
// copy nothing into a buffer it has not made yet (undefined behaviour); no picture of the app
// holds one. Why the file is refused, naming the chunk's offset, or "" when every chunk is sound.
std::string Texture::PngChunkFault(const std::vector<uint8_t>& b) {
  size_t at = 8;
  while (b.size() - at >= 8) {
    const uint64_t length = uint64_t(b[at]) << 24 | uint64_t(b[at + 1]) << 16 |
                            uint64_t(b[at + 2]) << 8 | uint64_t(b[at + 3]);
    if (length + 12 > b.size() - at)
      return "the chunk at byte " + std::to_string(at) + " runs past the end of the file";
    if (length == 0 && std::memcmp(&b[at + 4], "IDAT", 4) == 0)
      return "the picture data chunk at byte " + std::to_string(at) + " is empty";
    at += size_t(length) + 12;
  }
  return {};
}

namespace {

// Why the bytes cannot be a picture before any pixel is decoded, or "" when they may be; the
// picture's size from its header goes to width and height when the header can be read.
std::string RefusalOf(const std::vector<uint8_t>& bytes, int* width, int* height) {
  if (bytes.size() > size_t(INT32_MAX)) return "it is larger than 2 GB";
  if (!IsPng(bytes)) return "it is not a PNG file";
  if (std::string fault = Texture::PngChunkFault(bytes); !fault.empty()) return fault;
  int channels = 0;
  *width = *height = 0;
  // A header may claim any size: refuse what no texture could hold before decoding it.
  if (stbi_info_from_memory(bytes.data(), int(bytes.size()), width, height, &channels) &&
      (*width > Texture::kMaxSide || *height > Texture::kMaxSide))
    return "it is " + std::to_string(*width) + "x" + std::to_string(*height) +
           " pixels, more than " + std::to_string(Texture::kMaxSide) + " on a side";
  return {};
}

// The most any one allocation of the general decoder may take for these bytes: twice the
// inflated rows of the largest kind of pixel (16-bit RGBA, with a filter byte for each row of
// each interlaced pass; the inflated data grows by doubling) plus the file, whose picture data
// it joins, and room for its small buffers. Unbounded when the header cannot be read, as the
// decoder then refuses the file before it inflates anything.
size_t StbBoundFor(const std::vector<uint8_t>& bytes) {
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels)) return SIZE_MAX;
  return 2 * (size_t(w) * 8 + 8) * (size_t(h) + 8) + bytes.size() + 65536;
}

// The RGBA pixels of bytes that RefusalOf let through, rows from the top, and their size;
// false with the decoder's reason.
bool DecodePixels(const std::vector<uint8_t>& bytes, int* width, int* height,
                  std::vector<uint8_t>* pixels, std::string* reason) {
  if (FastPngDecoder::Decode(bytes, Texture::kMaxSide, width, height, pixels)) return true;
  int channels = 0;
  t_stbBound = StbBoundFor(bytes);
  t_stbBoundHit = false;
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), int(bytes.size()), width, height, &channels, 4);
  t_stbBound = SIZE_MAX;
  if (!data) {
    *reason = t_stbBoundHit ? "its picture data inflates to more than its size can hold"
                            : stbi_failure_reason();
    return false;
  }
  pixels->assign(data, data + size_t(*width) * size_t(*height) * 4);
  stbi_image_free(data);
  return true;
}

}  // namespace

std::shared_ptr<Texture> Texture::Decode(const std::vector<uint8_t>& bytes,
                                         const std::string& name) {
  int w = 0, h = 0;
  std::string reason = RefusalOf(bytes, &w, &h);
  auto t = std::make_shared<Texture>();
  if (reason.empty() && DecodePixels(bytes, &w, &h, &t->m_pixels, &reason)) {
    t->m_width = w;
    t->m_height = h;
    t->m_name = name;
    return t;
  }
  Log::Error("Cannot decode the image %s: %s", name.c_str(), reason.c_str());
  return nullptr;
}

void Texture::DecodePending() const {
  if (std::string fault = DecodeWithoutLog(); !fault.empty()) Log::Error("%s", fault.c_str());
}

std::string Texture::DecodeWithoutLog() const {
  if (m_pending.empty()) return {};
  std::vector<uint8_t> bytes;
  bytes.swap(m_pending);
  std::string reason;
  int w = 0, h = 0;
  if (DecodePixels(bytes, &w, &h, &m_pixels, &reason)) {
    if (w == m_width && h == m_height) return {};
    reason = "its pixels are not the size its header gives";
  }
  m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
  return "Cannot decode the image " + m_name + ": " + reason;
}

std::vector<uint8_t> Texture::TakePixels() const {
  DecodeIfPending();
  std::vector<uint8_t> taken;
  taken.swap(m_pixels);
  ReleasePixels();
  return taken;
}

std::shared_ptr<Texture> Texture::LoadResource(std::string_view path) {
  // Shared while anyone holds it, so every material of a look uses one upload.
  static std::map<std::string, std::weak_ptr<Texture>, std::less<>> cache;
  auto it = cache.find(path);
  if (it != cache.end())
    if (auto t = it->second.lock()) return t;
  std::string found;
  auto bytes = Platform::Get().resources->LoadBytes(path, {".png"}, &found);
  if (!bytes) return nullptr;
  int w = 0, h = 0;
  std::shared_ptr<Texture> t;
  if (RefusalOf(*bytes, &w, &h).empty() && w > 0 && h > 0) {
    // Sized from the header; the pixels wait until a backend or reader asks for them.
    t = std::make_shared<Texture>();
    t->m_width = w;
    t->m_height = h;
    t->m_pending = std::move(*bytes);
  } else {
    // Decoding it now names why it is refused.
    t = Decode(*bytes, found);
    if (!t) return nullptr;
  }
  t->m_name = std::string(path);
  t->pixelsOnlyForUpload = true;
  cache[std::string(path)] = t;
  return t;
}

bool Texture::WritePng(const std::string& path) const {
  if (m_width <= 0 || m_height <= 0 || m_pixelsReleased) return false;
  DecodeIfPending();
  return stbi_write_png(path.c_str(), m_width, m_height, 4, m_pixels.data(), m_width * 4) != 0;
}

std::vector<uint8_t> Texture::EncodePng() const {
  std::vector<uint8_t> bytes;
  if (m_width <= 0 || m_height <= 0 || m_pixelsReleased) return bytes;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* from = static_cast<const uint8_t*>(data);
    out->insert(out->end(), from, from + size);
  };
  if (!stbi_write_png_to_func(append, &bytes, m_width, m_height, 4, m_pixels.data(), m_width * 4))
    bytes.clear();
  return bytes;
}

std::shared_ptr<Picture> Picture::FromTexture(std::shared_ptr<Texture> texture,
                                              float pixelsPerUnit) {
  if (!texture) return nullptr;
  auto p = std::make_shared<Picture>();
  p->rect = RectF(0, 0, float(texture->width()), float(texture->height()));
  p->pixelsPerUnit = pixelsPerUnit;
  p->name = texture->name();
  p->texture = std::move(texture);
  return p;
}

std::shared_ptr<Picture> Picture::LoadResource(std::string_view path) {
  return FromTexture(Texture::LoadResource(path));
}

}  // namespace tl
