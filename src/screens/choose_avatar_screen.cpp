/*
 * Builds the avatar grid and collects the profile toggles, then mirrors the scene controller's
 * selection in them. The selection itself lives in the controller; a position in the collected
 * image or toggle list is the index passed to it. A tap or toggle change goes through a listener
 * that unmarks the old cell, updates the controller and marks the new cell, in that order. Entry
 * sets the same widgets from the controller under isActivating, so that filling the screen does
 * not count as a user's change.
 */
#include "screens/choose_avatar_screen.h"

#include <algorithm>

#include "app/scene_controller.h"
#include "platform/analytics.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "screens/scroll_snap.h"
#include "ui/toggle_helper.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ChooseAvatarScreen);

namespace {
// Out-of-range indices land on the nearest end: with 3 entries, -1 gives entry 0 and 7 gives entry
// 2.
template <class T>
T* Clamped(const std::vector<T*>& list, int index) {
  // An empty list must leave here: its upper bound would be -1, below the lower bound 0, which
  // std::clamp does not allow.
  if (list.empty()) return nullptr;
  return list[size_t(std::clamp(index, 0, int(list.size()) - 1))];
}
}  // namespace

void ChooseAvatarScreen::OnCreate() {
  LoadImages();
  LoadToggles();
}

// Runs before LoadImages scans the grid. That scan skips inactive children, so a copy has to be
// switched on here to become an avatar.
void ChooseAvatarScreen::MakeAvatarCells(Node* grid) {
  for (size_t i = 0; i < m_avatarSprites.size(); ++i) {
    Node* cell = Node::Instantiate(m_avatarTemplate.get());
    if (Image* image = cell->GetBehaviour<Image>()) image->setSprite(m_avatarSprites[i]);
    cell->SetParent(grid);
    cell->setLocalScale({1, 1, 1});
    cell->setName("Avatar " + std::to_string(i));
    cell->SetActive(true);
  }
}

// The flag is set before the search, so a tree without a grid is searched once and leaves the list
// empty. While there is no node the flag stays clear and a later call tries again.
const std::vector<Image*>& ChooseAvatarScreen::LoadImages() {
  if (m_imagesLoaded || !node()) return m_images;
  m_imagesLoaded = true;
  m_gridLayout = node()->GetBehaviourInChildren<GridLayoutGroup>(true);
  Node* grid = m_gridLayout ? m_gridLayout->node() : nullptr;
  if (!grid) return m_images;
  if (m_avatarTemplate) MakeAvatarCells(grid);
  for (int i = 0; i < grid->childCount(); ++i) {
    Node* cell = grid->child(i);
    Image* image = cell->activeSelf() ? cell->GetBehaviour<Image>() : nullptr;
    if (!image) continue;
    // Counted in accepted images, not children: if the second of three children is inactive, the
    // first and third become avatars 0 and 1.
    const int index = int(m_images.size());
    m_images.push_back(image);
    if (Button* button = cell->GetBehaviour<Button>())
      button->onClick().AddListener([this, index] { On_avatar_Selected(index); });
  }
  return m_images;
}

const std::vector<Toggle*>& ChooseAvatarScreen::LoadToggles() {
  if (m_togglesLoaded || !node()) return m_toggles;
  m_togglesLoaded = true;
  m_toggleGroup = node()->GetBehaviourInChildren<ToggleGroup>(true);
  if (!m_toggleGroup) return m_toggles;
  m_toggleGroup->node()->GetBehavioursInChildren(m_toggles, true);
  // The listener drops the new value because On_option_Selected reads the toggle's state itself.
  for (size_t i = 0; i < m_toggles.size(); ++i)
    m_toggles[i]->onValueChanged().AddListener([this, i](bool) { On_option_Selected(int(i)); });
  return m_toggles;
}

std::shared_ptr<Picture> ChooseAvatarScreen::GetAvatarSprite(int index) const {
  if (m_avatarSprites.empty()) return nullptr;
  return m_avatarSprites[size_t(std::clamp(index, 0, int(m_avatarSprites.size()) - 1))];
}

Image* ChooseAvatarScreen::GetProfileImage(int index) {
  Toggle* toggle = Clamped(LoadToggles(), index);
  Node* child = toggle ? toggle->node()->Find(m_profileImageName) : nullptr;
  return child ? child->GetBehaviour<Image>() : nullptr;
}

