#pragma once

#include <string>

#include "app/scene_screen.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui/button.h"

namespace tl {

class GridLayoutGroup;
class Node;

// A list chooser: one button per option, copied from a template button, the option in use
// marked, and a tap that applies the option at once and goes back to the screen before. The
// subclasses say how many options there are, what each is called, which is in use and how to
// apply one.
class ChooseScreen : public SceneScreen {
 public:
  // The copies of the template are placed beside it, under the same parent.
  Ref<Button> m_templateButton;
  // (0, 0, 0, 0): the text colour of the option in use stays as it is.
  Rgba m_checkerTextColor{1, 0.92157f, 0.01569f, 1};
  // (0, 0, 0, 0): the button colours of the option in use stay as they are.
  Rgba m_checkerBackColor{0, 0, 0, 0};
  // The child that marks the option in use; empty: none.
  std::string m_checkerImage = "Image Check";
  // Scroll the option in use into view on entry.
  bool m_centerSelection = true;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_templateButton", m_templateButton);
    v.config("m_checkerTextColor", m_checkerTextColor);
    v.config("m_checkerBackColor", m_checkerBackColor);
    v.config("m_checkerImage", m_checkerImage);
    v.config("m_centerSelection", m_centerSelection);
  }

  virtual int GetControlIdsCount() const { return 0; }
  virtual int GetSelectedControlIndex() const { return 0; }
  virtual void SetSelectedControlIndex(int) {}
  virtual std::string GetControlId(int) const { return {}; }
  // The localized text of "TEXT_ID_" + the option's id.
  virtual std::string GetControlText(int index) const;

  void SetActive(bool value) override;

  // The template's name, a space and the option's id.
  std::string GetControlName(int index) const;
  // The option's button under the grid; none without a grid, a template or such a button.
  Node* GetControl(int index);
  // Marks or unmarks the option in use (colours, check mark).
  void CheckSelectedControl(bool selected);
  // Writes the option's text into the control's child "Text", or the control itself.
  void SetControlText(Node* control, int index) const;
  // Shows the option's own picture on the control: its child "Image " + id.
  void SetControlImage(Node* control, int index) const;
  void SnapTo(const Node* target);
  // The tap on option `selection`: applies it (even when it is already in use) and goes back.
  void On_control_Selected(int selection);

  bool isChanged() const { return m_isChanged; }

 protected:
  void OnCreate() override;
  void OnGoBack() override { m_isChanged = false; }

 private:
  // Makes the option buttons once, when the screen is created or first asked for a control.
  void BuildControls();
  Node* MakeControl(int index);
  void MarkColors(Node* control, bool selected);
  Node* Grid();

  bool m_built = false;
  // Run time: the grid that holds the buttons; the first one under the screen unless set.
  Ref<GridLayoutGroup> m_gridLayout;
  // The marked button's colours from before it was marked; restored when unmarking.
  Rgba m_lastTextColor{0, 0, 0, 0}, m_lastNormalColor{0, 0, 0, 0},
      m_lastHighlightedColor{0, 0, 0, 0};
  bool isActivating = false;  // the screen is filling itself on entry
  bool m_isChanged = false;   // an option was picked since entering
};

}  // namespace tl
