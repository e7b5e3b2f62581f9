#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "persistence/kept_glyph.h"
#include "persistence/kept_trace.h"

namespace tl {

// The traces kept for the parents' report, per profile slot and glyph: the best and the latest
// trace, and how many traces were finished on each of the last days. Everything is bounded, so
// the file that holds it stays small however long a child practises: samples and strokes per
// trace, glyphs per profile, days per glyph.
class TraceBook {
 public:
  static constexpr int kProfiles = 3;
  static constexpr size_t kMaxStrokesPerTrace = 16;
  static constexpr size_t kMaxSamplesPerTrace = 512;
  static constexpr size_t kMaxGlyphsPerProfile = 160;
  static constexpr size_t kMaxIdBytes = 32;
  static constexpr int kDaysKept = 35;  // five weeks of day counts
  static constexpr int kMaxStars = 10;

  // True when a is a better trace than b: more stars, then a higher real score. A tie keeps
  // the trace already kept, so the best only changes for a trace that did better.
  static bool IsBetter(const KeptTrace& a, const KeptTrace& b);
  // Brings a trace within the bounds: strokes past the limit are dropped, and samples are
  // thinned evenly, always keeping where each touch starts and ends.
  static void Thin(KeptTrace& trace);

  // Keeps a finished trace of glyphId for the profile slot: it becomes the latest, the best
  // when it is better, and counts on its day. False (nothing kept) for a slot outside 0..2 or
  // an id that is empty or too long.
  bool Offer(int profile, std::string_view glyphId, KeptTrace trace);
  // Forgets everything of the slot (its progression was reset).
  void RemoveProfile(int profile);

  // None when the glyph has nothing kept or the slot is outside 0..2.
  const KeptGlyph* Find(int profile, std::string_view glyphId) const;
  // Sorted by id; empty for a slot outside 0..2.
  const std::vector<KeptGlyph>& glyphs(int profile) const;
  // Traces finished by the slot on days first..last (inclusive) for the glyphs listed.
  int TracesBetween(int profile, const std::vector<std::string>& glyphIds, int32_t first,
                    int32_t last) const;

  // The reader fills a slot whole; the list must be sorted by id with unique ids.
  void SetGlyphs(int profile, std::vector<KeptGlyph> glyphs);

  friend bool operator==(const TraceBook&, const TraceBook&) = default;

 private:
  static void CountDay(KeptGlyph& glyph, int32_t day);
  void DropOldestBeyondLimit(int profile, std::string_view keep);

  // Per slot, sorted by id, ids unique, at most kMaxGlyphsPerProfile entries.
  std::array<std::vector<KeptGlyph>, kProfiles> m_profiles;
};

}  // namespace tl
