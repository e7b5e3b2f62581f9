/*
 * Builds the glyph object for an exercise and collects the clips that speak its name.
 * CreateExerciseGlyph takes an instance from the pool, writes the controller's settings into it,
 * passes it through the Config functions and loads it last. The difficulty level is copied setting
 * by setting, while the looks of the animated layers are drawn at random from the progression
 * level. Missing levels or empty lists are not errors: the matching settings are simply not
 * touched. GetGlyphVoices is separate and only reads the controller.
 */
#include "exercise/exercise_glyph_setup.h"

#include <string>

#include "app/scene_controller.h"
#include "platform/node.h"
#include "platform/random.h"
#include "render/letter.h"
#include "util/instance_pool.h"

namespace tl {

namespace {
using DrawType = LayerInfo::DrawType;
using DrawKind = DifficultyLevel::RecordAnimDrawType;

// Returns a pointer into the list itself, valid only while the list is unchanged, or null for an
// empty list. The index relies on the integer Range leaving out its upper bound: for 3 entries it
// gives 0, 1 or 2.
template <class List>
const typename List::value_type* Pick(const List& list, Random& random) {
  if (list.empty()) return nullptr;
  return &list[size_t(random.Range(0, int(list.size())))];
}

// The last argument of the colour call tells the two kinds of look apart: true for meshes here,
// false for sprites below.
void ApplyMeshRecordLook(Letter& glyph, const LetterProgressionLevel::MeshRecordAnimParams& p) {
  glyph.SetAnimationMaterial(DrawType::DrawingRecordAnimation, p.m_material);
  glyph.SetAnimationMapType(DrawType::DrawingRecordAnimation, p.m_mapType);
  glyph.SetAnimationHeadsMapType(DrawType::DrawingRecordAnimation, p.m_headsMapType);
  glyph.SetDrawingRecordAnimColors(p.m_goodColor, p.m_failColor, true);
}

void ApplySpriteRecordLook(Letter& glyph, const LetterProgressionLevel::SpriteRecordAnimParams& p) {
  glyph.SetAnimationMaterial(DrawType::DrawingRecordAnimation, p.m_material);
  glyph.SetAnimationWeightMultiplier(DrawType::DrawingRecordAnimation, p.m_weightMultiplier);
  glyph.SetDrawingRecordSkipPoints(p.m_skipPoints);
  glyph.SetDrawingRecordFixedSpriteDir(p.m_fixedSpriteDir);
  glyph.SetDrawingRecordAnimColors(p.m_goodColor, p.m_failColor, false);
}
}  // namespace

// Every setter is called whatever the level holds, so a glyph reused from the pool keeps none of
// these settings from its last exercise. A new setting should likewise be written unconditionally.
void ConfigDifficulty(Letter& glyph, const DifficultyLevel& d, bool easyPreset) {
  glyph.SetEndStrokeType(easyPreset ? LayerInfo::EndStrokeType::EasyNoFault : d.m_strokeEndType);
  glyph.SetMaxTouchDistance(d.m_detectionWidth);
  glyph.SetAssistFactor(d.m_assistFactor);
  glyph.SetDrawingStaticAnimation(d.m_staticLayer, d.m_staticAnimFadeOut);
  glyph.SetDrawingAutoAnimation(d.m_autoAnimation, d.m_autoAnimFadeOut);
  glyph.SetAutoAnimationSpeed(d.m_autoAnimSpeed);
  // The preset forces only the mode; the fade-out still comes from the level.
  glyph.SetDrawingTracingAnimation(easyPreset ? DrawingTracingAnimation::On : d.m_tracingAnimation,
                                   d.m_tracingAnimFadeOut);
  glyph.SetBackwardSpeed(d.m_tracingWithdrawalSpeed);
  glyph.SetDrawingGuideAnimation(d.m_guideAnimation, d.m_guideAnimFadeOut, d.m_guideAnimFadeIn,
                                 d.m_guideAfterIdleTime);
  glyph.IdealStartCheckpoint(easyPreset ? true : d.m_idealStartCheckpoint);
  glyph.ShowStartCheckpoint(d.m_showStartCheckpoint);
  glyph.ShowEndCheckpoint(d.m_showEndCheckpoint);
  glyph.SetStrokeEndSound(d.m_strokeEndSound);
  glyph.SetDrawingRecordAnimType(easyPreset ? DrawingRecordAnimation::None : d.m_recordAnimation);
}

// Material and map types come from the same entry, so they always match. Each list that is not
// empty takes a draw from random, so changing the order of the Config calls changes the looks a
// given seed produces.
void ConfigAutoAnimation(Letter& glyph, const LetterProgressionLevel& level, Random& random) {
  if (const auto* p = Pick(level.m_autoAnimations, random)) {
    glyph.SetAnimationMaterial(DrawType::AutoAnimated, p->m_material);
    glyph.SetAnimationMapType(DrawType::AutoAnimated, p->m_mapType);
    glyph.SetAnimationHeadsMapType(DrawType::AutoAnimated, p->m_headsMapType);
  }
}

void ConfigTraceAnimation(Letter& glyph, const LetterProgressionLevel& level, Random& random) {
  if (const auto* p = Pick(level.m_traceAnimations, random)) {
    glyph.SetAnimationMaterial(DrawType::InputAnimated, p->m_material);
    glyph.SetAnimationMapType(DrawType::InputAnimated, p->m_mapType);
    glyph.SetAnimationHeadsMapType(DrawType::InputAnimated, p->m_headsMapType);
  }
}

void ConfigRecordAnimation(Letter& glyph, const LetterProgressionLevel& level, DrawKind drawType,
                           Random& random) {
  const auto& meshes = level.m_meshRecordAnimations;
  const auto& sprites = level.m_spriteRecordAnimations;
  // A level that asks for one kind gets no substitute from the other: Mesh with an empty mesh list
  // changes nothing, even if sprites exist. Any other draw type than Mesh or Sprite uses whichever
  // lists have entries.
  const bool useMeshes = drawType != DrawKind::Sprite && !meshes.empty();
  const bool useSprites = drawType != DrawKind::Mesh && !sprites.empty();
  if (useMeshes && useSprites) {
    // One draw over both lists, so that every look of either is equally likely.
    const size_t i = size_t(random.Range(0, int(meshes.size() + sprites.size())));
    // With 2 meshes and 3 sprites, 0 and 1 pick a mesh directly. 2 to 4 only choose the sprite
    // list, and the second draw gives each sprite 3/5 times 1/3, the same 1/5 as each mesh.
    if (i < meshes.size())
      ApplyMeshRecordLook(glyph, meshes[i]);
    else
      ApplySpriteRecordLook(glyph, *Pick(sprites, random));
  } else if (useMeshes) {
    ApplyMeshRecordLook(glyph, *Pick(meshes, random));
  } else if (useSprites) {
    ApplySpriteRecordLook(glyph, *Pick(sprites, random));
  }
}

Letter* CreateExerciseGlyph(SceneController& c, std::string_view glyphId, const Letter* model,
                            SoundPlayer* soundPlayer, int repeatCount, Random& random) {
  std::shared_ptr<SVG> font = c.isARewardGlyph(glyphId) ? c.levelRewardFont : c.selectedFontSVG;
  // Checked before the pool is asked, so a failed request takes no instance out of it.
  if (!model || !font) return nullptr;
  Letter* g = InstancePool<Letter>::Get(model);
  if (!g) return nullptr;
  g->m_template = const_cast<Letter*>(model);
  g->m_id = std::string(glyphId);
  g->m_fontSVG = std::move(font);
  g->m_zOffset = c.GetGlyphZOffset(glyphId);
  g->m_letterFormation = c.GetSelectedLetterFormationName();
  // Only a positive hand value means left-handed; zero and negative values do not.
  g->m_leftHanded = c.selectedHand() > 0;
  g->m_soundPlayer = soundPlayer;
  g->m_lineGuides = c.GetGuideLayerName(glyphId);
  g->m_repeatCount = repeatCount;

  if (const DifficultyLevel* d = c.GetDifficultyLevel(glyphId))
    ConfigDifficulty(*g, *d, c.DifficultyPresetActive(SceneController::DifficultyPreset::Easy));
  const int levelIndex = c.GetLetterProgressionLevel(glyphId);
  // An index that is negative or past the list skips the looks, but the glyph is still loaded and
  // returned.
  if (levelIndex >= 0 && size_t(levelIndex) < c.letterProgressionLevels.size()) {
    const LetterProgressionLevel& level = c.letterProgressionLevels[size_t(levelIndex)];
    ConfigAutoAnimation(*g, level, random);
    ConfigTraceAnimation(*g, level, random);
    const DifficultyLevel* d = c.GetDifficultyLevel(glyphId);
    // Without a difficulty level the replay look is drawn from the meshes only.
    ConfigRecordAnimation(*g, level, d ? d->m_recordDrawType : DrawKind::Mesh, random);
  }
  // Loading follows all the assignments above, so that it works from the finished settings;
  // anything new belongs before it.
  g->Load();
  return g;
}

// Works in two passes, the second only as a fallback. If track 0 is active but has no clip, and
// tracks 1 and 2 are inactive and have one, the result is track 1's clip alone.
void GetGlyphVoices(const SceneController& c, std::string_view glyphId,
                    std::vector<AudioClipPtr>& voices) {
  voices.clear();
  const int type = int(c.GetGlyphset(glyphId));
  const int tracks = c.GetGlyphsAudioTracksCount();
  bool anyActive = false;
  for (int t = 0; t < tracks; ++t) {
    if (!c.IsGlyphsAudioTrackActive(t, type)) continue;
    anyActive = true;
    if (AudioClipPtr clip = c.GetGlyphAudioTrack(glyphId, t)) voices.push_back(std::move(clip));
  }
  // With every track switched off the list stays empty and the glyph is silent; the fallback is
  // only for active tracks that lack a clip.
  if (!anyActive || !voices.empty()) return;
  for (int t = 0; t < tracks; ++t) {
    if (c.IsGlyphsAudioTrackActive(t, type)) continue;
    if (AudioClipPtr clip = c.GetGlyphAudioTrack(glyphId, t)) {
      voices.push_back(std::move(clip));
      return;
    }
  }
}

}  // namespace tl
