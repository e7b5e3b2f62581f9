#pragma once

#include <string>
#include <string_view>

#include "platform/behaviour.h"
#include "platform/fields.h"

namespace tl {

class SceneController;

// Keeps the label of its node in the selected language: within a frame of a language change
// (or of a new key) the label shows the text of the key in that language.
class TextId : public Behaviour {
  TL_BEHAVIOUR(TextId)

 public:
  std::string textId;  // the text key

  template <class V>
  void VisitFields(V& v) {
    v.config("textId", textId);
  }

  // The text key of an option id: "TEXT_ID_" + id.
  static std::string ToTextId(std::string_view id);
  // Sets the key of the node's TextId, when it has one, and forces a refresh.
  static void SetTextValueById(Node* node, std::string_view key);
  void SetTextId(std::string_view key);
  // The key's text in the selected language; empty without a controller.
  virtual std::string GetText() const;

  void Update() override;

 protected:
  // The controller, looked up once it exists; none before that.
  SceneController* controller();
  // Refreshes when the selected language is not the one last shown.
  void RefreshIfLanguageChanged();
  // Shows the text in the current language on the node's label.
  virtual void Refresh();

 private:
  Ref<SceneController> m_sceneController;
  // The language index the label last showed; -1 before the first refresh or after a new key.
  int m_language = -1;
};

}  // namespace tl
