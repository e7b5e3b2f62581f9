/*
 * Decides what interrupts a run of exercises: a mini-game drawn from the progression levels, or
 * the offer of a newly playable reward. Reward tiers are tracked by comparing what was playable at
 * SnapshotRewards with what is playable at NoteNewRewards, so the snapshot has to come before the
 * progress it is compared with. TakeRewardOffer then yields one tier, which ShowOffer puts on a
 * panel, and StepCoverBlink moves the blinking of its cover on by the elapsed time.
 */
#include "exercise/exercise_breaks.h"

#include <cmath>

#include "app/mini_game.h"
#include "app/scene_controller.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/ui/image.h"

namespace tl {

namespace {

// A game of the list, uniformly; none when it is empty.
MiniGame* Draw(const std::vector<MiniGame*>& games) {
  if (games.empty()) return nullptr;
  return games[size_t(Platform::Get().random->Range(0, int(games.size())))];
}

// Drops references that no longer resolve, so Draw shares its chances among the remaining games.
std::vector<MiniGame*> Live(const std::vector<Ref<MiniGame>>& refs) {
  std::vector<MiniGame*> games;
  for (const auto& r : refs)
    if (MiniGame* g = r.get()) games.push_back(g);
  return games;
}

}  // namespace

// A skippable setup gives games only on replay, and this check comes before the debug choice, so
// an assigned debug game obeys it too.
MiniGame* ExerciseBreaks::ChooseMiniGame(const SceneController& c, const Situation& s) {
  if (!c.MiniGamesEnabled() || (c.m_SkipableMiniGames && !s.fromReplay)) return nullptr;
  if (c.m_DebugMiniGame && s.assigned) return s.assigned;
  const auto& levels = c.letterProgressionLevels;
  if (s.levelIndex < 0 || s.levelIndex >= int(levels.size())) return nullptr;
  const LetterProgressionLevel& level = levels[size_t(s.levelIndex)];
  // Holds only while the score sits exactly on the level's start, where AddProgression places a
  // glyph that has just crossed. A level without live games falls through to the repeat rule.
  if (s.progression == level.m_startScore)
    if (MiniGame* g = Draw(Live(level.m_miniGames))) return g;
  if (s.levelIndex == int(levels.size()) - 1 && s.repeatCount == 3) {
    // A game listed under several levels is added once for each and is therefore drawn more often.
    std::vector<MiniGame*> all;
    for (const LetterProgressionLevel& l : levels)
      for (MiniGame* g : Live(l.m_miniGames)) all.push_back(g);
    return Draw(all);
  }
  return nullptr;
}

// Sets the tier count that the other methods loop over; a negative count is treated as 0.
void ExerciseBreaks::ResetRewards(int levelCount) {
  m_newRewards.assign(size_t(std::max(0, levelCount)), false);
  m_playableBefore.assign(m_newRewards.size(), false);
  m_RewardCover.reset();
  m_rewardRemainingFlashTime = 0;
}

void ExerciseBreaks::SnapshotRewards(const SceneController& c, int exerciseType) {
  m_playableBefore.resize(m_newRewards.size());
  for (size_t t = 0; t < m_newRewards.size(); ++t)
    m_playableBefore[t] = c.CanPlayReward(int(t), exerciseType);
}

void ExerciseBreaks::NoteNewRewards(const SceneController& c, int exerciseType) {
  m_playableBefore.resize(m_newRewards.size());
  // A tier already playable at the snapshot is not new, and a flag once set stays until
  // TakeRewardOffer or ResetRewards clears it.
  for (size_t t = 0; t < m_newRewards.size(); ++t)
    if (!m_playableBefore[t] && !m_newRewards[t] && c.CanPlayReward(int(t), exerciseType))
      m_newRewards[t] = true;
}

// Offers the lowest new tier and clears every flag: with tiers 2 and 3 new, it returns 2 and 3 is
// not offered afterwards. Index 0 is skipped because 0 means no offer.
int ExerciseBreaks::TakeRewardOffer() {
  int tier = 0;
  for (size_t t = 1; t < m_newRewards.size() && tier == 0; ++t)
    if (m_newRewards[t]) tier = int(t);
  if (tier > 0) m_newRewards.assign(m_newRewards.size(), false);
  return tier;
}

std::string ExerciseBreaks::ShowOffer(SceneController& c, Node& panel, int tier, float flashTime,
                                      int blinks) {
  // The reward set of the controller's current exercise type.
  const auto& rewards = c.levelRewardGlyphSet();
  // Tiers count from 1, so tier 1 takes the first glyph; a tier outside the set gives an empty id.
  const std::string id =
      tier >= 1 && size_t(tier) <= rewards.size() ? rewards[size_t(tier - 1)] : std::string();
  panel.SetActive(true);
  m_RewardCover.reset();
  for (size_t i = 1; i < m_newRewards.size(); ++i) {
    Node* button = panel.Find("Button YES " + std::to_string(i));
    if (!button) continue;
    button->SetActive(int(i) == tier);
    if (int(i) != tier) continue;
    Node* animal = button->Find("Image_Animal");
    if (Image* picture = animal ? animal->GetBehaviour<Image>() : nullptr)
      c.RenderGlyph(id, *picture, -1);
    Node* sticker = button->Find("Image_Sticker");
    m_RewardCover = sticker ? sticker->GetBehaviour<Image>() : nullptr;
  }
  if (Image* cover = m_RewardCover.get()) {
    const bool blink = flashTime > 0 && blinks > 0;
    cover->node()->SetActive(blink);
    m_rewardRemainingFlashTime = blink ? flashTime : 0;
  }
  return id;
}

void ExerciseBreaks::StepCoverBlink(float dt, float flashTime, int blinks) {
  if (m_rewardRemainingFlashTime <= 0 || blinks < 1) return;
  m_rewardRemainingFlashTime = std::max(m_rewardRemainingFlashTime - dt, 0.0f);
  Image* cover = m_RewardCover.get();
  if (!cover) return;
  const float half = flashTime / float(2 * blinks);
  // The time left is counted in half blinks, and the cover shows on odd ones. With a flash time of
  // 3 and 3 blinks, a half is 0.5: 2.9 left gives 5, shown; 2.4 gives 4, hidden. At 0 the count is
  // even, so the cover ends hidden.
  const long halves = long(std::floor(m_rewardRemainingFlashTime / half));
  cover->node()->SetActive(halves % 2 == 1);
}

}  // namespace tl
