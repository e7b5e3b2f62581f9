#pragma once

#include "platform/fields.h"
#include "platform/object.h"
#include "screens/glyphset_base_screen.h"

namespace tl {

class Node;

// The board of the set a parent composed: the child exercises its glyphs as on any board, in
// the order they were picked. Its buttons open the picker on one of the four built-in sets,
// empty the list or reset its glyphs' progression (in their built-in sets too), the last two
// after a confirmation. Ids that no built-in set holds any longer are dropped on showing.
class GlyphsetCustomScreen : public GlyphsetBaseScreen {
  TL_BEHAVIOUR(GlyphsetCustomScreen)

 public:
  // The picker; its back returns here.
  Ref<SceneScreen> m_glyphsetEditScreen;
  // Confirmations; without one the button acts at once.
  Ref<Node> m_newListPanel;
  Ref<Node> m_resetProgressPanel;
  // Shown while the set is empty, so a parent sees how to fill it; optional.
  Ref<Node> m_emptyListHint;

  template <class V>
  void VisitFields(V& v) {
    GlyphsetBaseScreen::VisitFields(v);
    v.config("m_glyphsetEditScreen", m_glyphsetEditScreen);
    v.config("m_newListPanel", m_newListPanel);
    v.config("m_resetProgressPanel", m_resetProgressPanel);
    v.config("m_emptyListHint", m_emptyListHint);
  }

  template <class V>
  void VisitHandlers(V& v) {
    GlyphsetBaseScreen::VisitHandlers(v);
    v.handler("On_ABC_Selected", &GlyphsetCustomScreen::On_ABC_Selected);
    v.handler("On_abc_Selected", &GlyphsetCustomScreen::On_abc_Selected);
    v.handler("On_123_Selected", &GlyphsetCustomScreen::On_123_Selected);
    v.handler("On_sign_Selected", &GlyphsetCustomScreen::On_sign_Selected);
    v.handler("On_new_Selected", &GlyphsetCustomScreen::On_new_Selected);
    v.handler("On_new_Yes", &GlyphsetCustomScreen::On_new_Yes);
    v.handler("On_new_No", &GlyphsetCustomScreen::On_new_No);
    v.handler("On_reset_Selected", &GlyphsetCustomScreen::On_reset_Selected);
    v.handler("On_reset_Yes", &GlyphsetCustomScreen::On_reset_Yes);
    v.handler("On_reset_No", &GlyphsetCustomScreen::On_reset_No);
  }

  void SetActive(bool value) override;

  void On_ABC_Selected();
  void On_abc_Selected();
  void On_123_Selected();
  void On_sign_Selected();
  void On_new_Selected();
  void On_new_Yes();
  void On_new_No();
  void On_reset_Selected();
  void On_reset_Yes();
  void On_reset_No();

 private:
  void OpenPicker(int exerciseType);
  // Removes ids of no built-in set, saving when any went.
  void DropUnknownGlyphs();
  bool ListEmpty() const;
  void Rebuild();
  static void Show(Node* panel, bool shown);
};

}  // namespace tl
