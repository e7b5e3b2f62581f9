/*
 * Looks up an avatar's picture by index, giving null for an index below zero or past the list.
 */
#include "screens/choose_avatar_screen.h"

#include "platform/texture.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ChooseAvatarScreen);

std::shared_ptr<Picture> ChooseAvatarScreen::GetAvatarSprite(int index) const {
  if (index < 0 || size_t(index) >= m_avatarSprites.size()) return nullptr;
  return m_avatarSprites[size_t(index)];
}

}  // namespace tl
