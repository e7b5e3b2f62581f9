#pragma once

#include <memory>
#include <vector>

#include "app/scene_screen.h"
#include "platform/fields.h"

namespace tl {

struct Picture;

// The avatar choice. For now it holds the avatar pictures that the main menu shows for the
// profile; the choice itself stands on this screen.
class ChooseAvatarScreen : public SceneScreen {
  TL_BEHAVIOUR(ChooseAvatarScreen)

 public:
  // One picture per avatar index of the profiles.
  std::vector<std::shared_ptr<Picture>> m_avatarSprites;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_avatarSprites", m_avatarSprites);
  }

  // The picture of the avatar, or none for an index without one.
  std::shared_ptr<Picture> GetAvatarSprite(int index) const;
};

}  // namespace tl
