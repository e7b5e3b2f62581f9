/*
 * Shows the field's pieces while the screen plays this field's game and fits them to the play
 * area, redoing both on each Refresh.
 */
#include "minigames/play_field.h"

#include "minigames/glyph_object_animation.h"
#include "platform/node.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(PlayField);

RectF PlayField::FieldRect(const MiniGame& game) {
  const RectF& r = game.m_camRect;
  // With the bottom at -5 and m_hudY at 3 the height is 8.
  return {r.x, r.y, r.width, game.m_hudY - r.y};
}

void PlayField::Refresh() {
  m_pieces.clear();
  node()->GetBehavioursInChildren(m_pieces, true);
  MiniGame* game = m_miniGame.get();
  const MiniGameScreen* screen = m_screen.get();
  const bool show = game && screen && screen->m_miniGame.get() == game;
  ShowPieces(show);
  if (!show) return;
  // Recomputed here too, so the first frame of the screen already has the field in place.
  game->UpdateCameraRect();
  const float scale = GlyphObjectAnimation::PlayAreaScale(game->m_camRect);
  const RectF field = FieldRect(*game);
  for (FieldPiece* piece : m_pieces) piece->Fit(field, scale);
}

void PlayField::ShowPieces(bool show) {
  // m_shown starts true, so a first refresh without the game does switch the pieces off.
  if (show == m_shown) return;
  m_shown = show;
  for (FieldPiece* piece : m_pieces) piece->node()->SetActive(show);
}

}  // namespace tl
