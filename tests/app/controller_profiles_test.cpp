/*
 * Checks how SceneController chooses first-run settings, keeps them per profile and writes them to
 * the save file. Tests that need a configured controller call Start, change settings through the
 * setters, then use ReadBack to see what reached the file. The first-run test builds its own
 * platform and scene for each locale instead, because the defaults are chosen once, at start-up,
 * from a state without saved settings.
 */
#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "persistence/persistent_data.h"
#include "platform/audio_source.h"
#include "platform/headless/headless_platform.h"
#include "platform/locale.h"
#include "platform/node.h"
#include "platform/time.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

class ControllerProfilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    platform.Install();
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }
  // Not part of SetUp, since the first-run test must set the locale before a controller exists.
  // The node stays inactive until the audio source and difficulties are attached, so start-up
  // finds them.
  SceneController* Start() {
    Node* n = scene.CreateRoot("SceneController", false);
    ui = n->AddBehaviour<AudioSource>();
    auto* c = n->AddBehaviour<SceneController>();
    c->uiAudioSource = ui;
    for (const char* id : {"DIFFICULTY_1", "DIFFICULTY_2"}) {
      DifficultyLevel d;
      d.m_id = id;
      c->m_difficultyLevels.push_back(d);
    }
    n->SetActive(true);
    return c;
  }
  // Reads the file and not the controller's saveData, so a change that was never written shows up.
  // EXPECT is used because ASSERT cannot return from a function with a result; a failed load is
  // reported and the default-constructed data is returned.
  SaveData6 ReadBack() {
    SaveData6 d;
    EXPECT_TRUE(PersistentData::LoadFile(PersistentData::SavePath(), d));
    return d;
  }
  HeadlessPlatform platform{test::TestDataDir() + "/controller"};
  Scene scene;
  AudioSource* ui = nullptr;
};

TEST_F(ControllerProfilesTest, FirstRunDefaultsComeFromTheDevicesLanguageAndRegion) {
  struct Case {
    const char *language, *region;
    const char *languageId, *font, *rule, *tracks;
  };
  // The rows step through the fallback order. "CA" yields CONTINUOUS_RULE for both languages, "fr"
  // with "BE" falls back to the language, and "de" with "AT" matches neither and ends at English.
  const Case cases[] = {
      // French has no recorded glyph sounds, so its track 1 is not available.
      {"fr", "CA", "FR", "ZB_F", "CONTINUOUS_RULE", "0"},  // language_region row
      {"en", "CA", "EN", "ZB_F", "CONTINUOUS_RULE", "1"},  // region before language
      {"fr", "BE", "FR", "ZB_M", "STANDARD_RULE", "0"},    // language row
      {"de", "AT", "EN", "ZB_F", "STANDARD_RULE", "0;1"},  // "EN" row
  };
  for (const Case& k : cases) {
    HeadlessPlatform p(test::TestDataDir() + "/controller");
    p.Install();
    // The locale has to be set before the node is built: this root starts active, so adding the
    // behaviour runs start-up at once.
    p.fixedLocale().language = k.language;
    p.fixedLocale().region = k.region;
    Scene s;
    Node* n = s.CreateRoot("SceneController");
    SceneController* c = n->AddBehaviour<SceneController>();
    // False because there was no file to load; the load further down proves that start-up then
    // wrote one.
    EXPECT_FALSE(c->settingsLoaded);
    EXPECT_EQ(c->m_region, k.region);
    EXPECT_EQ(c->GetSelectedLanguageId(), k.languageId) << k.language << "_" << k.region;
    EXPECT_EQ(c->GetSelectedFontName(), k.font) << k.language << "_" << k.region;
    EXPECT_EQ(c->GetSelectedLetterFormationId(), k.rule) << k.language << "_" << k.region;
    EXPECT_EQ(c->GetActiveGlyphAudioTracks(0), k.tracks) << k.language << "_" << k.region;
    // Set 4 alternates the capital and the lower-case form of each letter.
    EXPECT_EQ(c->glyphSets[4],
              (std::vector<std::string>{"A_41", "a_61", "B_42", "b_62", "C_43", "c_63"}));
    SaveData6 saved;
    ASSERT_TRUE(PersistentData::Load(saved)) << "the first run creates the file";
    EXPECT_NE(saved.firstRunTime, DateTime::MinValue());
    EXPECT_EQ(saved.profiles[1]->selectedProfileImage, 1);
    DebugHelper::StopCrashReports();
    // The platform lives only for this pass of the loop, so it is uninstalled before it is
    // destroyed.
    p.Uninstall();
  }
}

