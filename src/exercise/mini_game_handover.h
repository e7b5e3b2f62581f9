#pragma once

#include <string>

#include "app/mini_game.h"
#include "app/scene_screen.h"
#include "platform/fields.h"
#include "render/letter.h"

namespace tl {

// The screen that plays a mini-game between two exercises, as the exercise sees it: what the
// exercise hands over before going there. The screen itself stands above the exercise.
class MiniGameHandover : public SceneScreen {
 public:
  // Where to go after the game: the exercise that handed it over.
  Ref<SceneScreen> m_nextScreen;
  // The game to play; the scene's is the one a debug run plays.
  Ref<MiniGame> m_miniGame;
  std::string m_glyphId;
  // Owned by this screen from the hand-over until it gives it back to its pool.
  Ref<Letter> m_templateLetter;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_nextScreen", m_nextScreen);
    v.config("m_miniGame", m_miniGame);
    v.config("m_glyphId", m_glyphId);
    v.state("m_templateLetter", m_templateLetter);
  }

  // Fills the screen in, in the exercise's order; the caller then goes to this screen and drops
  // its own reference to the glyph object.
  void HandOver(SceneScreen* exercise, std::string glyphId, Letter* glyph, MiniGame* game) {
    m_nextScreen = exercise;
    m_prevScreen = exercise ? exercise->m_prevScreen : Ref<SceneScreen>();
    m_glyphId = std::move(glyphId);
    m_templateLetter = glyph;
    m_miniGame = game;
  }
};

}  // namespace tl
