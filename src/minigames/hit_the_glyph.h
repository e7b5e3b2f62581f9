#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/mini_game.h"
#include "app/scene_controller.h"
#include "minigames/glyph_object_animation.h"
#include "platform/texture.h"
#include "platform/ui/image.h"

namespace tl {

// Objects appear one after another, each showing a glyph; one in every few shows the target
// (the glyph just practised), the others other glyphs of its set. Touching the target lights a
// reward icon; touching another costs points. Won at m_winScore, over when the play time runs
// out. The variants supply the templates, where an object appears and how it starts moving.
class HitTheGlyph : public MiniGame {
 public:
  static constexpr int kMaxGlyphIds = 16;

  // Negative: the look of the target glyph's current progression level.
  int m_glyphLevel = -1;
  Ref<Image> m_unlitTemplate;
  Ref<Image> m_litTemplate;
  int m_winScore = 5;
  int m_mistakePenalty = 1;
  float m_maxPlayTime = 30;
  float m_minSpawnTime = 0, m_maxSpawnTime = 3;
  int m_oneGoodAfterMin = 0, m_oneGoodAfterMax = 4;
  // Lifetime of every spawned object; negative: none.
  float m_timeToUnspawn = -1;

  // Run-time state of one play. The objects and icons belong to their instance pools; the
  // game borrows them from Begin (or their spawn) to Stop. m_glyphSprites[i] shows
  // m_glyphIds[i]; m_glyphIds[0] is the target.
  std::vector<Ref<GlyphObjectAnimation>> m_spawnedGlyphs;
  std::vector<Ref<Image>> m_unlitRewards, m_litRewards;
  std::vector<std::string> m_glyphIds;
  std::vector<std::shared_ptr<Picture>> m_glyphSprites;
  float m_spawnTime = 0;
  int m_spawnGood = 0;
  // Never reset by Begin: the round robin goes on from one play to the next.
  int m_templateIndex = 0;
  int m_score = 0, m_mistakes = 0;
  float m_playTime = 0;
  float m_startDisplayScore = 0, m_deltaDisplayScore = 0;

  template <class V>
  void VisitFields(V& v) {
    MiniGame::VisitFields(v);
    v.config("m_glyphLevel", m_glyphLevel);
    v.config("m_unlitTemplate", m_unlitTemplate);
    v.config("m_litTemplate", m_litTemplate);
    v.config("m_winScore", m_winScore);
    v.config("m_mistakePenalty", m_mistakePenalty);
    v.config("m_maxPlayTime", m_maxPlayTime);
    v.config("m_minSpawnTime", m_minSpawnTime);
    v.config("m_maxSpawnTime", m_maxSpawnTime);
    v.config("m_oneGoodAfterMin", m_oneGoodAfterMin);
    v.config("m_oneGoodAfterMax", m_oneGoodAfterMax);
    v.config("m_timeToUnspawn", m_timeToUnspawn);
    v.state("m_spawnedGlyphs", m_spawnedGlyphs);
    v.state("m_unlitRewards", m_unlitRewards);
    v.state("m_litRewards", m_litRewards);
    v.state("m_glyphIds", m_glyphIds);
    v.state("m_glyphSprites", m_glyphSprites);
    v.state("m_spawnTime", m_spawnTime);
    v.state("m_spawnGood", m_spawnGood);
    v.state("m_templateIndex", m_templateIndex);
    v.state("m_score", m_score);
    v.state("m_mistakes", m_mistakes);
    v.state("m_playTime", m_playTime);
    v.state("m_startDisplayScore", m_startDisplayScore);
    v.state("m_deltaDisplayScore", m_deltaDisplayScore);
  }

  bool Finished() override { return m_playTime >= m_maxPlayTime || Won(); }
  bool Won() override { return m_score >= m_winScore; }
  int Mistakes() override { return m_mistakes; }
  void Begin() override;
  void Stop() override;
  void OnUpdate(float dt) override;
  void OnUpdateInput() override;
  void OnScreenResized() override;

  virtual std::span<const Ref<GlyphObjectAnimation>> GetObjectTemplates() { return {}; }
  virtual Vec3 ChooseSpawnPos(Vec3 /*objExtents*/) { return {}; }
  virtual void OnObjectSpawned(GlyphObjectAnimation* /*obj*/) {}

  void SpawnReward(const Image* iconTemplate, std::vector<Ref<Image>>& list);
  void UnspawnReward(const Image* iconTemplate, std::vector<Ref<Image>>& list);
  bool SpawnObject(std::span<const Ref<GlyphObjectAnimation>> templates);
  void UnspawnObject(int index);
  void OnObjectFinished(GlyphObjectAnimation* obj);
  bool AddGlyphSprite();

 private:
  void PlaceRewardRow();
  void CollectGlyphIds();
  int ChooseShownIndex();
  bool OverlapsObjectInPlay(const RectF& candidate) const;
  GlyphObjectAnimation* ObjectUnder(Vec2 point) const;
  static void SetGlyphPicture(GlyphObjectAnimation& obj, std::shared_ptr<Picture> picture);
};

}  // namespace tl
