/*
 * Refills a drop-down list's options with texts looked up by key whenever the controller's
 * selected language differs from the one last shown. SetTextIds only stores the new data; the next
 * Update that finds a controller does the filling.
 */
#include "ui/list_ids.h"

#include <algorithm>

#include "app/scene_controller.h"
#include "platform/node.h"
#include "platform/ui/dropdown.h"
#include "ui/dropdown_helper.h"
#include "ui/text_id.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ListIds);

std::vector<std::string> ListIds::ToTextIds(const std::vector<std::string>& ids) {
  std::vector<std::string> keys;
  keys.reserve(ids.size());
  for (const std::string& id : ids) keys.push_back(TextId::ToTextId(id));
  return keys;
}

void ListIds::SetTextIds(std::vector<std::string> keys,
                         std::vector<std::shared_ptr<Picture>> pictures) {
  textIds = std::move(keys);
  images = std::move(pictures);
  m_language = -1;
}

void ListIds::Update() {
  if (!m_sceneController) m_sceneController = SceneController::instance();
  const SceneController* c = m_sceneController.get();
  if (!c || c->selectedLanguage() == m_language) return;
  m_language = c->selectedLanguage();
  if (Dropdown* list = DropdownHelper::GetDropdown(node())) Refresh(*list);
}

void ListIds::Refresh(Dropdown& list) const {
  const SceneController& c = *m_sceneController;
  // The choice is carried over by index, not by key, so after new keys in another order the same
  // position is asked for again.
  const int selected = list.value();
  list.m_options.assign(textIds.size(), DropdownOption{});
  for (size_t i = 0; i < textIds.size(); ++i) list.m_options[i].m_text = c.GetText(textIds[i]);
  // The two lists may differ in length: with 3 keys and 2 pictures the third option keeps its
  // default picture, and with 5 pictures the last two are ignored.
  const size_t pictures = std::min(images.size(), textIds.size());
  for (size_t i = 0; i < pictures; ++i) list.m_options[i].m_image = images[i];
  DropdownHelper::SetValue(&list, selected);
  list.RefreshShownValue();
}

}  // namespace tl
