/*
 * Builds a list of option buttons by copying a template, then finds them again by name whenever
 * one must be filled, marked or scrolled to. Entering the screen writes the texts, scrolls to the
 * option in use and marks it; leaving unmarks it. A tap moves the mark, applies the option and
 * goes back. The subclass supplies the count, ids and current index, so the mark follows whatever
 * index it reports at that moment.
 */
#include "screens/choose_screen.h"

#include "app/scene_controller.h"
#include "platform/node.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/label.h"
#include "screens/scroll_snap.h"
#include "ui/text_id.h"

namespace tl {

namespace {
constexpr Rgba kClear{0, 0, 0, 0};
}

std::string ChooseScreen::GetControlText(int index) const {
  const SceneController* c = sceneController();
  return c ? c->GetText(TextId::ToTextId(GetControlId(index))) : std::string();
}

void ChooseScreen::OnCreate() {
  BuildControls();
}

Node* ChooseScreen::Grid() {
  if (!m_gridLayout && node()) m_gridLayout = node()->GetBehaviourInChildren<GridLayoutGroup>(true);
  return m_gridLayout ? m_gridLayout->node() : nullptr;
}

void ChooseScreen::BuildControls() {
  if (m_built) return;
  // Set before the template is checked, so a screen without a template does not try again. Options
  // added after this point get no button.
  m_built = true;
  Grid();
  if (!m_templateButton) return;
  for (int i = 0; i < GetControlIdsCount(); ++i) MakeControl(i);
}

Node* ChooseScreen::MakeControl(int index) {
  const Node* original = m_templateButton->node();
  Node* copy = Node::Instantiate(original);
  // The template carries the pictures of the different options, so a copy must hide those of the
  // others.
  for (int j = 0; j < GetControlIdsCount(); ++j)
    if (Node* picture = copy->Find("Image " + GetControlId(j))) picture->SetActive(j == index);
  if (Button* button = copy->GetBehaviour<Button>())
    button->onClick().AddListener([this, index] { On_control_Selected(index); });
  copy->SetParent(original->parent());
  copy->setLocalScale({1, 1, 1});
  // GetControl finds the button by this name alone, so ids must be distinct: with duplicates the
  // first child wins.
  copy->setName(GetControlName(index));
  copy->SetActive(true);
  return copy;
}

std::string ChooseScreen::GetControlName(int index) const {
  const std::string base = m_templateButton ? m_templateButton->node()->name() : std::string();
  return base + " " + GetControlId(index);
}

Node* ChooseScreen::GetControl(int index) {
  BuildControls();
  Node* grid = Grid();
  if (!grid || !m_templateButton) return nullptr;
  const std::string name = GetControlName(index);
  for (int i = 0; i < grid->childCount(); ++i)
    if (grid->child(i)->name() == name) return grid->child(i);
  return nullptr;
}

void ChooseScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  if (!value) {
    CheckSelectedControl(false);
    return;
  }
  // While this is set, a selection does not count as a change.
  isActivating = true;
  for (int i = 0; i < GetControlIdsCount(); ++i)
    if (Node* control = GetControl(i)) SetControlText(control, i);
  if (m_centerSelection) SnapTo(GetControl(GetSelectedControlIndex()));
  CheckSelectedControl(true);
  isActivating = false;
}

void ChooseScreen::SetControlText(Node* control, int index) const {
  if (!control) return;
  Node* textNode = control->Find("Text");
  Label* label = (textNode ? textNode : control)->GetBehaviour<Label>();
  if (label) label->setText(GetControlText(index));
}

void ChooseScreen::SetControlImage(Node* control, int index) const {
  if (!control) return;
  for (int j = 0; j < GetControlIdsCount(); ++j)
    if (Node* picture = control->Find("Image " + GetControlId(j))) picture->SetActive(j == index);
}

void ChooseScreen::MarkColors(Node* control, bool selected) {
  Node* textNode = control->Find("Text");
  if (!textNode) return;
  // Marking saves the old colour and unmarking restores it, so the calls must alternate: marking
  // twice would save the mark's own colour as the original.
  if (Label* text = textNode->GetBehaviour<Label>(); text && m_checkerTextColor != kClear) {
    if (selected) m_lastTextColor = text->color();
    text->setColor(selected ? m_checkerTextColor : m_lastTextColor);
  }
  // The toolkit's controls have no hover state: the pressed tint stands for the highlight.
  Button* button = control->GetBehaviour<Button>();
  if (!button || m_checkerBackColor == kClear) return;
  if (selected) {
    m_lastNormalColor = button->m_colors.m_normalColor;
    m_lastHighlightedColor = button->m_colors.m_pressedColor;
  }
  button->m_colors.m_normalColor = selected ? m_checkerBackColor : m_lastNormalColor;
  button->m_colors.m_pressedColor = selected ? m_checkerBackColor : m_lastHighlightedColor;
}

void ChooseScreen::CheckSelectedControl(bool selected) {
  Node* control = GetControl(GetSelectedControlIndex());
  if (!control) return;
  MarkColors(control, selected);
  if (m_checkerImage.empty()) return;
  if (Node* check = control->Find(m_checkerImage)) check->SetActive(selected);
}

void ChooseScreen::SnapTo(const Node* target) {
  ScrollSnap::SnapTo(node(), target);
}

void ChooseScreen::On_control_Selected(int selection) {
  if (!isActivating) m_isChanged = true;
  // The mark is looked up through the current index, so the old option must be unmarked before the
  // index changes; afterwards its button could no longer be found that way.
  CheckSelectedControl(false);
  SetSelectedControlIndex(selection);
  CheckSelectedControl(true);
  GoBack();
}

}  // namespace tl
