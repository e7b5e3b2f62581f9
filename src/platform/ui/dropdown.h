#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/texture.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace tl {

class Image;
class Label;
class Node;

struct DropdownOption {
  std::string m_text;
  std::shared_ptr<Picture> m_image;  // optional

  template <class V>
  void VisitFields(V& v) {
    v.config("m_text", m_text);
    v.config("m_image", m_image);
  }
};

// A choice among options: the caption shows the chosen one; a tap opens a list of every option
// over the screen (scrolling when it holds more than m_visibleItems), a tap on an option
// chooses it and closes the list, a tap beside the list closes it unchanged.
class Dropdown : public Selectable, public PointerClickHandler {
  TL_BEHAVIOUR(Dropdown)

 public:
  std::vector<DropdownOption> m_options;
  int m_value = 0;
  Ref<Label> m_captionText;
  Ref<Image> m_captionImage;
  // The list's look: its panel (sliced with m_listBorder on every side), rows and text.
  std::shared_ptr<Picture> m_listSprite;
  float m_listBorder = 0;
  Rgba m_listColor = Rgba::white();
  Rgba m_itemColor{1, 1, 1, 0};
  Rgba m_selectedItemColor{1, 0.85f, 0.4f, 1};
  Rgba m_itemTextColor{0.2f, 0.2f, 0.3f, 1};
  float m_itemHeight = 96;
  int m_itemFontSize = 40;
  int m_visibleItems = 4;
  UiEvent<int> m_onValueChanged;

  template <class V>
  void VisitFields(V& v) {
    Selectable::VisitFields(v);
    v.config("m_options", m_options);
    v.config("m_value", m_value);
    v.config("m_captionText", m_captionText);
    v.config("m_captionImage", m_captionImage);
    v.config("m_listSprite", m_listSprite);
    v.config("m_listBorder", m_listBorder);
    v.config("m_listColor", m_listColor);
    v.config("m_itemColor", m_itemColor);
    v.config("m_selectedItemColor", m_selectedItemColor);
    v.config("m_itemTextColor", m_itemTextColor);
    v.config("m_itemHeight", m_itemHeight);
    v.config("m_itemFontSize", m_itemFontSize);
    v.config("m_visibleItems", m_visibleItems);
    v.config("m_onValueChanged", m_onValueChanged);
  }

  int value() const { return m_value; }
  // Chooses the option (clamped to the options); listeners hear of a change.
  void setValue(int value, bool notify = true);
  UiEvent<int>& onValueChanged() { return m_onValueChanged; }
  void RefreshShownValue();

  bool isExpanded() const { return bool(m_list); }
  void Show();
  void Hide();
  // The open list's node ("Dropdown List" under the canvas), or none.
  Node* list() const { return m_list.get(); }

  void Awake() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& e) override;
  std::string stateText() const override;
  std::string displayText() const override;

 private:
  Node* BuildList(Node* canvasNode);
  Node* BuildItem(Node* content, int index);

  Ref<Node> m_list;  // created by Show, destroyed by Hide
};

}  // namespace tl
