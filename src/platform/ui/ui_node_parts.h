#pragma once

#include <vector>

namespace tl {

class Behaviour;
class BehaviourTypeInfo;
class Graphic;
class LayoutController;
class Node;
class RectMask;

// The behaviours of a UI node that the canvas works with every frame, found by type when the
// node's list of behaviours changes and kept while it stays the same, so that a steady frame
// casts nothing. The pointers stay valid until the node's behaviours next change: Refresh
// before each use.
class UiNodeParts {
 public:
  // A layout controller and the behaviour it is, whose switch it follows.
  struct Controller {
    LayoutController* controller;
    const Behaviour* behaviour;
  };

  // Finds the parts again when the node's behaviours changed since the last call.
  void Refresh(const Node& node);

  const std::vector<Controller>& layoutControllers() const { return m_layout; }
  const std::vector<Graphic*>& graphics() const { return m_graphics; }
  RectMask* mask() const { return m_mask; }

 private:
  // One behaviour as last seen: a new one at a freed one's address has its own type or
  // casts the same.
  struct Seen {
    const Behaviour* behaviour;
    const BehaviourTypeInfo* type;
    bool destroyed;
    bool operator==(const Seen&) const = default;
  };
  bool Unchanged(const Node& node) const;
  static Seen Look(const Behaviour* b);

  // The node's behaviours, in order, when the parts were last found.
  std::vector<Seen> m_seen;
  // Those not destroyed, in the node's order.
  std::vector<Controller> m_layout;
  std::vector<Graphic*> m_graphics;
  RectMask* m_mask = nullptr;
};

}  // namespace tl
