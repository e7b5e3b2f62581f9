#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/trace_book.h"

namespace tl {

// The file "traces.dat" next to the save file: the trace book of every profile, in a small
// binary layout of its own (the save file's layout stays as it is). Written whole, replacing
// the old file only once the new one is on disk, private to the user.
//
// Layout, little-endian: "TLTR", u16 version (1), u8 profile count (3); per profile u16 glyph
// count, per glyph: u8 id length and the id's bytes, u8 day count and per day (i32 day, u16
// traces), u8 flags (1 = best follows, 2 = latest follows), then each trace: u8 stars, f32 real
// score, i32 day, u8 stroke count, per stroke u16 sample count and per sample f32 time, f32 x,
// f32 y, u8 outside (0..255), u8 flags (1 = touch start). Nothing may follow.
class TraceFile {
 public:
  static constexpr std::string_view kFileName = "traces.dat";
  static constexpr uint16_t kVersion = 1;
  // What the bounds of a book allow, with room; a larger file is refused unread.
  static constexpr size_t kMaxFileBytes = size_t(8) << 20;

  // The folder of the save file + "/traces.dat".
  static std::string Path();

  static std::vector<uint8_t> Encode(const TraceBook& book);
  // False with the reason in *error when the bytes are not a well-formed book within its
  // bounds; book is then unchanged.
  static bool Decode(std::span<const uint8_t> bytes, TraceBook& book, std::string* error);

  // Reads the book at path. A missing file is an empty book; an unreadable one is logged,
  // moved to path + ".corrupt-" + time (the save file is never touched) and read as empty.
  static TraceBook Load(const std::string& path);
  // Writes the book at path; false, with the old file intact, when that failed or the data
  // folder belongs to another running instance.
  static bool Save(const std::string& path, const TraceBook& book);
};

}  // namespace tl
