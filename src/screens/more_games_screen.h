#pragma once

#include <string>

#include "app/scene_screen.h"
#include "platform/fields.h"

namespace tl {

// Where the project's other games will be listed: a link to its own page, no advertising and
// nothing that tracks. Entering may ask for a review, as the parents' area does.
class MoreGamesScreen : public SceneScreen {
  TL_BEHAVIOUR(MoreGamesScreen)

 public:
  // The project's page; empty opens nothing.
  std::string m_pageURL;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_pageURL", m_pageURL);
  }

  template <class V>
  void VisitHandlers(V& v) {
    SceneScreen::VisitHandlers(v);
    v.handler("On_page_Selected", &MoreGamesScreen::On_page_Selected);
  }

  void SetActive(bool value) override;
  void On_page_Selected();
};

}  // namespace tl
