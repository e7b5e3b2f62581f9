/*
 * Gathers what the report shows about one profile into plain data, so that layout and painting
 * need no controller. FromController checks the slot, then reads names, levels and scores, builds
 * each glyph through GlyphOf and counts the traces per week. The selected profile is read from the
 * controller's live state and the others from the save data, while traces come from the trace book
 * for both.
 */
#include "screens/report_sheet_input.h"

#include <cstdio>
#include <map>

#include "app/scene_controller.h"
#include "geometry/curve.h"
#include "geometry/letter_strokes.h"
#include "geometry/svg.h"
#include "platform/date_time.h"

namespace tl {

namespace {

constexpr int kStepsPerCurve = 12;
constexpr const char* kSetTitles[5] = {"TEXT_ID_MENU_UPPERCASE", "TEXT_ID_MENU_LOWERCASE",
                                       "TEXT_ID_MENU_DIGITS", "TEXT_ID_MENU_SIGNS",
                                       "TEXT_ID_MENU_CUSTOM"};

// The glyph's strokes from its font, each as a line through points along its curves.
void LoadModel(const SceneController& c, ReportSheetInput::Glyph& g) {
  // Without a font or a definition the model stays empty, and the sheet then leaves the glyph out
  // of its set's frame.
  const SVG* font = c.GetGlyphFontSVG(g.id);
  const GlyphDef* def = font ? font->FindGlyph(g.id) : nullptr;
  if (!def) return;
  LetterStrokes strokes =
      LoadLetterStrokes(*def, c.GetGlyphZOffset(g.id), c.GetSelectedLetterFormationName());
  bool first = true;
  for (const auto& path : strokes.strokes) {
    // Later curves start at step 1, because their step 0 would repeat the point where the previous
    // curve ended: two curves give 13 + 12 = 25 points.
    auto& line = g.model.emplace_back();
    for (const auto& curve : path->curves())
      for (int i = line.empty() ? 0 : 1; i <= kStepsPerCurve; ++i) {
        const Vec3 p = curve->GetPosition(float(i) / kStepsPerCurve);
        line.push_back({p.x, p.y});
        g.low = first ? Vec2{p.x, p.y} : Vec2{std::min(g.low.x, p.x), std::min(g.low.y, p.y)};
        g.high = first ? Vec2{p.x, p.y} : Vec2{std::max(g.high.x, p.x), std::max(g.high.y, p.y)};
        first = false;
      }
  }
}

// The scores of the slot: live for the selected profile, from the save data for the others.
std::map<std::string, int, std::less<>> ScoresOf(const SceneController& c, int profile) {
  // The index below is unchecked here; FromController has already limited it to 0 to 2.
  if (profile == c.selectedProfile()) return c.lettersProgression;
  const auto& p = c.saveData.profiles[size_t(profile)];
  if (!p || !p->lettersProgression) return {};
  return p->lettersProgression->Get<std::map<std::string, int, std::less<>>>();
}

std::string NameOf(const SceneController& c, int profile) {
  if (profile == c.selectedProfile()) return c.profileName();
  const auto& p = c.saveData.profiles[size_t(profile)];
  if (p && p->profileName && !p->profileName->empty()) return *p->profileName;
  return c.GetText(c.defaultProfileNames[size_t(profile)]);
}

ReportSheetInput::Glyph GlyphOf(SceneController& c, int profile, const std::string& id,
                                const std::map<std::string, int, std::less<>>& scores) {
  ReportSheetInput::Glyph g;
  g.id = id;
  // A glyph with a score gets at least level 0, since the sheet counts a negative level as not yet
  // practised.
  if (auto it = scores.find(id); it != scores.end())
    g.level = std::max(0, c.GetLetterProgressionLevel(it->second));
  if (const DifficultyLevel* d = c.GetDifficultyLevel(id)) g.maxStars = d->m_maxStars;
  LoadModel(c, g);
  if (const KeptGlyph* kept = c.traceBook().Find(profile, id)) {
    g.best = kept->best;
    g.lastDay = kept->lastDay();
  }
  return g;
}

}  // namespace

int32_t ReportSheetInput::Today() {
  // Dividing whole ticks drops the time of day, leaving a day number that DateText multiplies back
  // and that week sums can subtract from.
  return int32_t(DateTime::Now().ticks / DateTime::kTicksPerDay);
}

std::string ReportSheetInput::DateText(int32_t day) {
  int y, mo, d, h, mi, s;
  DateTime(int64_t(day) * DateTime::kTicksPerDay).ToCivil(&y, &mo, &d, &h, &mi, &s);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, mo, d);
  return text;
}

std::optional<ReportSheetInput> ReportSheetInput::FromController(SceneController& c, int profile) {
  if (profile < 0 || profile > 2) return std::nullopt;
  // The selected slot passes without save data, as its values are read live.
  if (profile != c.selectedProfile() && !c.saveData.profiles[size_t(profile)]) return std::nullopt;
  ReportSheetInput in;
  in.childName = NameOf(c, profile);
  in.today = Today();
  in.notYetText = c.GetText("TEXT_ID_REP_NOT_YET");
  in.weeksText = c.GetText("TEXT_ID_REP_WEEKS");
  for (size_t i = 0; i < c.letterProgressionLevels.size(); ++i) {
    const LetterProgressionLevel& l = c.letterProgressionLevels[i];
    // Keeps the controller's order, because a glyph's level is an index into this list; the label
    // counts from 1, so level 0 reads as 1.
    in.levels.push_back(
        {c.GetText("TEXT_ID_REP_LEVEL") + " " + std::to_string(i + 1),
         l.m_SmallGlyphMaterial ? l.m_SmallGlyphMaterial->color : Rgba(0.3f, 0.3f, 0.3f, 1)});
  }
  const auto scores = ScoresOf(c, profile);
  for (size_t t = 0; t < c.glyphSets.size(); ++t) {
    // Skipped sets shift the positions in in.sets, so titles and traces go by t. kSetTitles has
    // five entries, which glyphSets must not exceed.
    if (c.glyphSets[t].empty()) continue;
    Set& set = in.sets.emplace_back();
    set.title = c.GetText(kSetTitles[t]);
    for (const std::string& id : c.glyphSets[t])
      set.glyphs.push_back(GlyphOf(c, profile, id, scores));
    for (int w = 0; w < kWeeks; ++w) {
      // Weeks are seven-day spans ending today, not calendar weeks: the last covers today - 6 to
      // today, the one before today - 13 to today - 7.
      const int32_t last = in.today - 7 * (kWeeks - 1 - w);
      set.tracesPerWeek[size_t(w)] =
          c.traceBook().TracesBetween(profile, c.glyphSets[t], last - 6, last);
    }
  }
  return in;
}

}  // namespace tl
