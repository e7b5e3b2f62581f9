/*
 * Keeps one list of glyphs per profile slot, sorted by id so that lookups and inserts are binary
 * searches. A finished trace enters through Offer, which clamps and thins it, counts its day,
 * updates best and latest, and evicts glyphs beyond the limit last. SetGlyphs bypasses these steps
 * and stores a list as given.
 */
#include "persistence/trace_book.h"

#include <algorithm>
#include <limits>
#include <string>

namespace tl {

namespace {

bool ValidSlot(int profile) {
  return profile >= 0 && profile < TraceBook::kProfiles;
}

// Where a run of the finger starts or ends: these are kept by any thinning.
bool IsRunEnd(const std::vector<TraceSample>& s, size_t i) {
  // With touches starting at samples 0 and 5 of an 8-sample stroke, the run ends are 0, 4, 5 and
  // 7.
  return s[i].touchStart || i == 0 || i + 1 == s.size() || s[i + 1].touchStart;
}

bool KeptWithStride(const std::vector<TraceSample>& s, size_t i, size_t stride) {
  return i % stride == 0 || IsRunEnd(s, i);
}

size_t CountKept(const KeptTrace& t, size_t stride) {
  size_t n = 0;
  for (const auto& s : t.strokes)
    for (size_t i = 0; i < s.size(); ++i) n += KeptWithStride(s, i, stride);
  return n;
}

void KeepWithStride(std::vector<TraceSample>& s, size_t stride) {
  std::vector<TraceSample> kept;
  kept.reserve(s.size() / stride + 2);
  for (size_t i = 0; i < s.size(); ++i)
    if (KeptWithStride(s, i, stride)) kept.push_back(s[i]);
  s = std::move(kept);
}

// The first and last sample of each stroke: the fallback when touches alone are too many.
void KeepStrokeEnds(std::vector<TraceSample>& s) {
  if (s.size() <= 2) return;
  TraceSample last = s.back();
  // The two ends now form a single run, even when the last sample had begun a touch of its own.
  last.touchStart = false;
  s = {s.front(), last};
}

}  // namespace

bool TraceBook::IsBetter(const KeptTrace& a, const KeptTrace& b) {
  if (a.stars != b.stars) return a.stars > b.stars;
  return a.realScore > b.realScore;
}

void TraceBook::Thin(KeptTrace& trace) {
  if (trace.strokes.size() > kMaxStrokesPerTrace) trace.strokes.resize(kMaxStrokesPerTrace);
  const size_t total = trace.SampleCount();
  if (total <= kMaxSamplesPerTrace) return;
  // The run ends alone may be too many (a finger that tapped hundreds of times).
  if (CountKept(trace, total) > kMaxSamplesPerTrace) {
    for (auto& s : trace.strokes) KeepStrokeEnds(s);
    return;
  }
  // The loop ends at a stride of total at the latest, which the test above found to fit. One
  // stroke of 1200 samples in a single touch starts at stride 2, which would keep 601, so stride 3
  // is used and 401 remain.
  size_t stride = std::max<size_t>(2, total / kMaxSamplesPerTrace);
  while (CountKept(trace, stride) > kMaxSamplesPerTrace) ++stride;
  for (auto& s : trace.strokes) KeepWithStride(s, stride);
}

void TraceBook::CountDay(KeptGlyph& glyph, int32_t day) {
  auto& days = glyph.days;
  auto it = std::lower_bound(days.begin(), days.end(), day,
                             [](const auto& entry, int32_t d) { return entry.first < d; });
  if (it != days.end() && it->first == day) {
    if (it->second < std::numeric_limits<uint16_t>::max()) ++it->second;
  } else {
    days.insert(it, {day, uint16_t(1)});
  }
  // The window ends at the newest day counted, not at the day given. With a newest day of 100,
  // days before 66 go, so an entry just inserted for day 60 is removed again.
  const int32_t oldest = days.back().first - (kDaysKept - 1);
  days.erase(days.begin(), std::find_if(days.begin(), days.end(),
                                        [&](const auto& e) { return e.first >= oldest; }));
}

bool TraceBook::Offer(int profile, std::string_view glyphId, KeptTrace trace) {
  if (!ValidSlot(profile) || glyphId.empty() || glyphId.size() > kMaxIdBytes) return false;
  // Clamped before the comparison with the best, so a count above the limit cannot beat a kept
  // trace by its excess.
  trace.stars = std::clamp(trace.stars, 0, kMaxStars);
  Thin(trace);
  auto& list = m_profiles[size_t(profile)];
  auto it = std::lower_bound(list.begin(), list.end(), glyphId,
                             [](const KeptGlyph& g, std::string_view id) { return g.id < id; });
  if (it == list.end() || it->id != glyphId)
    it = list.insert(it, KeptGlyph{std::string(glyphId), {}, {}, {}});
  KeptGlyph& glyph = *it;
  CountDay(glyph, trace.day);
  // A copy, because latest takes the trace itself by move below.
  if (!glyph.best || IsBetter(trace, *glyph.best)) glyph.best = trace;
  glyph.latest = std::move(trace);
  // Runs last because erasing shifts the list, after which glyph may no longer refer to this
  // entry.
  DropOldestBeyondLimit(profile, glyphId);
  return true;
}

void TraceBook::DropOldestBeyondLimit(int profile, std::string_view keep) {
  auto& list = m_profiles[size_t(profile)];
  // Over the limit there is at least one entry besides keep, so oldest is found. On equal last
  // days the lower id goes.
  while (list.size() > kMaxGlyphsPerProfile) {
    auto oldest = list.end();
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->id != keep && (oldest == list.end() || it->lastDay() < oldest->lastDay()))
        oldest = it;
    list.erase(oldest);
  }
}

void TraceBook::RemoveProfile(int profile) {
  if (ValidSlot(profile)) m_profiles[size_t(profile)].clear();
}

// The pointer leads into the slot's list and holds only until that list next changes.
const KeptGlyph* TraceBook::Find(int profile, std::string_view glyphId) const {
  if (!ValidSlot(profile)) return nullptr;
  const auto& list = m_profiles[size_t(profile)];
  auto it = std::lower_bound(list.begin(), list.end(), glyphId,
                             [](const KeptGlyph& g, std::string_view id) { return g.id < id; });
  return it != list.end() && it->id == glyphId ? &*it : nullptr;
}

const std::vector<KeptGlyph>& TraceBook::glyphs(int profile) const {
  static const std::vector<KeptGlyph> kNone;
  return ValidSlot(profile) ? m_profiles[size_t(profile)] : kNone;
}

int TraceBook::TracesBetween(int profile, const std::vector<std::string>& glyphIds, int32_t first,
                             int32_t last) const {
  int n = 0;
  for (const std::string& id : glyphIds)
    if (const KeptGlyph* g = Find(profile, id))
      for (const auto& [day, count] : g->days) n += day >= first && day <= last ? count : 0;
  return n;
}

// Nothing is sorted or checked here, although Find and Offer search by id order; ReadProfile
// verifies it for files.
void TraceBook::SetGlyphs(int profile, std::vector<KeptGlyph> glyphs) {
  if (ValidSlot(profile)) m_profiles[size_t(profile)] = std::move(glyphs);
}

}  // namespace tl