std::string ChooseAvatarScreen::GetProfileText(int index) {
  Toggle* toggle = Clamped(LoadToggles(), index);
  Node* child = toggle ? toggle->node()->Find(m_profileTextName) : nullptr;
  const Label* label = child ? child->GetBehaviour<Label>() : nullptr;
  return label ? label->text() : std::string();
}

Node* ChooseAvatarScreen::AvatarCell(int index) {
  Image* image = Clamped(LoadImages(), index);
  return image ? image->node() : nullptr;
}

void ChooseAvatarScreen::ShowProfileAvatars() {
  const SceneController* c = sceneController();
  if (!c) return;
  for (int i = 0; i < int(LoadToggles().size()); ++i)
    if (Image* image = GetProfileImage(i)) image->setSprite(GetAvatarSprite(c->GetProfileImage(i)));
}

void ChooseAvatarScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  const SceneController* c = sceneController();
  if (!value) {
    SelectAvatarImage(false);
    return;
  }
  if (!c) return;
  // While this is set On_option_Selected returns at once, so a listener call caused by the toggle
  // set below neither records a change nor selects again.
  isActivating = true;
  ShowProfileAvatars();
  if (Toggle* toggle = Clamped(LoadToggles(), c->selectedProfile())) {
    ToggleHelper::SetIsOn(toggle, true);
    if (ToggleGroup* group = toggle->group()) group->NotifyToggleOn(toggle);
  }
  SnapTo(AvatarCell(c->selectedProfileImage()));
  SelectAvatarImage(true);
  isActivating = false;
}

// Reaches only the cell of the avatar selected right now. Call it with false before changing the
// selection and with true after: going from avatar 2 to 5, a late clear would hit cell 5 and leave
// 2 marked.
void ChooseAvatarScreen::SelectAvatarImage(bool selected) {
  const SceneController* c = sceneController();
  Node* cell = c ? AvatarCell(c->selectedProfileImage()) : nullptr;
  if (!cell) return;
  for (const std::string& name : m_avatarCheckerNames)
    if (Node* check = cell->Find(name)) check->SetActive(selected);
}

void ChooseAvatarScreen::SnapTo(const Node* target) {
  ScrollSnap::SnapTo(node(), target);
}

void ChooseAvatarScreen::On_option_Selected(int selection) {
  const std::vector<Toggle*>& toggles = LoadToggles();
  if (isActivating || selection < 0 || size_t(selection) >= toggles.size()) return;
  SceneController* c = sceneController();
  // A toggle switching off calls this too. Moving from profile 0 to 2, the call for 0 finds its
  // toggle off and stops; the call for 2 goes on.
  if (!c || !toggles[size_t(selection)]->isOn()) return;
  m_profileChanged = true;
  SelectAvatarImage(false);
  c->setSelectedProfile(selection);
  SnapTo(AvatarCell(c->selectedProfileImage()));
  SelectAvatarImage(true);
}

void ChooseAvatarScreen::On_avatar_Selected(int selection) {
  SceneController* c = sceneController();
  if (!c) return;
  if (!isActivating) m_avatarChanged = true;
  SelectAvatarImage(false);
  c->setSelectedProfileImage(selection);
  SelectAvatarImage(true);
  // ShowProfileAvatars runs only on entry, so the selected profile's toggle gets its new picture
  // here.
  if (Image* image = GetProfileImage(c->selectedProfile()))
    image->setSprite(GetAvatarSprite(selection));
}

void ChooseAvatarScreen::OnGoBack() {
  // Sent before the flags are cleared; the other way round, every visit would be reported as
  // "nothing".
  SendCustomEvent();
  m_profileChanged = m_avatarChanged = false;
}

void ChooseAvatarScreen::SendCustomEvent() const {
  Analytics* a = Platform::Get().analytics.get();
  if (!a) return;
  a->CustomEvent("avatarScreen", {{"from", GetScreenShortName(m_prevScreen.get())},
                                  {"profile", m_profileChanged},
                                  {"avatar", m_avatarChanged},
                                  {"nothing", !m_profileChanged && !m_avatarChanged}});
}

}  // namespace tl
