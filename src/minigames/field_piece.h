#pragma once

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace tl {

// One picture of a game's field (a wall, the floor, a line), stretched over a rectangle set
// like a UI element's: corners as fractions of the field plus world offsets. The offsets grow
// with the play area's scale, as the objects do, so a wall keeps its place against a ball's
// edge in portrait and landscape. The picture is the node's SpriteRenderer, pivot at its
// centre; the node's parent must neither move nor scale it (it is placed in world units).
class FieldPiece : public Behaviour {
  TL_BEHAVIOUR(FieldPiece)

 public:
  // From the field's lower-left corner (0, 0) to its upper-right corner (1, 1).
  Vec2 m_anchorMin{0, 0};
  Vec2 m_anchorMax{1, 1};
  // World units at scale 1, added to the anchored corners.
  Vec2 m_offsetMin;
  Vec2 m_offsetMax;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_anchorMin", m_anchorMin);
    v.config("m_anchorMax", m_anchorMax);
    v.config("m_offsetMin", m_offsetMin);
    v.config("m_offsetMax", m_offsetMax);
  }

  // The piece's world rectangle over that field.
  RectF PieceRect(const RectF& field, float scale) const;
  // Moves and stretches the picture over PieceRect; nothing without a picture.
  void Fit(const RectF& field, float scale);
};

}  // namespace tl
