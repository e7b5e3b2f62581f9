#pragma once

#include <memory>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/object.h"
#include "platform/texture.h"

namespace tl {

class Image;

// One place of the exercise's star bar: its picture, the sound its star makes when it flies,
// and the voice that congratulates a trace that earned exactly this many stars.
struct RewardedStars {
  Ref<Image> star;
  AudioClipPtr starSound;
  // Loaded when the exercise opens, in the child's language; none when there is no clip.
  AudioClipPtr congratSound;

  template <class V>
  void VisitFields(V& v) {
    v.config("star", star);
    v.config("starSound", starSound);
    v.state("congratSound", congratSound);
  }
};

// The pictures flying stars may wear for one number of stars earned.
struct RewardedSprites {
  std::vector<std::shared_ptr<Picture>> m_Sprites;
  // Pick by the glyph's difficulty level instead of at random.
  bool m_chooseByLevel = false;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_Sprites", m_Sprites);
    v.config("m_chooseByLevel", m_chooseByLevel);
  }
};

}  // namespace tl
