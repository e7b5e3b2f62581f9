/*
 * Adds reward tiers to the glyph board, driven by two countdowns that Update advances: one per
 * tier for the reveal of a new reward, and one for the hint on a locked tier. The fill of a tier's
 * grey cover doubles as its lock state, with exactly 0 meaning available, so covers are refreshed
 * from the controller before anything reads them. Hints change glyph materials or the points
 * counter for a while, and ending a hint puts the real state back.
 */
#include "screens/glyphset_screen.h"

#include <cmath>

#include "app/scene_controller.h"
// The board's referenced types, complete for its field list.
#include "audio/sound_player.h"
#include "exercise/exercise_screen.h"
#include "motion/target_animation.h"
#include "platform/analytics.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "render/letter.h"
#include "screens/parental_gate_screen.h"
#include "ui/text_helper.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(GlyphsetScreen);

namespace {

using RewardUnlockType = SceneController::RewardUnlockType;

void SendRewardClicked(bool unlocked) {
  if (Platform::Installed())
    if (Analytics* a = Platform::Get().analytics.get())
      a->CustomEvent("rewardClicked", {{"unlocked", unlocked}});
}

// Drops the fraction first: 3.2 counts as 3 and is odd, 2.7 counts as 2 and is even.
bool IsOdd(float value) {
  return int(std::trunc(value)) % 2 != 0;
}

}  // namespace

// Null for a tier outside the list as well as for one without a cover, so callers need only one
// check.
Image* GlyphsetScreen::GreyImage(int tier) const {
  return tier >= 0 && tier < int(m_levelAvatars.size())
             ? m_levelAvatars[size_t(tier)].m_greyImage.get()
             : nullptr;
}

void GlyphsetScreen::SetCover(Image* grey, float fill) {
  if (!grey) return;
  grey->setFillAmount(fill);
  // A cover that is not drawn partially by its fill is all or nothing.
  if (grey->m_type != ImageType::Filled) grey->node()->SetActive(fill != 0);
}

// ---- Progress display ----

void GlyphsetScreen::UpdateGlyphsetProgress() {
  SceneController* c = sceneController();
  if (!c) return;
  const std::vector<std::string>& rewards = c->levelRewardGlyphSet();
  const int type = int(c->exerciseType);
  const int tiers = int(c->letterProgressionLevels.size());
  // Tier t takes reward t - 1, as the starting level has none. The loop stops at the shorter of
  // levels and avatars.
  for (int t = 1; t < tiers && t < int(m_levelAvatars.size()); ++t) {
    const Avatar& avatar = m_levelAvatars[size_t(t)];
    if (Image* image = avatar.m_image.get(); image && int(rewards.size()) >= t) {
      c->RenderGlyph(rewards[size_t(t - 1)], *image, -1);
      // Without a picture the image would show as a plain block.
      image->node()->SetActive(image->m_sprite != nullptr);
    }
    // The cover is what remains: a progress of 0.25 leaves a fill of 0.75, and full progress
    // leaves 0.
    SetCover(avatar.m_greyImage.get(), 1 - c->GetRewardProgress(t, type));
  }
}

// ---- Showing and hiding ----

void GlyphsetScreen::SetActive(bool value) {
  GlyphsetBaseScreen::SetActive(value);
  if (!value) {
    // A hint may have been flashing the counter, so its own colour is restored on hiding;
    // otherwise the next showing would read the flash colour as the normal one.
    if (m_scoreTextColor != Rgba::clear())
      TextHelper::SetTextColor(m_progressionCounter.get(), m_scoreTextColor);
    return;
  }
  // Must run before RevealNewRewards, which takes a cover fill of 0 as the sign of an available
  // reward.
  UpdateGlyphsetProgress();
  if (const Node* highlight = m_progressionHighlight.get())
    m_highlightObjectActive = highlight->activeSelf();
  helperForLevel = -1;
  levelFulfillTime = 0;
  RevealNewRewards();
  m_scoreTextColor =
      m_progressionCounter ? TextHelper::GetTextColor(m_progressionCounter.get()) : Rgba::clear();
}

void GlyphsetScreen::RevealNewRewards() {
  SceneController* c = sceneController();
  bool due = false;
  for (int t = 0; t < kTiers; ++t) {
    float& value = m_avatarFlashTime[size_t(t)];
    value = 0;
    const Image* grey = GreyImage(t);
    // Skips the starting level, tiers without a cover and tiers still locked; their timers stay at
    // 0.
    if (t < 1 || !c || !grey || grey->fillAmount() != 0) continue;
    const std::vector<std::string>& rewards = c->levelRewardGlyphSet();
    if (int(rewards.size()) < t) continue;
    const std::string& id = rewards[size_t(t - 1)];
    if (c->GetProgression(id) != 0) {
      // A tiny positive time rather than 0, so the blink pass, when blinking is enabled, handles
      // the tier once more, clamps the time to 0 and leaves the cover open.
      value = kRevealedBefore;
      continue;
    }
    value = avatarFlashTime;
    // Revealed once: from now on the reward's progression says it was shown.
    c->SetProgression(id, 1);
    due = true;
  }
  SoundPlayer* sound = c ? c->soundPlayer() : nullptr;
  // One sound, however many tiers are revealed at this showing.
  if (due && avatarFlashSound && sound) sound->PlaySound(avatarFlashSound, false, true);
}

