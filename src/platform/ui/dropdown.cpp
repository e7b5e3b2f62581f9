/*
 * Builds the open list as a temporary tree of nodes under the canvas and tears it down on closing.
 * Show finds the canvas and calls BuildList, which makes the catcher, the panel and the scrolling
 * column, then calls BuildItem for each option. m_list refers to the root of that tree and doubles
 * as the open flag, so Hide has one node to destroy. A tap on a row runs setValue, which updates
 * the caption and tells the listeners, and then Hide. Layout values are in canvas units, so screen
 * rectangles, which are in pixels, are divided by the canvas's pixel scale.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(Dropdown);

void Dropdown::Awake() {
  Selectable::Awake();
  RefreshShownValue();
}

// The list hangs under the canvas, not under this control, so it would stay on the screen if it
// were not closed here.
void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

void Dropdown::setValue(int value, bool notify) {
  // The inner max keeps the upper bound from going below zero when there are no options: the value
  // is then 0. With three options, 7 becomes 2.
  value = std::clamp(value, 0, std::max(0, int(m_options.size()) - 1));
  if (value == m_value) return;
  m_value = value;
  RefreshShownValue();
  if (notify) m_onValueChanged.Invoke(m_value);
}

void Dropdown::RefreshShownValue() {
  // m_value and m_options are public and can be set without setValue, so the index is checked
  // again; out of range clears the caption.
  const DropdownOption* o =
      m_value >= 0 && m_value < int(m_options.size()) ? &m_options[size_t(m_value)] : nullptr;
  if (Label* l = m_captionText.get()) l->setText(o ? o->m_text : std::string());
  if (Image* img = m_captionImage.get()) {
    img->setSprite(o ? o->m_image : nullptr);
    // An enabled image without a sprite would draw a plain coloured rectangle, so it is switched
    // off for options without a picture.
    img->setEnabled(o && o->m_image);
  }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
  if (!m_interactable) return;
  if (isExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  if (isExpanded() || m_options.empty()) return;
  // The list goes on the top canvas node, so it is drawn over (and takes touches before)
  // everything else on it.
  Node* canvasNode = node();
  while (canvasNode && !canvasNode->GetBehaviour<Canvas>()) canvasNode = canvasNode->parent();
  if (!canvasNode) return;
  m_list = BuildList(canvasNode);
}

void Dropdown::Hide() {
  if (Node* l = m_list.get()) Node::Destroy(l);
  m_list.reset();
}

// A full-screen catcher that closes the list, the panel below (or above) the control with a
// scroll view, and a row per option.
Node* Dropdown::BuildList(Node* canvasNode) {
  // The rectangles read below must be current, since the list is placed from them once, at
  // opening.
  Canvas::ForceUpdateCanvases();
  auto* canvasRect = canvasNode->GetBehaviour<RectTransform>();
  auto* own = node()->GetBehaviour<RectTransform>();
  const Vec2 unit = canvasRect->pixelScale();
  const RectF me = own->screenRect();

  Node* blocker = canvasNode->CreateChild("Dropdown List");
  blocker->AddBehaviour<RectTransform>()->Stretch();
  blocker->AddBehaviour<Image>()->m_color = Rgba(0, 0, 0, 0.001f);
  Ref<Dropdown> self(this);
  auto* close = blocker->AddBehaviour<Button>();
  close->m_pressScale = 1;
  close->onClick().AddListener([self] {
    if (Dropdown* d = self.get()) d->Hide();
  });

  // Show has ruled out an empty list, so this is at least 1 and at most the number of options.
  const int shown = std::min(int(m_options.size()), std::max(1, m_visibleItems));
  const float pad = m_listBorder > 0 ? m_listBorder * 0.5f : 8;
  // Four rows of 96 with the default padding of 8 give a height of 4 * 96 + 16 = 400.
  const Vec2 size(me.width / unit.x, float(shown) * m_itemHeight + 2 * pad);
  const float below = me.y / unit.y, above = (canvasRect->screenRect().yMax() - me.yMax()) / unit.y;
  // Downwards wins when the list fits there or when there is no more room above. A list 400 high
  // with 300 below and 500 above opens upwards; with 300 below and 200 above it still opens
  // downwards.
  const bool down = below >= size.y || below >= above;
  Node* panel = blocker->CreateChild("List");
  auto* pr = panel->AddBehaviour<RectTransform>();
  pr->SetAnchors({0, 0}, {0, 0});
  // The pivot is the panel's edge that touches the control: its top when opening down, its bottom
  // when opening up.
  pr->m_pivot = Vec2(0, down ? 1.0f : 0.0f);
  pr->m_sizeDelta = size;
  pr->m_anchoredPosition = Vec2(me.x / unit.x, (down ? me.y : me.yMax()) / unit.y);
  auto* bg = panel->AddBehaviour<Image>();
  bg->m_sprite = m_listSprite;
  bg->m_color = m_listColor;
  if (m_listSprite && m_listBorder > 0) {
    bg->m_type = ImageType::Sliced;
    bg->m_borderMin = bg->m_borderMax = Vec2(m_listBorder, m_listBorder);
  }

  Node* viewport = panel->CreateChild("Viewport");
  auto* vr = viewport->AddBehaviour<RectTransform>();
  vr->Stretch();
  // With stretched anchors a negative size delta shrinks the viewport, leaving pad free on each
  // side.
  vr->m_sizeDelta = Vec2(-2 * pad, -2 * pad);
  viewport->AddBehaviour<RectMask>();
  Node* content = viewport->CreateChild("Content");
  auto* cr = content->AddBehaviour<RectTransform>();
  // Anchored to the viewport's top edge, so a positive y moves the content up and brings later
  // rows into view.
  cr->SetAnchors({0, 1}, {1, 1});
  cr->m_pivot = {0.5f, 1};
  cr->m_sizeDelta = {0, float(m_options.size()) * m_itemHeight};
  auto* grid = content->AddBehaviour<GridLayoutGroup>();
  grid->m_constraint = GridConstraint::FixedColumnCount;
  grid->m_constraintCount = 1;
  grid->m_cellSize = Vec2(size.x - 2 * pad, m_itemHeight);
  grid->m_fitHeight = true;
  auto* scroll = panel->AddBehaviour<ScrollRect>();
  scroll->m_content = cr;
  scroll->m_viewport = vr;
  scroll->m_horizontal = false;
  scroll->m_vertical = true;
  for (int i = 0; i < int(m_options.size()); ++i) BuildItem(content, i);
  // The chosen option in view.
  const float chosenTop = float(m_value) * m_itemHeight;
  // shown never exceeds the option count, so the unsigned subtraction cannot wrap. With 10
  // options, 4 shown and rows of 96, option 8 starts at 768 but the scroll stops at 6 * 96 = 576,
  // which leaves no gap after the last row.
  const float maxScroll = std::max(0.0f, float(m_options.size() - size_t(shown)) * m_itemHeight);
  cr->m_anchoredPosition.y = std::min(chosenTop, maxScroll);
  return blocker;
}

Node* Dropdown::BuildItem(Node* content, int index) {
  const DropdownOption& o = m_options[size_t(index)];
  Node* item = content->CreateChild("Item" + std::to_string(index));
  item->AddBehaviour<RectTransform>();
  auto* bg = item->AddBehaviour<Image>();
  bg->m_color = index == m_value ? m_selectedItemColor : m_itemColor;
  if (m_listSprite && m_listBorder > 0) {
    bg->m_sprite = m_listSprite;
    bg->m_type = ImageType::Sliced;
    bg->m_borderMin = bg->m_borderMax = Vec2(m_listBorder, m_listBorder);
    // Halves the drawn border, so a row has finer corners than the panel using the same sprite.
    bg->m_pixelsPerUnitMultiplier = 2;
  }
  auto* b = item->AddBehaviour<Button>();
  b->m_pressScale = 0.96f;
  Ref<Dropdown> self(this);
  b->onClick().AddListener([self, index] {
    Dropdown* d = self.get();
    if (!d) return;
    // Hide comes last because it destroys the row whose click is being handled; value listeners
    // therefore run while the list is still open.
    d->setValue(index);
    d->Hide();
  });
  float textLeft = 24;
  if (o.m_image) {
    Node* pic = item->CreateChild("Image");
    auto* r = pic->AddBehaviour<RectTransform>();
    r->SetAnchors({0, 0.5f}, {0, 0.5f});
    r->m_pivot = {0, 0.5f};
    r->m_anchoredPosition = {16, 0};
    r->m_sizeDelta = {m_itemHeight - 16, m_itemHeight - 16};
    auto* img = pic->AddBehaviour<Image>();
    img->m_sprite = o.m_image;
    img->m_preserveAspect = true;
    img->m_raycastTarget = false;
    // The picture starts at 16 and is m_itemHeight - 16 wide, so this leaves another 16 before the
    // text: 16 + 80 + 16 = 112 for a row of 96.
    textLeft = m_itemHeight + 16;
  }
  Node* text = item->CreateChild("Label");
  auto* tr = text->AddBehaviour<RectTransform>();
  tr->Stretch();
  tr->m_pivot = {0, 0.5f};
  // The width gives up the left inset and 16 on the right; with the pivot on the left edge, the
  // position below is the inset itself.
  tr->m_sizeDelta = {-textLeft - 16, 0};
  tr->m_anchoredPosition = {textLeft, 0};
  auto* label = text->AddBehaviour<Label>();
  label->m_text = o.m_text;
  label->m_fontSize = m_itemFontSize;
  label->m_color = m_itemTextColor;
  label->m_alignment = TextAnchor::MiddleLeft;
  label->m_wrap = false;
  return item;
}

std::string Dropdown::stateText() const {
  return Selectable::stateText() + ", value " + std::to_string(m_value) +
         (isExpanded() ? ", open" : "");
}

std::string Dropdown::displayText() const {
  return m_value >= 0 && m_value < int(m_options.size()) ? m_options[size_t(m_value)].m_text
                                                         : std::string();
}

}  // namespace tl
