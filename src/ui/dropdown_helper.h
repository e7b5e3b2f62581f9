#pragma once

namespace tl {

class Dropdown;
class Node;

// Reads and sets the chosen option of a node's drop-down list. The toolkit has one kind of
// list (its options carry a text and an optional picture), so these look for that one.
// Setting a value this way shows it without it being taken as the user's choice: the handlers
// the scene bound to the list do not run, while listeners added by code still hear of it.
class DropdownHelper {
 public:
  static Dropdown* GetDropdown(const Node* node);
  // 0 when the node is none or has no list.
  static int GetValue(const Node* node);
  static void SetValue(Node* node, int index);
  static void SetValue(Dropdown* list, int index);
};

}  // namespace tl
