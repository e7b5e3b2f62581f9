/*
 * Describes what one progression level looks like as plain data, with no behaviour beyond handing
 * its fields to a visitor. The level's VisitFields passes the four look lists whole, and each
 * entry type has a VisitFields of its own, so a visitor can go on into the entries.
 * SceneController keeps the levels in a vector, visits that vector as configuration, and turns a
 * glyph's progression value into a level number. Glyph templates and mini-games are named through
 * Ref, while pictures and materials are held by shared_ptr.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/mini_game.h"
#include "platform/fields.h"
#include "platform/material.h"
#include "platform/object.h"
#include "platform/texture.h"
#include "render/layer_info.h"

namespace tl {

// Ref needs only the name here, so this header does not pull in render/letter.h.
class Letter;

// One step of a glyph's own progression: the glyph templates and materials used at this
// level, and the looks the demonstration, tracing and replay layers are drawn with.
struct LetterProgressionLevel {
  struct AutoAnimParams {
    LayerInfo::MapType m_mapType = LayerInfo::MapType::LocalFixed;
    // Heads start as LocalFixed here but as RoundedHead in TraceAnimParams and
    // MeshRecordAnimParams, so entries left at their defaults differ between the lists.
    LayerInfo::MapType m_headsMapType = LayerInfo::MapType::LocalFixed;
    std::shared_ptr<Material> m_material;
    template <class V>
    void VisitFields(V& v) {
      v.config("m_mapType", m_mapType);
      v.config("m_headsMapType", m_headsMapType);
      v.config("m_material", m_material);
    }
  };
  struct TraceAnimParams {
    LayerInfo::MapType m_mapType = LayerInfo::MapType::LocalFixed;
    LayerInfo::MapType m_headsMapType = LayerInfo::MapType::RoundedHead;
    std::shared_ptr<Material> m_material;
    template <class V>
    void VisitFields(V& v) {
      v.config("m_mapType", m_mapType);
      v.config("m_headsMapType", m_headsMapType);
      v.config("m_material", m_material);
    }
  };
  struct MeshRecordAnimParams {
    LayerInfo::MapType m_mapType = LayerInfo::MapType::LocalFixed;
    LayerInfo::MapType m_headsMapType = LayerInfo::MapType::RoundedHead;
    std::shared_ptr<Material> m_material;
    // Opaque white, with opaque red below for failure. SpriteRecordAnimParams repeats both
    // defaults, so a change meant for both looks has to be made twice.
    Rgba m_goodColor = Rgba(1, 1, 1, 1);
    Rgba m_failColor = Rgba(1, 0, 0, 1);
    template <class V>
    void VisitFields(V& v) {
      v.config("m_mapType", m_mapType);
      v.config("m_headsMapType", m_headsMapType);
      v.config("m_material", m_material);
      v.config("m_goodColor", m_goodColor);
      v.config("m_failColor", m_failColor);
    }
  };
  struct SpriteRecordAnimParams {
    std::shared_ptr<Material> m_material;
    Rgba m_goodColor = Rgba(1, 1, 1, 1);
    Rgba m_failColor = Rgba(1, 0, 0, 1);
    int m_skipPoints = 0;
    float m_weightMultiplier = 1;
    bool m_fixedSpriteDir = false;
    template <class V>
    void VisitFields(V& v) {
      v.config("m_material", m_material);
      v.config("m_goodColor", m_goodColor);
      v.config("m_failColor", m_failColor);
      v.config("m_skipPoints", m_skipPoints);
      v.config("m_weightMultiplier", m_weightMultiplier);
      v.config("m_fixedSpriteDir", m_fixedSpriteDir);
    }
  };

  std::string m_id;
  int m_startScore = 0;
  std::shared_ptr<Picture> m_buttonProgressSprite;
  Ref<Letter> m_ExerciseGlyph;
  Ref<Letter> m_SmallGlyph;
  Ref<Letter> m_SmallRewardGlyph;
  std::shared_ptr<Material> m_SmallGlyphMaterial;
  // Each look list starts with one entry of defaults; one entry is chosen per exercise.
  std::vector<AutoAnimParams> m_autoAnimations{AutoAnimParams()};
  // The braces hold one default-built entry, so before any configuration is read the size is 1,
  // not 0, and index 0 exists.
  std::vector<TraceAnimParams> m_traceAnimations{TraceAnimParams()};
  std::vector<MeshRecordAnimParams> m_meshRecordAnimations{MeshRecordAnimParams()};
  std::vector<SpriteRecordAnimParams> m_spriteRecordAnimations{SpriteRecordAnimParams()};
  // The games that may follow an exercise at this level.
  std::vector<Ref<MiniGame>> m_miniGames;

  template <class V>
  void VisitFields(V& v) {
    // All fields of the level are visited as config, none as state. The string is the key,
    // independent of the member's name: a renamed member must keep its string, or existing
    // configuration no longer matches it.
    v.config("m_id", m_id);
    v.config("m_startScore", m_startScore);
    v.config("m_buttonProgressSprite", m_buttonProgressSprite);
    v.config("m_ExerciseGlyph", m_ExerciseGlyph);
    v.config("m_SmallGlyph", m_SmallGlyph);
    v.config("m_SmallRewardGlyph", m_SmallRewardGlyph);
    v.config("m_SmallGlyphMaterial", m_SmallGlyphMaterial);
    v.config("m_autoAnimations", m_autoAnimations);
    v.config("m_traceAnimations", m_traceAnimations);
    v.config("m_meshRecordAnimations", m_meshRecordAnimations);
    v.config("m_spriteRecordAnimations", m_spriteRecordAnimations);
    v.config("m_miniGames", m_miniGames);
  }
};

}  // namespace tl