// ---- Per frame ----

void GlyphsetScreen::Update() {
  BlinkReveals();
  TimeHint();
  GlyphsetBaseScreen::Update();
}

void GlyphsetScreen::BlinkReveals() {
  if (avatarFlashBlinks <= 0) return;
  // Each blink is one covered and one open phase. With 3 seconds and 3 blinks a phase lasts 0.5:
  // at 2.9 seconds left the quotient is 5, odd and covered; at 2.4 it is 4, even and open. The
  // clamped 0 at the end is even, so the cover finishes open.
  const float period = avatarFlashTime / float(2 * avatarFlashBlinks);
  for (int t = 0; t < kTiers; ++t) {
    float& value = m_avatarFlashTime[size_t(t)];
    if (value <= 0) continue;
    value = std::max(value - Time::deltaTime(), 0.0f);
    if (Image* grey = GreyImage(t)) SetCover(grey, period > 0 && IsOdd(value / period) ? 1 : 0);
  }
}

void GlyphsetScreen::TimeHint() {
  if (levelFulfillTime <= 0 || helperForLevel < 0) return;
  const float before = levelFulfillTime;
  levelFulfillTime -= Time::deltaTime();
  if (levelFulfillTime <= 0) {
    StopShowingLevelFulfill();
    return;
  }
  // Without blinks the hint stays on steadily until its time is up.
  if (helperShowBlinks <= 0) return;
  // The extra phase makes the hint both begin and end visible. With 1 second and 2 blinks a phase
  // lasts 0.2, and the phases count down 4, 3, 2, 1, 0: even ones show the hint, odd ones restore
  // the normal look.
  const float period = helperShowTime / float(2 * helperShowBlinks + 1);
  const float now = std::trunc(levelFulfillTime / period);
  // Acts only on a frame that crosses into another phase, so materials and colours are not set
  // again on every frame.
  if (now == std::trunc(before / period)) return;
  if (IsOdd(now))
    RestoreLevelFulfill(false);
  else
    ShowLevelFulfill(helperForLevel, false);
}

// ---- Hints ----

void GlyphsetScreen::StartShowingLevelFulfill(int level) {
  // Uncovers the reward for the length of the hint. The fill then no longer says that the tier is
  // locked, which is why On_reward_Selected also compares helperForLevel.
  SetCover(GreyImage(level), 0);
  ShowLevelFulfill(level, true);
  helperForLevel = level;
  levelFulfillTime = helperShowTime;
}

void GlyphsetScreen::StopShowingLevelFulfill() {
  // Recomputes the covers, closing the one the hint had opened.
  UpdateGlyphsetProgress();
  RestoreLevelFulfill(true);
  helperForLevel = -1;
  levelFulfillTime = 0;
}

void GlyphsetScreen::SetHighlight(bool flipped) {
  // Works from the state read at activation, so a highlight that is normally on blinks off, and
  // the reverse.
  if (Node* highlight = m_progressionHighlight.get())
    highlight->SetActive(flipped ? !m_highlightObjectActive : m_highlightObjectActive);
}

void GlyphsetScreen::ShowLevelFulfill(int level, bool firstTime) {
  const SceneController* c = sceneController();
  if (!c) return;
  if (c->m_rewardsUnlockType == RewardUnlockType::LevelCompleteUnlock) {
    if (level < 0 || level >= int(c->letterProgressionLevels.size())) return;
    const auto& look = c->letterProgressionLevels[size_t(level)].m_SmallGlyphMaterial;
    // Only glyphs short of the level change: for level 2, those at levels 0 and 1 take its look
    // and the rest keep theirs.
    for (const Ref<Letter>& r : letters())
      if (Letter* g = r.get(); g && c->GetLetterProgressionLevel(g->m_id) < level)
        g->SetAnimationMaterial(LayerInfo::DrawType::Static, look);
  } else if (c->m_rewardsUnlockType == RewardUnlockType::PointsUnlock) {
    const int type = int(c->exerciseType);
    // The number is written once per hint, since later blinks change only colour and highlight.
    // With 50 points needed and 35 earned, the counter gets 15 and a plus sign.
    if (firstTime)
      SetProgressionCounter(c->GetRewardUnlockPoints(level, type) - c->GetGlyphsetPointsCount(type),
                            "+");
    if (m_progressionFlashTextColor != Rgba::clear())
      TextHelper::SetTextColor(m_progressionCounter.get(), m_progressionFlashTextColor);
    SetHighlight(true);
  }
}

