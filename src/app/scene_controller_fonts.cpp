// The controller's glyph fonts, glyph sets, glyph audio and background.
#include <algorithm>
#include <charconv>

#include "app/font_table.h"
#include "app/glyph_lists.h"
#include "app/scene_controller.h"
#include "geometry/svg.h"
#include "platform/node.h"

namespace tl {

namespace {
// Loads the selected font and the language's glyph lists, and answers from them which set, font,
// guide layer, depth offset and recording belong to a glyph id. LoadGlyphs fills the state the
// lookups share (glyphSets, m_audioGlyphs, m_guideLayerNames) and needs selectedFontSVG in place
// beforehand. It leaves the fifth, custom set alone. The audio track switches are kept for each
// set as On, Off or NA, and go to and from the settings as text such as "0;2".
constexpr const char* kGuideLayer = "GUIDE_LAYER";
constexpr const char* kGuideSuffixes[4] = {"_ABC", "_abc", "_num", "_sign"};

bool Contains(const std::vector<std::string>& list, std::string_view id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

std::shared_ptr<SVG> SceneController::LoadFont(std::string_view fontName) const {
  return LoadGlyphFont(fontName);
}

// An index outside the list gives an empty name, so callers need no range check of their own.
std::string SceneController::GetSelectedFontName() const {
  const auto& fonts = data.availableFonts;
  return m_selectedFont >= 0 && size_t(m_selectedFont) < fonts.size()
             ? fonts[size_t(m_selectedFont)]
             : std::string();
}

void SceneController::setSelectedFont(int index) {
  // The index goes in first, because GetSelectedFontName reads it on the next line and
  // SaveSettings stores the name it leads to.
  m_selectedFont = index;
  selectedFontSVG = LoadFont(GetSelectedFontName());
  SaveSettings(-1);
}

bool SceneController::isARewardGlyph(std::string_view glyphId) const {
  for (const auto& set : data.levelRewardGlyphSets)
    if (Contains(set, glyphId)) return true;
  return false;
}

// The pointer is borrowed from the controller's shared font: setSelectedFont may release that
// font, so don't keep it across a font change. GlyphFont returns the owning form.
const SVG* SceneController::GetGlyphFontSVG(std::string_view glyphId) const {
  return isARewardGlyph(glyphId) ? levelRewardFont.get() : selectedFontSVG.get();
}

void SceneController::LoadGlyphs() {
  // Four sets, not five: the custom set comes from the profile and must survive a language change.
  for (int t = 0; t < 4; ++t) glyphSets[size_t(t)].clear();
  m_audioGlyphs.clear();
  GlyphLists lists = LoadGlyphLists(GetSelectedLanguageId());
  for (int t = 0; t < 4; ++t) glyphSets[size_t(t)] = std::move(lists.glyphSets[size_t(t)]);
  m_audioGlyphs = std::move(lists.audioGlyphs);

  for (auto& name : m_guideLayerNames) name.clear();
  if (selectedFontSVG) {
    for (const GlyphDef& g : selectedFontSVG->m_glyphs) {
      // rfind with position 0 is a "starts with" test, so ids carrying more text after the prefix
      // match too.
      if (g.m_id.rfind(kGuideLayer, 0) != 0) continue;
      for (int t = 0; t < 4; ++t) {
        std::string name = std::string(kGuideLayer) + kGuideSuffixes[t];
        // The bare prefix is stored, not the id found: a layer "GUIDE_LAYER_num_2" gives
        // "GUIDE_LAYER_num" for set 2.
        if (m_guideLayerNames[size_t(t)].empty() && g.m_id.rfind(name, 0) == 0)
          m_guideLayerNames[size_t(t)] = name;
      }
    }
  }
  // Sets without a layer of their own share the plain one, so no name is empty after this.
  for (auto& name : m_guideLayerNames)
    if (name.empty()) name = kGuideLayer;

  // Runs last because HaveGlyphsAudioTrack reads the new sets and audio names. This loop only adds
  // NA marks; SetActiveGlyphAudioTracks is what takes them off.
  for (int t = 0; t < 4; ++t) {
    auto& tracks = glyphSetssAudioTracks[size_t(t)];
    for (size_t k = 0; k < tracks.size(); ++k)
      if (!HaveGlyphsAudioTrack(int(k), t)) tracks[k] = GlyphsAudioTrackState::NA;
  }
}

const std::vector<std::string>& SceneController::glyphSet() const {
  // The result is a reference, so the empty list has to outlive the call.
  static const std::vector<std::string> none;
  int t = int(exerciseType);
  return t >= 0 && t < 5 ? glyphSets[size_t(t)] : none;
}

const std::vector<std::string>& SceneController::levelRewardGlyphSet() const {
  static const std::vector<std::string> none;
  int t = int(exerciseType);
  return t >= 0 && t < 4 ? data.levelRewardGlyphSets[size_t(t)] : none;
}

// Sets are searched in order and the first match wins. The custom set is not searched, so a glyph
// shown there still reports the set it came from.
SceneController::ExerciseType SceneController::GetGlyphset(std::string_view glyphId) const {
  for (int t = 0; t < 4; ++t)
    if (Contains(glyphSets[size_t(t)], glyphId)) return ExerciseType(t);
  return ExerciseType::Unkonwn;
}

// Steps through the current set and wraps round at both ends. A glyph missing from it is looked
// for in the reward set of the same type, and one found in neither gives an empty string.
std::string SceneController::StepGlyph(std::string_view glyphId, int step) const {
  auto stepIn = [&](const std::vector<std::string>& set) -> std::string {
    auto it = std::find(set.begin(), set.end(), glyphId);
    if (it == set.end()) return {};
    long n = long(set.size());
    // In a set of 5, stepping 1 from index 4 gives 5 % 5 = 0. Stepping -1 from index 0 gives -1,
    // since % keeps the sign, and the next line turns that into 4.
    long i = ((it - set.begin()) + step) % n;
    if (i < 0) i += n;
    return set[size_t(i)];
  };
  std::string next = stepIn(glyphSet());
  if (next.empty() && int(exerciseType) >= 0 && int(exerciseType) < 4)
    next = stepIn(data.levelRewardGlyphSets[size_t(exerciseType)]);
  return next;
}

std::string SceneController::GetNextGlyph(std::string_view glyphId) const {
  return StepGlyph(glyphId, 1);
}

std::string SceneController::GetPrevGlyph(std::string_view glyphId) const {
  return StepGlyph(glyphId, -1);
}

std::string SceneController::GetGuideLayerName(std::string_view glyphId) const {
  int t = int(GetGlyphset(glyphId));
  return t >= 0 ? m_guideLayerNames[size_t(t)] : std::string();
}

float SceneController::GetGlyphZOffset(std::string_view glyphId) const {
  int t = int(GetGlyphset(glyphId));
  if (t >= 0)
    return size_t(t) < m_glyphsetOffsets.size() ? m_glyphsetOffsets[size_t(t)].zOffset : 0;
  // Glyphs in none of the four sets, reward glyphs among them, use the fifth offset if the table
  // has one.
  return m_glyphsetOffsets.size() > 4 ? m_glyphsetOffsets[4].zOffset : 0;
}

// An unknown glyph returns false and leaves both the opening glyph and the exercise type as they
// were.
bool SceneController::ChooseOpeningGlyph(std::string_view glyphId) {
  const ExerciseType type = GetGlyphset(glyphId);
  if (type == ExerciseType::Unkonwn) return false;
  m_openingGlyph = glyphId;
  // The next glyph is the next of this glyph's own set.
  exerciseType = type;
  return true;
}

std::string SceneController::GetGlyphAudioName(std::string_view glyphId) const {
  auto it = m_audioGlyphs.find(glyphId);
  return it == m_audioGlyphs.end() ? std::string() : it->second;
}

// The track number is a folder in the path: language "EN", track 1 and name "x" give
// "Audio/EN/1/x". A glyph without an audio name gives null.
AudioClipPtr SceneController::GetGlyphAudioTrack(std::string_view glyphId, int track) const {
  std::string name = GetGlyphAudioName(glyphId);
  if (name.empty()) return nullptr;
  return AudioClip::LoadResource("Audio/" + GetSelectedLanguageId() + "/" + std::to_string(track) +
                                 "/" + name);
}

bool SceneController::HaveGlyphsAudioTrack(int track, int type) const {
  if (type < 0 || type > 3) return false;
  const auto& set = glyphSets[size_t(type)];
  // A sample of at most three glyphs decides for the whole set, and one file found is enough. An
  // empty set therefore has no tracks.
  for (size_t i = 0; i < set.size() && i < 3; ++i) {
    const std::string name = GetGlyphAudioName(set[i]);
    // Looked for, not decoded: each language change asks this of every set's first glyphs.
    if (!name.empty() && AudioClipFileExists("Audio/" + GetSelectedLanguageId() + "/" +
                                             std::to_string(track) + "/" + name))
      return true;
  }
  return false;
}

bool SceneController::IsGlyphsAudioTrackActive(int track, int type) const {
  if (type < 0 || type > 3) return false;
  const auto& tracks = glyphSetssAudioTracks[size_t(type)];
  return track >= 0 && size_t(track) < tracks.size() &&
         tracks[size_t(track)] == GlyphsAudioTrackState::On;
}

bool SceneController::IsGlyphsAudioTrackAvailable(int track, int type) const {
  if (type < 0 || type > 3) return false;
  const auto& tracks = glyphSetssAudioTracks[size_t(type)];
  return track >= 0 && size_t(track) < tracks.size() &&
         tracks[size_t(track)] != GlyphsAudioTrackState::NA;
}

void SceneController::SetGlyphsAudioTrackActive(int track, bool active, int type) {
  if (type < 0 || type > 3) return;
  auto& tracks = glyphSetssAudioTracks[size_t(type)];
  if (track < 0 || size_t(track) >= tracks.size()) return;
  GlyphsAudioTrackState want = active ? GlyphsAudioTrackState::On : GlyphsAudioTrackState::Off;
  GlyphsAudioTrackState& state = tracks[size_t(track)];
  // An NA track can't be switched on or off here, and an unchanged state costs no save.
  if (state == GlyphsAudioTrackState::NA || state == want) return;
  state = want;
  SaveSettings(-1);
}

// Replaces all the switches of one set with those in the list: "0;2" turns on tracks 0 and 2 and
// turns the rest off. This also wipes NA marks, so LoadGlyphs has to run afterwards to set them
// again.
void SceneController::SetActiveGlyphAudioTracks(std::string_view list, int type) {
  if (type < 0 || type > 3) return;
  auto& tracks = glyphSetssAudioTracks[size_t(type)];
  for (auto& t : tracks) t = GlyphsAudioTrackState::Off;
  while (!list.empty() && (list.front() == ' ' || list.front() == '\t')) list.remove_prefix(1);
  while (!list.empty() && (list.back() == ' ' || list.back() == '\t' || list.back() == '\r'))
    list.remove_suffix(1);
  while (!list.empty()) {
    size_t semi = list.find(';');
    std::string_view part = list.substr(0, semi);
    list = semi == std::string_view::npos ? std::string_view() : list.substr(semi + 1);
    int n = -1;
    auto r = std::from_chars(part.data(), part.data() + part.size(), n);
    // A part counts only if it is a whole number within range. Empty parts, "1x" and the " 2" in
    // "0; 2" are skipped without stopping the rest, as from_chars accepts no leading blank.
    if (r.ec == std::errc() && r.ptr == part.data() + part.size() && n >= 0 &&
        size_t(n) < tracks.size())
      tracks[size_t(n)] = GlyphsAudioTrackState::On;
  }
}

// Writes the form SetActiveGlyphAudioTracks reads, so tracks 0 and 2 give "0;2". NA tracks are
// left out just like those that are off.
std::string SceneController::GetActiveGlyphAudioTracks(int type) const {
  std::string out;
  if (type < 0 || type > 3) return out;
  const auto& tracks = glyphSetssAudioTracks[size_t(type)];
  for (size_t i = 0; i < tracks.size(); ++i) {
    if (tracks[i] != GlyphsAudioTrackState::On) continue;
    if (!out.empty()) out += ';';
    out += std::to_string(i);
  }
  return out;
}

void SceneController::setBackground(Node* node) {
  if (!node || node == m_background.get()) return;
  if (Node* old = m_background.get()) old->SetActive(false);
  node->SetActive(true);
  m_background = node;
}

}  // namespace tl
