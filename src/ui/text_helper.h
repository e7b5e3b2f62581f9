#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace tl {

class Label;
class Node;

// Reads and writes the text and colour of a node's label. The toolkit has one kind of label
// (with rich-text markup that can be switched off), so every function looks for that one; a
// node that is none or has no label reads as empty text and white, and writes go nowhere.
class TextHelper {
 public:
  static Label* GetLabel(const Node* node);
  static std::string GetTextValue(const Node* node);
  static void SetTextValue(Node* node, std::string_view text);
  static Rgba GetTextColor(const Node* node);
  static void SetTextColor(Node* node, Rgba color);
};

}  // namespace tl
