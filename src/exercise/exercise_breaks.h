#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ui/image.h"

namespace tl {

class MiniGame;
class Node;
class SceneController;

// The two decisions the exercise takes around its flow: whether a mini-game comes before an
// exercise, and which reward tier a trace has just made playable, to offer once the screen is
// idle (the lowest one, once), with its sticker cover blinking off.
class ExerciseBreaks {
 public:
  // What the mini-game decision looks at, besides the controller's switches and levels.
  struct Situation {
    int progression = 0;           // the glyph's progression
    int levelIndex = 0;            // its progression level
    int repeatCount = 0;           // traces in a row without a level change
    bool fromReplay = false;       // this activation comes from the replay button
    MiniGame* assigned = nullptr;  // the game the mini-game screen already has
  };
  // The game to play before the exercise, or none.
  static MiniGame* ChooseMiniGame(const SceneController& c, const Situation& s);

  // Activation: one flag per progression level, all clear.
  void ResetRewards(int levelCount);
  // Before the progression of a trace is added: which tiers were playable.
  void SnapshotRewards(const SceneController& c, int exerciseType);
  // After it: flags the tiers that became playable.
  void NoteNewRewards(const SceneController& c, int exerciseType);
  // The lowest flagged tier from 1 up, clearing every flag (tiers unlocked together are offered
  // once); 0 when none.
  int TakeRewardOffer();

  // Shows the offer of `tier` in the panel: its "Button YES <tier>" child alone, the reward's
  // picture in its "Image_Animal", its "Image_Sticker" as the cover, shown to blink when
  // flashTime and blinks ask for it, else hidden. Returns the reward glyph's id.
  std::string ShowOffer(SceneController& c, Node& panel, int tier, float flashTime, int blinks);
  // One frame of blinking while the panel shows: the cover is shown exactly when the count of
  // elapsed half-blinks is odd, and ends hidden.
  void StepCoverBlink(float dt, float flashTime, int blinks);

  const std::vector<bool>& newRewards() const { return m_newRewards; }
  float remainingFlashTime() const { return m_rewardRemainingFlashTime; }
  Image* cover() const { return m_RewardCover.get(); }

 private:
  // One per progression level: playable since this activation and not offered yet.
  std::vector<bool> m_newRewards;
  // Which tiers were playable before the trace being scored.
  std::vector<bool> m_playableBefore;
  // The offered reward's sticker; none without an offer or a sticker.
  Ref<Image> m_RewardCover;
  float m_rewardRemainingFlashTime = 0;
};

}  // namespace tl
