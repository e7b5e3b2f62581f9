/*
 * Turns anchors and scaled offsets into a world rectangle and stretches the node's sprite over it.
 */
#include "minigames/field_piece.h"

#include "platform/node.h"
#include "platform/sprite_renderer.h"
#include "platform/texture.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(FieldPiece);

RectF FieldPiece::PieceRect(const RectF& field, float scale) const {
  // For a field from x -4 with width 8, an anchor of 1 and an offset of -0.5 at scale 1.5 give 4 -
  // 0.75 = 3.25.
  const float x0 = field.x + field.width * m_anchorMin.x + m_offsetMin.x * scale;
  const float y0 = field.y + field.height * m_anchorMin.y + m_offsetMin.y * scale;
  const float x1 = field.x + field.width * m_anchorMax.x + m_offsetMax.x * scale;
  const float y1 = field.y + field.height * m_anchorMax.y + m_offsetMax.y * scale;
  return {x0, y0, x1 - x0, y1 - y0};
}

void FieldPiece::Fit(const RectF& field, float scale) {
  const auto* sprite = node()->GetBehaviour<SpriteRenderer>();
  if (!sprite || !sprite->m_sprite) return;
  const Vec2 size = sprite->m_sprite->worldSize();
  // The size divides the rectangle below, so an empty picture is left as it is.
  if (size.x <= 0 || size.y <= 0) return;
  const RectF r = PieceRect(field, scale);
  const Vec2 c = r.center();
  node()->setLocalPosition({c.x, c.y, node()->localPosition().z});
  node()->setLocalScale({r.width / size.x, r.height / size.y, 1});
}

}  // namespace tl
