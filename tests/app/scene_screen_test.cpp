// Screens: their short names, the switch between them, their music and their backgrounds.
#include "app/scene_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// Records what is asked of it, in order.
class ProbeScreen : public SceneScreen {
  TL_BEHAVIOUR(ProbeScreen)
 public:
  // Logs after the base class has done its work, so anything logged during the base call stands
  // before this entry.
  void SetActive(bool value) override {
    SceneScreen::SetActive(value);
    log->push_back(node()->name() + (value ? "+" : "-"));
  }
  void OnGoBack() override { log->push_back(node()->name() + " back"); }
  // Borrowed from the fixture. It must be set before the screen is shown, hidden or sent back, as
  // the overrides use it unchecked.
  std::vector<std::string>* log = nullptr;
};
TL_REGISTER_BEHAVIOUR(ProbeScreen);

// Records its creation step beside what the probe records.
class CreationProbe : public ProbeScreen {
  TL_BEHAVIOUR(CreationProbe)
 public:
  void OnCreate() override { log->push_back(node()->name() + " created"); }
};
TL_REGISTER_BEHAVIOUR(CreationProbe);

// Four seconds of a constant 0.2 at 8 kHz, mono. The tests here do not advance the clock, so the
// clip cannot run out while they count it.
AudioClipPtr Tone(const char* name) {
  return std::make_shared<AudioClip>(name, 8000, 1, std::vector<float>(8000 * 4, 0.2f));
}

class SceneScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    platform.Install();
    Node* n = scene.CreateRoot("SceneController", false);
    controller = n->AddBehaviour<SceneController>();
    // Channels for the sound player, added before activation. With more than one, a tune started
    // twice would show as a count of 2.
    for (int i = 0; i < 3; ++i) n->AddBehaviour<AudioSource>();
    n->SetActive(true);
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }

  // Screens start inactive, so setting one up logs nothing and its first + comes from being shown.
  ProbeScreen* Screen(const char* name) {
    Node* n = scene.CreateRoot(name, false);
    auto* s = n->AddBehaviour<ProbeScreen>();
    s->log = &log;
    return s;
  }
  Node* Background(const char* name) { return scene.CreateRoot(name, false); }
  // Channels playing the clip, and whether any of them is fading out.
  int Playing(const AudioClipPtr& clip, bool* fadingOut = nullptr) {
    int n = 0;
    for (const auto& info : controller->soundPlayer()->audioSources()) {
      AudioSource* s = info.audioSource.get();
      // Skips sources that are gone, idle or on another clip, so n counts the copies of this one
      // clip.
      if (!s || !s->channel().isPlaying() || s->channel().clip() != clip) continue;
      ++n;
      // A negative speed lowers the volume. Without a matching source the flag keeps its previous
      // value, so check the count first.
      if (fadingOut) *fadingOut = info.fadeSpeed < 0;
    }
    return n;
  }

  HeadlessPlatform platform{test::TestDataDir() + "/controller"};
  Scene scene;
  SceneController* controller = nullptr;
  std::vector<std::string> log;
};

// Needs no controller: the name alone decides. Screen has six letters, so a number would start at
// position 6. Screen1x stops at the x, Screen07 loses its zero because the digits are read as a
// number, and Screen_4 has an underscore there and keeps its name.
TEST(SceneScreenNames, ShortNamesReadTheDigitsAtPositionSix) {
  Scene scene;
  struct Case {
    const char* name;
    const char* shortName;
  } cases[] = {
      {"Screen3", "P3"},        {"Screen12", "P12"},      {"Screen1x", "P1"},
      {"ScreenX", "ScreenX"},   {"Screen", "Screen"},     {"Menu", "Menu"},
      {"Screen_4", "Screen_4"}, {"MainMenu", "MainMenu"}, {"Screen07", "P7"},
  };
  for (const Case& c : cases) {
    // The nodes stay inactive, so the probe's unset log is not touched.
    Node* n = scene.CreateRoot(c.name, false);
    EXPECT_EQ(SceneScreen::GetScreenShortName(n->AddBehaviour<ProbeScreen>()), c.shortName)
        << c.name;
  }
  EXPECT_EQ(SceneScreen::GetScreenShortName(nullptr), "null");
}

