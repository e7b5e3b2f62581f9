#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "screens/glyphset_base_screen.h"

namespace tl {

class Image;
class Node;

// The board of a built-in set with the set's reward tiers beside it: one avatar per progression
// level shows that tier's reward glyph under a grey cover whose fill is the part still locked.
// A reward that became available is revealed once, with a blinking cover and a sound. A locked
// avatar shows what is missing (the glyphs below its level blink in its look, or the counter
// blinks the points still needed); an available one opens the exercise on its reward glyph.
class GlyphsetScreen : public GlyphsetBaseScreen {
  TL_BEHAVIOUR(GlyphsetScreen)

 public:
  struct Avatar {
    std::string m_id;
    // Shows the reward glyph.
    Ref<Image> m_image;
    // Covers it; its fill is the locked part.
    Ref<Image> m_greyImage;
    Avatar() = default;
    explicit Avatar(std::string id) : m_id(std::move(id)) {}
    template <class V>
    void VisitFields(V& v) {
      v.config("m_id", m_id);
      v.config("m_image", m_image);
      v.config("m_greyImage", m_greyImage);
    }
  };
  static constexpr int kTiers = 5;

  // Entry t is the avatar of progression level t; entry 0, the starting level, has no reward.
  std::vector<Avatar> m_levelAvatars{Avatar("DEFAULT"), Avatar("SILVER"), Avatar("GOLD"),
                                     Avatar("DIAMOND"), Avatar("LASER")};
  Ref<Node> m_progressionHighlight;
  Rgba m_progressionFlashTextColor{1, 0.9215686f, 0.0156863f, 1};
  float helperShowTime = 1;
  int helperShowBlinks = 0;
  AudioClipPtr avatarFlashSound;
  float avatarFlashTime = 3;
  int avatarFlashBlinks = 0;

  template <class V>
  void VisitFields(V& v) {
    GlyphsetBaseScreen::VisitFields(v);
    v.config("m_levelAvatars", m_levelAvatars);
    v.config("m_progressionHighlight", m_progressionHighlight);
    v.config("m_progressionFlashTextColor", m_progressionFlashTextColor);
    v.config("helperShowTime", helperShowTime);
    v.config("helperShowBlinks", helperShowBlinks);
    v.config("avatarFlashSound", avatarFlashSound);
    v.config("avatarFlashTime", avatarFlashTime);
    v.config("avatarFlashBlinks", avatarFlashBlinks);
    v.state("helperForLevel", helperForLevel);
    v.state("levelFulfillTime", levelFulfillTime);
    v.state("m_avatarFlashTime", m_avatarFlashTime);
  }

  template <class V>
  void VisitHandlers(V& v) {
    GlyphsetBaseScreen::VisitHandlers(v);
    v.handler("On_reward_Selected", &GlyphsetScreen::On_reward_Selected);
  }

  void SetActive(bool value) override;
  void Update() override;
  void GoToNextScreen(const std::string& letterId, Letter* templateGlyph) override;
  using GlyphsetBaseScreen::GoToNextScreen;
  void OnGlyphClick(Letter* glyph) override;

  void UpdateGlyphsetProgress();
  void StartShowingLevelFulfill(int level);
  void StopShowingLevelFulfill();
  void ShowLevelFulfill(int level, bool firstTime);
  void RestoreLevelFulfill(bool final);
  // Bound to avatar t with level = t.
  void On_reward_Selected(int level);

  int helperLevel() const { return helperForLevel; }
  float revealTime(int tier) const { return m_avatarFlashTime[size_t(tier)]; }

 private:
  void RevealNewRewards();
  void BlinkReveals();
  void TimeHint();
  // The glyph takes the next level's start score plus one, wrapping to the first level.
  void CycleLevel(Letter* glyph);
  Image* GreyImage(int tier) const;
  static void SetCover(Image* grey, float fill);
  void SetHighlight(bool flipped);

  // Tier whose hint is showing; -1 none.
  int helperForLevel = -1;
  // Seconds the hint still shows; 0 while none shows.
  float levelFulfillTime = 0;
  // Per tier, seconds of reveal blinking left; kRevealedBefore marks a reward shown earlier.
  std::array<float, kTiers> m_avatarFlashTime{};
  // The counter's own colour, read at activation; clear without a counter.
  Rgba m_scoreTextColor = Rgba::clear();
  bool m_highlightObjectActive = false;
  static constexpr float kRevealedBefore = 0.00001f;
};

}  // namespace tl
