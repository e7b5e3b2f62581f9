/*
 * Keeps a label's text current by polling: Update compares the selected language with the one last
 * shown and calls Refresh when they differ. Setting a key forces that difference instead of
 * writing to the label at once.
 */
#include "ui/text_id.h"

#include "app/scene_controller.h"
#include "platform/node.h"
#include "ui/text_helper.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(TextId);

std::string TextId::ToTextId(std::string_view id) {
  return "TEXT_ID_" + std::string(id);
}

void TextId::SetTextValueById(Node* node, std::string_view key) {
  if (TextId* t = node ? node->GetBehaviour<TextId>() : nullptr) t->SetTextId(key);
}

void TextId::SetTextId(std::string_view key) {
  textId = key;
  m_language = -1;
}

std::string TextId::GetText() const {
  // Uses the stored reference without looking it up, so the text is empty until controller() has
  // found one.
  const SceneController* c = m_sceneController.get();
  return c ? c->GetText(textId) : std::string();
}

SceneController* TextId::controller() {
  if (!m_sceneController) m_sceneController = SceneController::instance();
  return m_sceneController.get();
}

void TextId::RefreshIfLanguageChanged() {
  const SceneController* c = controller();
  if (!c || c->selectedLanguage() == m_language) return;
  m_language = c->selectedLanguage();
  Refresh();
}

void TextId::Refresh() {
  TextHelper::SetTextValue(node(), GetText());
}

void TextId::Update() {
  RefreshIfLanguageChanged();
}

}  // namespace tl