TEST_F(SceneScreenTest, GoToScreenHidesTheCurrentShowsTheNextAndRebuildsTheSame) {
  ProbeScreen* menu = Screen("Menu");
  ProbeScreen* board = Screen("Board");
  // Set by hand before Start, which shows the screen held here.
  controller->m_currentScreen = menu;
  controller->Start();
  EXPECT_TRUE(menu->node()->activeSelf()) << "the first screen is shown at start";

  controller->GoToScreen(nullptr);
  EXPECT_EQ(controller->currentScreen(), menu) << "no screen: nothing changes";
  controller->GoToScreen(board);
  EXPECT_EQ(controller->currentScreen(), board);
  EXPECT_FALSE(menu->node()->activeSelf());
  EXPECT_TRUE(board->node()->activeSelf());
  // Going to the current screen hides it and shows it again, which gives the Board-, Board+ pair
  // in the middle of the log below.
  controller->GoToScreen(board);
  EXPECT_TRUE(board->node()->activeSelf());

  board->m_prevScreen = menu;
  // OnGoBack runs first, while the board is still shown, and then the controller switches to
  // m_prevScreen: Board back, Board-, Menu+.
  board->GoBack();
  EXPECT_EQ(controller->currentScreen(), menu);
  EXPECT_EQ(log, (std::vector<std::string>{"Menu+", "Menu-", "Board+", "Board-", "Board+",
                                           "Board back", "Board-", "Menu+"}));
  log.clear();
  // The hook still runs without a previous screen; just the switch is left out.
  menu->GoBack();
  EXPECT_EQ(controller->currentScreen(), menu) << "a back without a previous screen stays";
  EXPECT_EQ(log, (std::vector<std::string>{"Menu back"}));
}

TEST_F(SceneScreenTest, TheCreationStepRunsOnceBeforeTheScreenIsFirstShown) {
  ProbeScreen* menu = Screen("Menu");
  auto* board = scene.CreateRoot("Board", false)->AddBehaviour<CreationProbe>();
  board->log = &log;
  controller->m_currentScreen = menu;
  controller->Start();
  EXPECT_EQ(log, (std::vector<std::string>{"Menu+"})) << "a screen not yet shown is not set up";
  // Two rounds, since one could not tell a step that runs once from one that runs at each showing.
  // The second round adds no further Board created.
  for (int i = 0; i < 2; ++i) {
    controller->GoToScreen(board);
    controller->GoToScreen(menu);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"Menu+", "Menu-", "Board created", "Board+", "Board-",
                                           "Menu+", "Menu-", "Board+", "Board-", "Menu+"}));
}

TEST_F(SceneScreenTest, MusicLoopsOnceAndFadesWhileBackgroundsSwitchOnlyWhenGiven) {
  AudioClipPtr tune = Tone("tune");
  ProbeScreen* menu = Screen("Menu");
  ProbeScreen* quiet = Screen("Quiet");
  menu->m_music = tune;
  Node* meadow = Background("Meadow");
  menu->m_background = meadow;

  controller->GoToScreen(menu);
  EXPECT_EQ(Playing(tune), 1);
  EXPECT_TRUE(meadow->activeSelf());
  // Rebuilt in place: the tune goes on (not a second copy) and the background stays.
  menu->SetActive(false);
  bool fading = false;
  // Hiding leaves the clip on its channel with a falling volume instead of stopping it.
  EXPECT_EQ(Playing(tune, &fading), 1);
  EXPECT_TRUE(fading) << "hiding fades the music out";
  menu->SetActive(true);
  // Still one source: the fading one is turned round. Starting another would give 2 and play the
  // tune over itself.
  EXPECT_EQ(Playing(tune, &fading), 1);
  EXPECT_FALSE(fading) << "shown again, the tune fades back in";
  EXPECT_TRUE(meadow->activeSelf());
  EXPECT_EQ(controller->background(), meadow);

  // A screen with neither keeps the background and plays nothing new.
  controller->GoToScreen(quiet);
  EXPECT_EQ(controller->background(), meadow);
  EXPECT_TRUE(meadow->activeSelf());
  // The tune still counts as playing because no time passes in this test, so the fade cannot
  // finish.
  EXPECT_EQ(Playing(tune, &fading), 1);
  EXPECT_TRUE(fading);

  // A new background hides the old one.
  Node* paper = Background("Paper");
  // Quiet is already the current screen. Assigning the field alone does not switch anything; going
  // to the screen again rebuilds it and applies the new background.
  quiet->m_background = paper;
  controller->GoToScreen(quiet);
  EXPECT_TRUE(paper->activeSelf());
  EXPECT_FALSE(meadow->activeSelf());
}

}  // namespace
}  // namespace tl
