#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/scene_screen.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace tl {

class GridLayoutGroup;
class Image;
class Label;
class Node;
class Toggle;
class ToggleGroup;
struct Picture;

// Who is writing and with which picture: the three profiles as toggles (each showing its
// avatar and name) and a scrolling grid of avatar pictures. A profile toggle switches the whole
// profile at once; a picture becomes the selected profile's avatar at once and the child stays
// here. What changed is reported once, when leaving.
class ChooseAvatarScreen : public SceneScreen {
  TL_BEHAVIOUR(ChooseAvatarScreen)

 public:
  // One picture per avatar index of the profiles, in avatar order.
  std::vector<std::shared_ptr<Picture>> m_avatarSprites;
  // A cell of the grid (an image with a button and the check-mark children), copied once per
  // avatar picture; without it the grid's own children are the avatar cells, in avatar order.
  Ref<Node> m_avatarTemplate;
  // Children of a profile toggle: its avatar picture and its label.
  std::string m_profileImageName = "Background";
  std::string m_profileTextName = "Label";
  // Children of an avatar cell shown while it is the selected profile's avatar.
  std::vector<std::string> m_avatarCheckerNames{"Image", "Image (1)"};

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_avatarSprites", m_avatarSprites);
    v.config("m_avatarTemplate", m_avatarTemplate);
    v.config("m_profileImageName", m_profileImageName);
    v.config("m_profileTextName", m_profileTextName);
    v.config("m_avatarCheckerNames", m_avatarCheckerNames);
  }

  void SetActive(bool value) override;

  // The picture of the avatar, the index clamped to the pictures; none without pictures.
  std::shared_ptr<Picture> GetAvatarSprite(int index) const;
  // The avatar image of profile toggle `index` (clamped); none without toggles.
  Image* GetProfileImage(int index);
  // The label text of profile toggle `index` (clamped); empty without toggles.
  std::string GetProfileText(int index);
  void SelectAvatarImage(bool selected);
  void SnapTo(const Node* target);
  // A profile toggle changed: a switch on selects that profile.
  void On_option_Selected(int selection);
  // An avatar picture was tapped: it becomes the selected profile's avatar.
  void On_avatar_Selected(int selection);

  bool profileChanged() const { return m_profileChanged; }
  bool avatarChanged() const { return m_avatarChanged; }
  int imageCount() { return int(LoadImages().size()); }
  int toggleCount() { return int(LoadToggles().size()); }

 protected:
  void OnCreate() override;
  void OnGoBack() override;

 private:
  // Collected once, at the latest when the screen is created. The pointers live as long as
  // the screen's tree, which owns them.
  const std::vector<Image*>& LoadImages();
  const std::vector<Toggle*>& LoadToggles();
  void MakeAvatarCells(Node* grid);
  Node* AvatarCell(int index);
  void ShowProfileAvatars();
  void SendCustomEvent() const;

  bool m_imagesLoaded = false, m_togglesLoaded = false;
  Ref<ToggleGroup> m_toggleGroup;
  Ref<GridLayoutGroup> m_gridLayout;
  std::vector<Toggle*> m_toggles;  // toggle i is profile i
  std::vector<Image*> m_images;    // picture i is avatar i
  bool isActivating = false;       // the screen is filling itself on entry
  // What the user changed since entering; cleared when leaving.
  bool m_profileChanged = false, m_avatarChanged = false;
};

}  // namespace tl
