// The controller's per-glyph progression, points, difficulty selection and rewards.
#include <algorithm>

#include "app/scene_controller.h"
#include "persistence/trace_file.h"
#include "platform/analytics.h"
#include "platform/platform.h"

namespace tl {

// A glyph without a stored score reads as 0, and the lookup inserts nothing, so asking about a
// glyph does not make it count as started.
int SceneController::GetProgression(std::string_view glyphId) const {
  auto it = lettersProgression.find(glyphId);
  return it == lettersProgression.end() ? 0 : it->second;
}

// Overwrites the score directly: the point counters stay as they are and no achievement is
// checked, unlike AddProgression.
void SceneController::SetProgression(std::string_view glyphId, int value) {
  lettersProgression[std::string(glyphId)] = value;
  SaveSettings(-1);
}

// Raises a glyph's score and the running totals. The totals take the full points, while the stored
// score may take a different amount when a level is crossed.
void SceneController::AddProgression(std::string_view glyphId, int points) {
  m_pointsCount += points;
  int type = int(GetGlyphset(glyphId));
  if (type >= 0) m_glyphsetsPointsCount[size_t(type)] += points;

  // The old score must be read before the store below, because that store creates the entry and a
  // new glyph could no longer be told from a started one.
  auto it = lettersProgression.find(glyphId);
  bool hadScore = it != lettersProgression.end();
  int old = hadScore ? it->second : 0;
  int a = GetLetterProgressionLevel(old), b = GetLetterProgressionLevel(old + points);
  int increment = points;
  bool finished = false;
  // A glyph that reaches a new level lands exactly on that level's start.
  if (a != b && b >= 0) {
    // With level starts 0, 10 and 25, a score of 8 plus 5 points crosses into level 1, so the
    // increment becomes 2 and the stored score 10. Adding 20 instead gives 28, which lands on 25.
    // ExerciseBreaks::ChooseMiniGame compares the score with a level start for equality and relies
    // on this landing.
    increment = letterProgressionLevels[size_t(b)].m_startScore - old;
    finished = b == int(letterProgressionLevels.size()) - 1;
  }
  lettersProgression[std::string(glyphId)] = old + increment;
  // Runs after the store so that the finished count already includes this glyph.
  EmitAchievements(increment, !hadScore, finished);
  SaveSettings(-1);
}

void SceneController::ResetProgression() {
  m_pointsCount = 0;
  m_glyphsetsPointsCount.fill(0);
  lettersProgression.clear();
  SaveSettings(-1);
  // The kept traces belong to the progression: a reset leaves the report empty too.
  traceBook().RemoveProfile(m_selectedProfile);
  // The traceBook() call above has created m_traceBook if it was still null, so it can be
  // dereferenced here.
  TraceFile::Save(TraceFile::Path(), *m_traceBook);
}

// The last entry whose start is not above the score wins, so the levels must be in ascending order
// of start. With starts 0, 10 and 25, a score of 12 gives 1. A score below the first start still
// gives 0; -1 means there are no levels.
int SceneController::GetLetterProgressionLevel(int score) const {
  if (letterProgressionLevels.empty()) return -1;
  int level = 0;
  for (size_t i = 0; i < letterProgressionLevels.size(); ++i)
    if (letterProgressionLevels[i].m_startScore <= score) level = int(i);
  return level;
}

std::string SceneController::GetLetterProgressionLevelId(int score) const {
  int level = GetLetterProgressionLevel(score);
  return level < 0 ? std::string() : letterProgressionLevels[size_t(level)].m_id;
}

// A glyph is finished once its score reaches the start of the last level; nothing beyond that is
// needed.
int SceneController::GetFinishedGlyphsCount() const {
  if (letterProgressionLevels.empty()) return 0;
  int last = letterProgressionLevels.back().m_startScore;
  int n = 0;
  for (auto& [id, score] : lettersProgression) n += score >= last;
  return n;
}

int SceneController::GetGlyphsetPointsCount(int type) const {
  return type >= 0 && type < 4 ? m_glyphsetsPointsCount[size_t(type)] : 0;
}

// Summed from the stored scores, so it can differ from m_pointsCount, which grows by the
// unadjusted points.
int SceneController::GetCurrentPointsCount() const {
  int sum = 0;
  for (auto& [id, score] : lettersProgression) sum += score;
  return sum;
}

int SceneController::GetCurrentGlyphsetPointsCount(int type) const {
  if (type < 0 || type >= int(glyphSets.size())) return 0;
  int sum = 0;
  for (const std::string& id : glyphSets[size_t(type)]) sum += GetProgression(id);
  return sum;
}

void SceneController::EmitAchievements(int increment, bool started, bool finished) {
  Analytics* a = Platform::Get().analytics.get();
  if (!a) return;
  if (m_pointsCount >= m_atPointsCount && m_pointsCount - increment < m_atPointsCount)
    a->CustomEvent("achievement.Points", {{"count", m_atPointsCount}});
  if (started && GetStartedGlyphsCount() == m_atStartedGlyphsCount)
    a->CustomEvent("achievement.StartedGlyphs", {{"count", m_atStartedGlyphsCount}});
  // The flag is set only on the call that enters the last level, so further points on a finished
  // glyph do not send the event again.
  if (finished && GetFinishedGlyphsCount() == m_atFinishedGlyphsCount)
    a->CustomEvent("achievement.FinishedGlyphs", {{"count", m_atFinishedGlyphsCount}});
}

void SceneController::setSelectedDifficultyLevel(int index) {
  m_selectedDifficultyLevel = index;
  SaveSettings(-1);
}

void SceneController::setSelectedDifficultyPreset(DifficultyPreset preset) {
  m_selectedDifficultyPreset = preset;
  SaveSettings(-1);
}

std::vector<std::string> SceneController::GetDifficultyLevelIds() const {
  std::vector<std::string> ids{"AUTO"};
  for (const DifficultyLevel& d : m_difficultyLevels) ids.push_back(d.m_id);
  return ids;
}

// Index 0 is "AUTO" and index i names m_difficultyLevels[i - 1], the same order
// GetDifficultyLevelIds lists. Anything out of range also reads as "AUTO".
std::string SceneController::GetDifficultyLevelId(int index) const {
  if (index <= 0 || index > int(m_difficultyLevels.size())) return "AUTO";
  return m_difficultyLevels[size_t(index - 1)].m_id;
}

// A maximum set to the highest level limits nothing, so it does not count as a lock: with three
// levels, selecting 3 is active for FixedLevel but not for MaxLevel.
bool SceneController::DifficultyLevelLockActive() const {
  bool fixed = m_difficultyLockType == DifficultyLockType::FixedLevel;
  bool max = m_difficultyLockType == DifficultyLockType::MaxLevel;
  return (fixed || max) && m_selectedDifficultyLevel > 0 &&
         (fixed || m_selectedDifficultyLevel < int(m_difficultyLevels.size()));
}

// Without a lock the glyph's own progression level picks the difficulty. With 2 selected, s is 1:
// FixedLevel gives 1 for every glyph, while MaxLevel gives 1 for a glyph at level 3 and 0 for one
// at level 0.
int SceneController::GetDifficultyLevelIdx(std::string_view glyphId) const {
  if (m_difficultyLevels.empty()) return -1;
  int s = m_selectedDifficultyLevel - 1;
  int p = GetLetterProgressionLevel(glyphId);
  int result = p;
  if (s >= 0 && m_difficultyLockType == DifficultyLockType::FixedLevel)
    result = s;
  else if (s >= 0 && m_difficultyLockType == DifficultyLockType::MaxLevel)
    result = std::min(s, p);
  int last = int(m_difficultyLevels.size()) - 1;
  // Progression levels may outnumber difficulty levels, and p is -1 when there are none, so both
  // ends need the clamp.
  return std::clamp(result, 0, last);
}

// The pointer leads into m_difficultyLevels and is valid only until that list changes.
const DifficultyLevel* SceneController::GetDifficultyLevel(std::string_view glyphId) const {
  int i = GetDifficultyLevelIdx(glyphId);
  return i < 0 ? nullptr : &m_difficultyLevels[size_t(i)];
}

// The thresholds of the type asked about, so a screen listing every set reads each set's own.
int SceneController::GetRewardUnlockPoints(int rewardLevel, int type) const {
  if (type < 0 || type > 3 || rewardLevel < 1 || rewardLevel > 4) return 0;
  return m_rewardsUnlockPoints[size_t(type)].m_unlockPoints[size_t(rewardLevel - 1)];
}

// Returns the share, from 0 to 1, of the way to reward k, measured by points or by glyphs
// according to the unlock type.
float SceneController::GetRewardProgress(int k, int type) const {
  if (k <= 0 || type < 0 || type > 3 || m_rewardsUnlockType == RewardUnlockType::NoRewards)
    return 0;
  if (m_unlockLevelRewards) return 1;
  if (m_rewardsUnlockType == RewardUnlockType::PointsUnlock) {
    // Progress starts at the previous reward's threshold. With thresholds 50 and 120, 85 points
    // give (85 - 50) / (120 - 50) = 0.5 for reward 2, and 50 or fewer give 0.
    int low = k == 1 ? 0 : GetRewardUnlockPoints(k - 1, type);
    int pts = std::max(low, GetGlyphsetPointsCount(type));
    if (pts <= low) return 0;
    int high = GetRewardUnlockPoints(k, type);
    // Points are above low here, so when they are also below high the divisor is positive.
    return pts < high ? float(pts - low) / float(high - low) : 1.0f;
  }
  const auto& set = glyphSets[size_t(type)];
  if (set.empty()) return 0;
  int reached = 0;
  // Levels count from 0, so reward k asks for the level at index k. Four such glyphs in a set of
  // ten give 0.4.
  for (const std::string& id : set) reached += GetLetterProgressionLevel(id) >= k;
  return float(reached) / float(set.size());
}

}  // namespace tl
