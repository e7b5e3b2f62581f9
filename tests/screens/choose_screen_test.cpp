// The list chooser: one button per option from the template, the option in use marked, and a
// choice applied at once (the one in use too) before going back.
#include "screens/choose_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/label.h"
#include "support/screen_fixture.h"

namespace tl {
namespace {

// Three options named by the profile keys of the test tables.
class ProfileKeyChooser : public ChooseScreen {
  TL_BEHAVIOUR(ProfileKeyChooser)

 public:
  int GetControlIdsCount() const override { return 3; }
  int GetSelectedControlIndex() const override { return selected; }
  // Counts every call, even one with the index already in use, so a repeated choice can be told
  // from no choice.
  void SetSelectedControlIndex(int index) override {
    selected = index;
    ++applied;
  }
  std::string GetControlId(int index) const override {
    // Index 0 gives PROFILE_A. The same id is the text key, the end of the button's node name and
    // the end of its picture's name.
    return std::string("PROFILE_") + char('A' + index);
  }
  // B is in use at the start, so the first and last options are both unmarked.
  int selected = 1;
  int applied = 0;
};
TL_REGISTER_BEHAVIOUR(ProfileKeyChooser);

class ChooserOpener : public SceneScreen {
  TL_BEHAVIOUR(ChooserOpener)
};
TL_REGISTER_BEHAVIOUR(ChooserOpener);

const Rgba kInk{0.2f, 0.2f, 0.3f, 1};

// Builds a chooser with a single template option. The buttons the tests look at are made by the
// screen, so they can be looked up only after the first GoToScreen(chooser).
class ChooseScreenTest : public test::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    prev = Root<ChooserOpener>("Settings");
    chooser = Root<ProfileKeyChooser>("Chooser");
    chooser->m_prevScreen = prev;
    Node* grid = chooser->node()->CreateChild("Grid");
    grid->AddBehaviour<GridLayoutGroup>();
    Node* option = grid->CreateChild("Option");
    chooser->m_templateButton = option->AddBehaviour<Button>();
    Child<Label>(option, "Text")->setColor(kInk);
    // Check mark and pictures all start hidden, so whatever is active in a finished option was
    // turned on by the screen.
    for (const char* child :
         {"Image Check", "Image PROFILE_A", "Image PROFILE_B", "Image PROFILE_C"})
      option->CreateChild(child)->SetActive(false);
    // The template is inactive, so the screen has to activate each button it makes from it.
    option->SetActive(false);
  }
  // Returns null when there is no such button. Checked and Text use the result directly, so they
  // need an option that exists.
  Node* Option(char letter) const {
    return chooser->node()->Find(std::string("Grid/Option PROFILE_") + letter);
  }
  bool Checked(char letter) const { return Option(letter)->Find("Image Check")->activeSelf(); }
  Label& Text(char letter) const { return *Option(letter)->Find("Text")->GetBehaviour<Label>(); }

  SceneScreen* prev = nullptr;
  ProfileKeyChooser* chooser = nullptr;
};

TEST_F(ChooseScreenTest, EachOptionGetsAButtonWithItsTextAndOnlyItsOwnPicture) {
  controller->GoToScreen(chooser);
  for (char letter : {'A', 'B', 'C'}) {
    SCOPED_TRACE(letter);
    ASSERT_NE(Option(letter), nullptr);
    EXPECT_TRUE(Option(letter)->activeSelf());
    // The id PROFILE_A is looked up as a text key and gives "Player A".
    EXPECT_EQ(Text(letter).text(), std::string("Player ") + letter);
    for (char other : {'A', 'B', 'C'})
      EXPECT_EQ(Option(letter)->Find(std::string("Image PROFILE_") + other)->activeSelf(),
                other == letter);
  }
  EXPECT_FALSE(chooser->m_templateButton->node()->activeSelf()) << "the template stays hidden";
}

TEST_F(ChooseScreenTest, TheOptionInUseIsMarkedByColourOrOnlyByItsCheck) {
  // A colour with zero alpha stands for no marking colour: in the second case B keeps its ink text
  // and only the check shows.
  const Rgba clear{0, 0, 0, 0}, yellow{1, 0.92157f, 0.01569f, 1};
  struct Case {
    Rgba textColor;
    Rgba shown;  // the marked option's text colour
  } cases[] = {{yellow, yellow}, {clear, kInk}};
  for (const Case& c : cases) {
    chooser->m_checkerTextColor = c.textColor;
    chooser->m_checkerBackColor = clear;
    controller->GoToScreen(chooser);
    EXPECT_FALSE(Checked('A'));
    EXPECT_TRUE(Checked('B'));
    EXPECT_FALSE(Checked('C'));
    EXPECT_EQ(Text('B').color(), c.shown);
    EXPECT_EQ(Text('A').color(), kInk);
    // Leaving inside the loop also resets the buttons, so the second case starts from an unmarked
    // option.
    controller->GoToScreen(prev);
    EXPECT_FALSE(Checked('B')) << "leaving unmarks";
    EXPECT_EQ(Text('B').color(), kInk) << "and gives the colour back";
  }
}

TEST_F(ChooseScreenTest, PickingAppliesAtOnceEvenTheOptionInUseAndGoesBack) {
  controller->GoToScreen(chooser);
  // The index stays 1, so only the counter can show that the choice was applied.
  chooser->On_control_Selected(1);  // the one in use
  EXPECT_EQ(chooser->applied, 1);
  EXPECT_EQ(Current(), "Settings");
  EXPECT_FALSE(chooser->isChanged()) << "the change lives until leaving";

  controller->GoToScreen(chooser);
  // This time the choice goes through the button's own click handler, which must pass index 2 for
  // C.
  Option('C')->GetBehaviour<Button>()->onClick().Invoke();
  EXPECT_EQ(chooser->applied, 2);
  EXPECT_EQ(chooser->selected, 2);
  EXPECT_EQ(Current(), "Settings");
  // Entering again must move the mark from B to C, although the buttons were already shown before.
  controller->GoToScreen(chooser);
  EXPECT_TRUE(Checked('C'));
  EXPECT_FALSE(Checked('B'));
}

}  // namespace
}  // namespace tl
