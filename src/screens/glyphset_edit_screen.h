#pragma once

#include <vector>

#include "platform/fields.h"
#include "platform/object.h"
#include "screens/glyphset_base_screen.h"

namespace tl {

class Toggle;
class ToggleGroup;

// The picker of the parents' own set: a whole built-in set with a check box on every glyph.
// Touching a glyph adds it to the end of the custom list or takes it out; tabs switch between
// the four built-in sets; back returns to the custom board, whose exercise type it restores.
class GlyphsetEditScreen : public GlyphsetBaseScreen {
  TL_BEHAVIOUR(GlyphsetEditScreen)

 public:
  static constexpr const char* checkBox = "Check_Box";
  static constexpr const char* checkMark = "Check_Mark";

  template <class V>
  void VisitFields(V& v) {
    GlyphsetBaseScreen::VisitFields(v);
  }

  template <class V>
  void VisitHandlers(V& v) {
    GlyphsetBaseScreen::VisitHandlers(v);
    v.handler("On_option_Selected", &GlyphsetEditScreen::On_option_Selected);
  }

  void Awake() override;
  void SetActive(bool value) override;
  void GoBack() override;
  void OnGlyphClick(Letter* glyph) override;
  void SetSubObjectsVisibility(Letter* glyph) override;
  void HideSubObjects(Letter* glyph) override;

  void LoadToggles();
  // Tab `selection` shows built-in set `selection`.
  void On_option_Selected(int selection);

 private:
  void ShowCurrentTab();

  // The first toggle group under the screen and its toggles in tree order; tab k selects
  // exercise type k. Filled once.
  Ref<ToggleGroup> m_toggleGroup;
  std::vector<Ref<Toggle>> m_toggles;
  // Set while the picker rebuilds itself after a tab change.
  bool m_inOptions = false;
};

}  // namespace tl
