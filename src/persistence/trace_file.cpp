/*
 * Turns a TraceBook into a compact little-endian binary file and back. Save encodes the book and
 * hands the bytes to an atomic write; Load reads a bounded number of bytes, decodes them and falls
 * back to an empty book when that fails. The Write and Read functions mirror each other field for
 * field, so a layout change must be made in both. The readers report bad input by throwing, which
 * Decode turns into a false result.
 */
#include "persistence/trace_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "persistence/atomic_file.h"
#include "persistence/persistent_data.h"
#include "platform/log.h"

namespace tl {

namespace {

constexpr char kMagic[4] = {'T', 'L', 'T', 'R'};
// Separate bits of a glyph's flags byte: 3 means that both traces follow, best first.
constexpr uint8_t kHasBest = 1, kHasLatest = 2;
constexpr uint8_t kTouchStart = 1;

// Appends to a vector it does not own, which must outlive the sink. The lowest byte goes first:
// 258 as U16 is written as 2, then 1.
class ByteSink {
 public:
  explicit ByteSink(std::vector<uint8_t>& out) : m_out(out) {}
  void U8(uint8_t v) { m_out.push_back(v); }
  void U16(uint16_t v) { Bytes(v, 2); }
  void I32(int32_t v) { Bytes(uint32_t(v), 4); }
  void F32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Bytes(bits, 4);
  }
  void Text(std::string_view s) {
    for (char c : s) m_out.push_back(uint8_t(c));
  }

 private:
  // Byte by byte: GCC 12 at -O3 takes a ranged insert into a growing vector for an overflow.
  void Bytes(uint32_t v, int count) {
    for (int i = 0; i < count; ++i) m_out.push_back(uint8_t(v >> (8 * i)));
  }
  std::vector<uint8_t>& m_out;
};

class ByteSource {
 public:
  explicit ByteSource(std::span<const uint8_t> in) : m_in(in) {}
  uint8_t U8() { return Take(1)[0]; }
  uint16_t U16() {
    const uint8_t* b = Take(2);
    return uint16_t(b[0] | b[1] << 8);
  }
  int32_t I32() {
    const uint8_t* b = Take(4);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                   uint32_t(b[3]) << 24);
  }
  float F32() {
    uint32_t bits = uint32_t(I32());
    float v;
    std::memcpy(&v, &bits, 4);
    // NaN and infinities are refused, so decoded times, positions and scores are finite.
    if (!std::isfinite(v)) throw std::runtime_error("a number is not finite");
    return v;
  }
  std::string Text(size_t n) {
    const uint8_t* b = Take(n);
    return std::string(reinterpret_cast<const char*>(b), n);
  }
  bool atEnd() const { return m_pos == m_in.size(); }

 private:
  const uint8_t* Take(size_t n) {
    // m_pos never exceeds the size, so the subtraction cannot wrap, whereas m_pos + n could for a
    // huge n.
    if (m_in.size() - m_pos < n) throw std::runtime_error("the file ends early");
    const uint8_t* p = m_in.data() + m_pos;
    m_pos += n;
    return p;
  }
  std::span<const uint8_t> m_in;
  size_t m_pos = 0;
};

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// The narrow counts rely on the bounds Thin sets: at most 16 strokes fit one byte, and at most 512
// samples fit two.
void WriteTrace(ByteSink& out, const KeptTrace& t) {
  out.U8(uint8_t(t.stars));
  out.F32(t.realScore);
  out.I32(t.day);
  out.U8(uint8_t(t.strokes.size()));
  for (const auto& stroke : t.strokes) {
    out.U16(uint16_t(stroke.size()));
    for (const TraceSample& s : stroke) {
      out.F32(s.time);
      out.F32(s.x);
      out.F32(s.y);
      // The fraction is stored in one byte, so it comes back rounded: 0.5 is written as 128 and
      // read as about 0.502.
      out.U8(uint8_t(std::lround(std::clamp(s.outside, 0.0f, 1.0f) * 255)));
      out.U8(s.touchStart ? kTouchStart : 0);
    }
  }
}

KeptTrace ReadTrace(ByteSource& in) {
  KeptTrace t;
  t.stars = in.U8();
  Check(t.stars <= TraceBook::kMaxStars, "too many stars");
  t.realScore = in.F32();
  t.day = in.I32();
  const size_t strokes = in.U8();
  Check(strokes <= TraceBook::kMaxStrokesPerTrace, "too many strokes");
  size_t total = 0;
  t.strokes.resize(strokes);
  for (auto& stroke : t.strokes) {
    const size_t n = in.U16();
    total += n;
    // The limit covers the whole trace, not one stroke, and is checked before the resize so that a
    // wrong count cannot cause a large allocation.
    Check(total <= TraceBook::kMaxSamplesPerTrace, "too many samples");
    stroke.resize(n);
    for (TraceSample& s : stroke) {
      s.time = in.F32();
      s.x = in.F32();
      s.y = in.F32();
      s.outside = float(in.U8()) / 255.0f;
      const uint8_t flags = in.U8();
      Check((flags & ~kTouchStart) == 0, "unknown sample flags");
      s.touchStart = flags == kTouchStart;
    }
  }
  return t;
}

void WriteGlyph(ByteSink& out, const KeptGlyph& g) {
  out.U8(uint8_t(g.id.size()));
  out.Text(g.id);
  out.U8(uint8_t(g.days.size()));
  for (const auto& [day, count] : g.days) {
    out.I32(day);
    out.U16(count);
  }
  out.U8(uint8_t((g.best ? kHasBest : 0) | (g.latest ? kHasLatest : 0)));
  if (g.best) WriteTrace(out, *g.best);
  if (g.latest) WriteTrace(out, *g.latest);
}