void GlyphsetScreen::RestoreLevelFulfill(bool final) {
  const SceneController* c = sceneController();
  if (!c) return;
  if (c->m_rewardsUnlockType == RewardUnlockType::LevelCompleteUnlock) {
    // Gives every glyph the look of its own level again, whether or not the hint had changed it.
    for (const Ref<Letter>& r : letters()) {
      Letter* g = r.get();
      const int level = g ? c->GetLetterProgressionLevel(g->m_id) : -1;
      if (level >= 0)
        g->SetAnimationMaterial(LayerInfo::DrawType::Static,
                                c->letterProgressionLevels[size_t(level)].m_SmallGlyphMaterial);
    }
  } else if (c->m_rewardsUnlockType == RewardUnlockType::PointsUnlock) {
    // Between blinks the missing points stay on the counter; the real total returns only when the
    // hint ends.
    if (final) UpdateProgressionCounter();
    if (m_scoreTextColor != Rgba::clear())
      TextHelper::SetTextColor(m_progressionCounter.get(), m_scoreTextColor);
    SetHighlight(false);
  }
}

// ---- Avatars and glyphs ----

void GlyphsetScreen::On_reward_Selected(int level) {
  SceneController* c = sceneController();
  if (!interactable || !c || level < 1 || level >= int(m_levelAvatars.size())) return;
  const Image* grey = GreyImage(level);
  const bool locked = grey && grey->fillAmount() != 0;
  // A reward still blinking is available although its cover may be closed at this moment, so a
  // touch then opens it instead of showing a hint.
  const bool revealing = level < kTiers && m_avatarFlashTime[size_t(level)] > 0;
  if ((locked || helperForLevel == level) && !revealing) {
    // Ends the running hint first, whether for this tier or another, so its cover and looks are
    // restored before the new one starts.
    if (helperForLevel >= 0) StopShowingLevelFulfill();
    StartShowingLevelFulfill(level);
    SendRewardClicked(false);
    return;
  }
  const std::vector<std::string>& rewards = c->levelRewardGlyphSet();
  if (int(rewards.size()) < level) return;
  const std::string& id = rewards[size_t(level - 1)];
  // The reward glyph starts from the middle of its avatar, converted from screen to world
  // coordinates when there is a camera.
  Vec2 at;
  if (grey)
    if (const RectTransform* rect = grey->node()->GetBehaviour<RectTransform>()) {
      const Vec2 centre = rect->screenRect().center();
      const Camera* view = Camera::main();
      at = view ? view->ScreenToWorldPoint({centre.x, centre.y, 0}).xy() : centre;
    }
  // Without a glyph object there is nothing to fly, so the exercise opens directly by id.
  if (Letter* g = CreateGlyph(id, at, true))
    GoToNextScreen(g, 0);
  else
    GoToNextScreen(id, nullptr);
  // Blocks further touches while the chosen reward is on its way.
  interactable = false;
  SendRewardClicked(true);
}

void GlyphsetScreen::GoToNextScreen(const std::string& letterId, Letter* templateGlyph) {
  // Ends the hint before leaving, so the board's glyphs and counter do not keep its temporary
  // look.
  if (helperShowTime > 0 && helperForLevel >= 0) StopShowingLevelFulfill();
  GlyphsetBaseScreen::GoToNextScreen(letterId, templateGlyph);
}

void GlyphsetScreen::OnGlyphClick(Letter* glyph) {
  const SceneController* c = sceneController();
  // With this setting on, a touch steps the glyph through the levels and no exercise opens.
  if (c && c->m_CycleGlyphsLevelsInP2) {
    CycleLevel(glyph);
    return;
  }
  GlyphsetBaseScreen::OnGlyphClick(glyph);
}

void GlyphsetScreen::CycleLevel(Letter* glyph) {
  SceneController* c = sceneController();
  if (!c || !glyph || c->letterProgressionLevels.empty()) return;
  const int levels = int(c->letterProgressionLevels.size());
  // Wraps after the last level: with 5 levels, 4 is followed by 0. A start score of 10 for the new
  // level is stored as 11.
  const int next = (c->GetLetterProgressionLevel(glyph->m_id) + 1) % levels;
  c->SetProgression(glyph->m_id, c->letterProgressionLevels[size_t(next)].m_startScore + 1);
  const auto& all = letters();
  // Builds a new object for the glyph so that it appears with its new level. The replacement takes
  // the same index, so the loop's bounds hold.
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == glyph) ReplaceGlyph(i);
}

}  // namespace tl