TEST_F(ControllerProfilesTest, ADefaultNamedProfileFollowsTheLanguage) {
  SceneController* c = Start();
  EXPECT_EQ(c->profileName(), "Player A");
  // A name equal to the default is stored as an empty string, not as text. That is why switching
  // to language 1 turns it into "Joueur A", while a name of the user's own stays.
  c->setProfileName(std::string("Player A"));
  EXPECT_EQ(ReadBack().profiles[0]->profileName, std::string());
  c->setSelectedLanguage(1);
  EXPECT_EQ(c->profileName(), "Joueur A");
  c->setProfileName(std::string("Zoé"));
  EXPECT_EQ(c->profileName(), "Zoé");
}

TEST_F(ControllerProfilesTest, SwitchingProfilesSavesTheOldOneAndRereadsTheFile) {
  SceneController* c = Start();
  c->setSelectedHand(1);
  c->AddProgression("A_41", 3);
  // Profile 2 has its own font and language.
  c->saveData.profiles[2]->selectedFontName = "ZB_M";
  c->saveData.profiles[2]->selectedLanguageId = "FR";

  c->setSelectedProfile(2);
  EXPECT_EQ(c->selectedProfile(), 2);
  EXPECT_EQ(c->GetSelectedFontName(), "ZB_M");
  EXPECT_EQ(c->GetSelectedLanguageId(), "FR");
  // Progress belongs to the profile: the 3 points stay with profile 0, whose saved keys are
  // checked below.
  EXPECT_EQ(c->GetProgression("A_41"), 0);
  SaveData6 after = ReadBack();
  EXPECT_EQ(after.selectedProfile, 2);
  EXPECT_EQ(after.profiles[0]->selectedHandOption, std::string("LEFT_HAND"));
  EXPECT_EQ(after.profiles[0]->lettersProgression->Keys, (std::vector<std::string>{"A_41"}));
  EXPECT_EQ(c->GetSelectedLetterFormationName(), "STANDARD_RULE");
}

TEST_F(ControllerProfilesTest, AStoredDifficultyThatNoLongerExistsKeepsTheIndex) {
  SceneController* c = Start();
  c->setSelectedDifficultyLevel(2);
  SaveData6 d = ReadBack();
  // Ids that match nothing are planted directly in the file, as the setters take indexes. Loading
  // must still succeed, keep difficulty 2 and end with English as the language.
  d.profiles[0]->selectedDifficultyLevel = "DIFFICULTY_GONE";
  d.profiles[0]->selectedLanguageId = "XX";
  ASSERT_TRUE(PersistentData::Save(d));
  c->LoadSettings();
  EXPECT_TRUE(c->settingsLoaded);
  EXPECT_EQ(c->selectedDifficultyLevel(), 2);
  EXPECT_EQ(c->GetSelectedLanguageId(), "EN");
}

TEST_F(ControllerProfilesTest, MutingEffectsAlsoSilencesTheControls) {
  SceneController* c = Start();
  c->setMuteSFX(true);
  // The mute must reach the controls' own audio source at once, as well as the saved setting.
  EXPECT_TRUE(ui->channel().mute());
  EXPECT_TRUE(ReadBack().muteSFX);
  c->setMuteSFX(false);
  EXPECT_FALSE(ui->channel().mute());
}

}  // namespace
}  // namespace tl
