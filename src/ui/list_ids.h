#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/texture.h"

namespace tl {

class Dropdown;
class SceneController;

// Keeps the options of its node's drop-down list in the selected language: within a frame of
// a language change (or of new keys) the options show the keys' texts, with the given pictures
// beside them, and the chosen option stays chosen without that being taken as a choice.
class ListIds : public Behaviour {
  TL_BEHAVIOUR(ListIds)

 public:
  std::vector<std::string> textIds;  // the options' text keys, in order
  // Pictures of the options, in order; empty for a list of texts only.
  std::vector<std::shared_ptr<Picture>> images;

  template <class V>
  void VisitFields(V& v) {
    v.config("textIds", textIds);
    v.config("images", images);
  }

  // "TEXT_ID_" + id for each id, in order.
  static std::vector<std::string> ToTextIds(const std::vector<std::string>& ids);
  void SetTextIds(std::vector<std::string> keys, std::vector<std::shared_ptr<Picture>> pictures);

  void Update() override;

 private:
  void Refresh(Dropdown& list) const;

  Ref<SceneController> m_sceneController;  // looked up once it exists
  // The language index the options last showed; -1 before the first refresh or after new keys.
  int m_language = -1;
};

}  // namespace tl
