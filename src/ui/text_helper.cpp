/*
 * Each getter and setter finds the label anew through GetLabel, which alone checks for a null
 * node, so the others have only a missing label to handle and need no check of their own.
 */
#include "ui/text_helper.h"

#include "platform/node.h"
#include "platform/ui/label.h"

namespace tl {

Label* TextHelper::GetLabel(const Node* node) {
  return node ? node->GetBehaviour<Label>() : nullptr;
}

std::string TextHelper::GetTextValue(const Node* node) {
  const Label* l = GetLabel(node);
  return l ? l->text() : std::string();
}

void TextHelper::SetTextValue(Node* node, std::string_view text) {
  if (Label* l = GetLabel(node)) l->setText(text);
}

Rgba TextHelper::GetTextColor(const Node* node) {
  const Label* l = GetLabel(node);
  return l ? l->color() : Rgba::white();
}

void TextHelper::SetTextColor(Node* node, Rgba color) {
  if (Label* l = GetLabel(node)) l->setColor(color);
}

}  // namespace tl
