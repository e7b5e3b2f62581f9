// The profile and avatar choice: entering changes nothing, a profile toggle switches the whole
// profile, a picture becomes the profile's avatar, and leaving reports what changed.
#include "screens/choose_avatar_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "support/screen_fixture.h"

namespace tl {
namespace {

// Drives the avatar screen through the controller and through its own toggles and buttons, then
// checks the controller's state and the analytics event. SetUp builds by hand the nodes the screen
// works on: three profile toggles in one group, and four grid cells that each carry a picture and
// a check mark. A test enters with GoToScreen, acts, and calls Leave before it reads the
// "avatarScreen" event, because that event describes the whole visit. The empty opener only gives
// the screen somewhere to go back to.
class AvatarOpener : public SceneScreen {
  TL_BEHAVIOUR(AvatarOpener)
};
TL_REGISTER_BEHAVIOUR(AvatarOpener);

class ChooseAvatarTest : public test::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    menu = Root<AvatarOpener>("MainMenu");
    avatars = Root<ChooseAvatarScreen>("Avatars");
    avatars->m_prevScreen = menu;
    Node* root = avatars->node();
    Node* profiles = root->CreateChild("Profiles");
    auto* group = profiles->AddBehaviour<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      Node* p = profiles->CreateChild("P" + std::to_string(i));
      toggles.push_back(p->AddBehaviour<Toggle>());
      toggles.back()->m_group = group;
      Child<Image>(p, "Background");
      // The labels read A, B and C for i = 0, 1 and 2; GetProfileText is checked against them.
      Child<Label>(p, "Label")->setText(std::string(1, char('A' + i)));
    }
    Node* grid = root->CreateChild("Grid");
    grid->AddBehaviour<GridLayoutGroup>();
    for (int i = 0; i < 4; ++i) {
      // The screen's list and the cell's image share one Picture. The pictures have no content to
      // tell them apart, so tests compare the pointers.
      avatars->m_avatarSprites.push_back(std::make_shared<Picture>());
      Node* cell = grid->CreateChild("Avatar " + std::to_string(i));
      cell->AddBehaviour<Image>()->setSprite(avatars->m_avatarSprites.back());
      cell->AddBehaviour<Button>();
      // The check mark starts hidden, so an active one was switched on by the screen.
      cell->CreateChild("Image")->SetActive(false);
    }
  }
  void Leave() { avatars->GoBack(); }
  // The result of Find is used without a null check, so cell must be 0 to 3.
  bool Checked(int cell) const {
    return avatars->node()->Find("Grid/Avatar " + std::to_string(cell) + "/Image")->activeSelf();
  }

  SceneScreen* menu = nullptr;
  ChooseAvatarScreen* avatars = nullptr;
  std::vector<Toggle*> toggles;
};

// Profile 1 and picture 3 differ, so a mark placed by profile number would show up in cell 1 and
// fail.
TEST_F(ChooseAvatarTest, EnteringAloneShowsTheProfileAndReportsNothing) {
  controller->setSelectedProfile(1);
  controller->setSelectedProfileImage(3);
  controller->GoToScreen(avatars);
  EXPECT_TRUE(toggles[1]->isOn());
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(Checked(3));
  EXPECT_FALSE(Checked(1));
  EXPECT_FALSE(avatars->profileChanged());
  EXPECT_FALSE(avatars->avatarChanged());
  Leave();
  EXPECT_EQ(Current(), "MainMenu");
  const AnalyticsParams e = Last("avatarScreen");
  EXPECT_TRUE(Flag(e, "nothing"));
  EXPECT_FALSE(Flag(e, "profile"));
  EXPECT_EQ(std::get<std::string>(e.at("from")), "MainMenu");
}

TEST_F(ChooseAvatarTest, SwitchingTheProfileAndBackReloadsEachAndCountsAsAChange) {
  controller->setSelectedHand(1);
  controller->LoadSettings();  // as after a restart: the other profiles come from the file
  controller->GoToScreen(avatars);
  // Hand 1 was stored for profile 0, so reading 0 after this switch shows that the setting did not
  // carry over.
  toggles[2]->setIsOn(true);
  EXPECT_EQ(controller->selectedProfile(), 2);
  EXPECT_EQ(controller->selectedHand(), 0) << "the fresh profile's own settings";
  const std::vector<std::string> defaults{"A_41", "a_61", "B_42", "b_62", "C_43", "c_63"};
  EXPECT_EQ(controller->glyphSets[size_t(SceneController::ExerciseType::custom)], defaults)
      << "a profile first chosen later has the default custom set";
  EXPECT_TRUE(Checked(2)) << "its own avatar is marked";
  // The visit ends on the profile it began with, yet "profile" is still reported: a switch counts
  // even when it is undone.
  toggles[0]->setIsOn(true);
  EXPECT_EQ(controller->selectedProfile(), 0);
  EXPECT_EQ(controller->selectedHand(), 1);
  Leave();
  const AnalyticsParams e = Last("avatarScreen");
  EXPECT_TRUE(Flag(e, "profile"));
  EXPECT_FALSE(Flag(e, "avatar"));
  EXPECT_FALSE(Flag(e, "nothing"));
}

TEST_F(ChooseAvatarTest, APictureBecomesTheProfilesAvatarAndTheChildStays) {
  controller->GoToScreen(avatars);
  // The fixture adds no click handler, so this works only if the screen has connected the button
  // itself.
  avatars->node()->Find("Grid/Avatar 2")->GetBehaviour<Button>()->onClick().Invoke();
  EXPECT_EQ(Current(), "Avatars");
  EXPECT_EQ(controller->selectedProfileImage(), 2);
  EXPECT_EQ(controller->GetProfileImage(0), 2);
  EXPECT_TRUE(Checked(2));
  EXPECT_FALSE(Checked(0));
  EXPECT_EQ(avatars->GetProfileImage(0)->m_sprite, avatars->m_avatarSprites[2]);
  Leave();
  EXPECT_TRUE(Flag(Last("avatarScreen"), "avatar"));

  // Indexes out of range are clamped.
  EXPECT_EQ(avatars->GetAvatarSprite(99), avatars->m_avatarSprites.back());
  // With four pictures, -5 becomes index 0; with three profiles, 7 below becomes index 2, which is
  // "C".
  EXPECT_EQ(avatars->GetAvatarSprite(-5), avatars->m_avatarSprites.front());
  EXPECT_EQ(avatars->GetProfileText(7), "C");
  EXPECT_EQ(avatars->GetProfileText(-1), "A");
}

}  // namespace
}  // namespace tl
