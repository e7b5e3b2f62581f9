#pragma once

namespace tl {

class RectTransform;

// A behaviour that places things during the canvas's layout pass (layout groups). The pass
// calls PrepareLayout before the node's own rectangle is computed (to size the node to its
// content) and ArrangeChildren after it, before the children are laid out.
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void PrepareLayout(RectTransform& /*self*/) {}
  virtual void ArrangeChildren(RectTransform& self) = 0;
};

}  // namespace tl
