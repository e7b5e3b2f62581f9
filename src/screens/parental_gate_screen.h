#pragma once

#include <string>

#include "app/scene_screen.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace tl {

class Label;

// The gate in front of the screens for adults. Whoever opens it says where it leads
// (m_nextScreen), where its back goes (m_prevScreen) and the title it shows (a text key). The
// question a child cannot answer stands on this screen; only Pass leads on, so nothing behind
// the gate opens without it.
class ParentalGateScreen : public SceneScreen {
  TL_BEHAVIOUR(ParentalGateScreen)

 public:
  Ref<SceneScreen> m_nextScreen;
  std::string m_titleId;
  // Shows the title's text in the selected language.
  Ref<Label> m_title;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_nextScreen", m_nextScreen);
    v.config("m_titleId", m_titleId);
    v.config("m_title", m_title);
  }

  void SetActive(bool value) override;
  // The gate was answered: on to m_nextScreen.
  void Pass();
  // Sets where the gate leads and what it says, then opens it.
  void Open(SceneScreen* prev, SceneScreen* next, std::string titleId);
};

}  // namespace tl
