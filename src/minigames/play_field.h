#pragma once

#include <vector>

#include "app/mini_game.h"
#include "minigames/field_piece.h"
#include "minigames/mini_game_screen.h"
#include "platform/behaviour.h"
#include "platform/fields.h"

namespace tl {

// The drawn field of one game (the squash court): its FieldPiece children are shown while that
// game is the one the screen plays, laid out every frame over the play area below the head-up
// line, so its walls stand where the objects bounce whatever the screen's shape.
class PlayField : public Behaviour {
  TL_BEHAVIOUR(PlayField)

 public:
  Ref<MiniGameScreen> m_screen;
  Ref<MiniGame> m_miniGame;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_screen", m_screen);
    v.config("m_miniGame", m_miniGame);
  }

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

  // The game's play area from its bottom edge up to the head-up line.
  static RectF FieldRect(const MiniGame& game);
  bool shown() const { return m_shown; }

 private:
  void Refresh();
  void ShowPieces(bool show);

  // Whether the pieces are switched on; they start off until the field's game is played.
  bool m_shown = true;
  // The FieldPiece behaviours under this node, gathered again each refresh into kept storage.
  std::vector<FieldPiece*> m_pieces;
};

}  // namespace tl
