/*
 * Reads and sets the value of a node's dropdown, doing nothing on a set and giving 0 on a read
 * when there is none.
 */
#include "ui/dropdown_helper.h"

#include "platform/node.h"
#include "platform/ui/dropdown.h"
#include "ui/quiet_persistent_calls.h"

namespace tl {

Dropdown* DropdownHelper::GetDropdown(const Node* node) {
  return node ? node->GetBehaviour<Dropdown>() : nullptr;
}

int DropdownHelper::GetValue(const Node* node) {
  const Dropdown* d = GetDropdown(node);
  return d ? d->value() : 0;
}

void DropdownHelper::SetValue(Node* node, int index) {
  SetValue(GetDropdown(node), index);
}

void DropdownHelper::SetValue(Dropdown* list, int index) {
  if (!list) return;
  // Named so that it lives past setValue; an unnamed temporary would be gone before that call.
  QuietPersistentCalls quiet(list->onValueChanged());
  list->setValue(index);
}

}  // namespace tl
