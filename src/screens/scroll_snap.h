#pragma once

namespace tl {

class Node;

// Scrolls the first scroll view under a screen so that a target inside its content comes to
// the view's top, as far as the content's extent allows. Shared by the choice screens.
class ScrollSnap {
 public:
  // Nothing without a scroll view, its content or the target's rectangle.
  static void SnapTo(Node* screen, const Node* target);
};

}  // namespace tl