KeptGlyph ReadGlyph(ByteSource& in) {
  KeptGlyph g;
  const size_t idLength = in.U8();
  Check(idLength > 0 && idLength <= TraceBook::kMaxIdBytes, "a glyph id of a wrong length");
  g.id = in.Text(idLength);
  const size_t days = in.U8();
  Check(days <= size_t(TraceBook::kDaysKept), "too many days");
  for (size_t i = 0; i < days; ++i) {
    // Read into a variable first, because the evaluation order of function arguments is
    // unspecified and the day must be taken before its count.
    const int32_t day = in.I32();
    // Strictly rising days also rule out duplicates; the binary search in CountDay depends on this
    // order.
    Check(g.days.empty() || day > g.days.back().first, "days out of order");
    g.days.emplace_back(day, in.U16());
  }
  const uint8_t flags = in.U8();
  Check((flags & ~(kHasBest | kHasLatest)) == 0, "unknown flags");
  if (flags & kHasBest) g.best = ReadTrace(in);
  if (flags & kHasLatest) g.latest = ReadTrace(in);
  return g;
}

std::vector<KeptGlyph> ReadProfile(ByteSource& in) {
  const size_t count = in.U16();
  Check(count <= TraceBook::kMaxGlyphsPerProfile, "too many glyphs");
  std::vector<KeptGlyph> glyphs;
  glyphs.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    glyphs.push_back(ReadGlyph(in));
    // Strictly rising ids give SetGlyphs the sorted list without duplicates that it requires.
    Check(i == 0 || glyphs[i - 1].id < glyphs[i].id, "glyphs out of order");
  }
  return glyphs;
}

std::vector<uint8_t> ReadBounded(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw std::runtime_error("cannot read the file: " + ec.message());
  if (size > TraceFile::kMaxFileBytes) throw std::runtime_error("the file is too large");
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open the file");
  std::vector<uint8_t> bytes(size_t(size) + 1);
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  // Asked before fclose, after which the stream can no longer be used.
  const bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw std::runtime_error("cannot read the file");
  // It may have grown since its size was asked: one byte past the bound tells.
  if (n > TraceFile::kMaxFileBytes) throw std::runtime_error("the file is too large");
  bytes.resize(n);
  return bytes;
}

}  // namespace

// Places the file in the save file's folder, or in the current folder when the save path has no
// slash.
std::string TraceFile::Path() {
  std::string save = PersistentData::SavePath();
  size_t slash = save.find_last_of('/');
  return (slash == std::string::npos ? std::string(".") : save.substr(0, slash)) + "/" +
         std::string(kFileName);
}

// An empty book takes 13 bytes: 4 for the magic, 2 for the version, 1 for the profile count and 2
// for each of the three glyph counts.
std::vector<uint8_t> TraceFile::Encode(const TraceBook& book) {
  std::vector<uint8_t> bytes;
  ByteSink out(bytes);
  out.Text(std::string_view(kMagic, 4));
  out.U16(kVersion);
  out.U8(uint8_t(TraceBook::kProfiles));
  for (int p = 0; p < TraceBook::kProfiles; ++p) {
    out.U16(uint16_t(book.glyphs(p).size()));
    for (const KeptGlyph& g : book.glyphs(p)) WriteGlyph(out, g);
  }
  return bytes;
}

bool TraceFile::Decode(std::span<const uint8_t> bytes, TraceBook& book, std::string* error) {
  try {
    ByteSource in(bytes);
    Check(in.Text(4) == std::string_view(kMagic, 4), "not a traces file");
    Check(in.U16() == kVersion, "an unknown version");
    Check(in.U8() == TraceBook::kProfiles, "a wrong number of profiles");
    // Filled apart and moved into book only after the last check, so a failed decode leaves the
    // caller's book as it was.
    TraceBook read;
    for (int p = 0; p < TraceBook::kProfiles; ++p) read.SetGlyphs(p, ReadProfile(in));
    Check(in.atEnd(), "bytes after the end");
    book = std::move(read);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

TraceBook TraceFile::Load(const std::string& path) {
  TraceBook book;
  std::error_code ec;
  // A missing file is no error and gives an empty book without a log entry. A failed existence
  // check ends the same way, since exists then returns false.
  if (!std::filesystem::exists(path, ec)) return book;
  std::string error;
  try {
    if (Decode(ReadBounded(path), book, &error)) return book;
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Both kinds of failure arrive here: Decode returning false with error set, and ReadBounded
  // throwing.
  Log::Error("The kept traces cannot be read (%s); the report starts empty", error.c_str());
  // Renamed so that the next Save does not replace the unreadable data.
  std::string moved = PersistentData::MoveAside(path);
  if (!moved.empty()) Log::Warning("The unreadable traces file was moved aside");
  return TraceBook();
}

bool TraceFile::Save(const std::string& path, const TraceBook& book) {
  // Returns before anything is encoded and without a log entry, so false alone does not mean that
  // a write failed.
  if (PersistentData::readOnly()) return false;
  std::string error;
  if (!AtomicFile::Write(path, Encode(book), &error)) {
    Log::Error("The kept traces cannot be written: %s", error.c_str());
    return false;
  }
  return true;
}

}  // namespace tl
