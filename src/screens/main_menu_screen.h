#pragma once

#include <string>

#include "app/scene_screen.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace tl {

class ChooseAvatarScreen;
class Image;
class Label;
class Node;
class ParentalGateScreen;
class TargetAnimation;

// The hub: the child picks a glyph set (capitals, small letters, digits, signs, the parents'
// own set); the profile's avatar, editable name and points are shown; settings, sound, the
// parents' area and more games are reached from here, the screens for adults through the
// parental gate. A soft light drifts over the background while the menu waits.
class MainMenuScreen : public SceneScreen {
  TL_BEHAVIOUR(MainMenuScreen)

 public:
  // Opened for the four built-in sets.
  Ref<SceneScreen> m_nextScreen;
  Ref<SceneScreen> m_customGlyphsetScreen;
  Ref<SceneScreen> m_settingsScreen;
  Ref<SceneScreen> m_soundSettingsScreen;
  Ref<SceneScreen> m_parentSettingsScreen;
  Ref<SceneScreen> m_moreGamesScreen;
  Ref<ParentalGateScreen> m_parentalGateScreen;
  // Opened from the avatar; also gives the avatar pictures.
  Ref<ChooseAvatarScreen> m_avatarScreen;
  // Shows the profile's total points.
  Ref<Label> m_progressionCounter;
  // Above 0: the counter's digits are set this far apart (monospace markup).
  float m_letterFixedSize = 0;
  // A node with the name's text field.
  Ref<Node> m_inputProfileName;
  Ref<Image> m_profileImage;
  Ref<TargetAnimation> pointLight;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_nextScreen", m_nextScreen);
    v.config("m_customGlyphsetScreen", m_customGlyphsetScreen);
    v.config("m_settingsScreen", m_settingsScreen);
    v.config("m_soundSettingsScreen", m_soundSettingsScreen);
    v.config("m_parentSettingsScreen", m_parentSettingsScreen);
    v.config("m_moreGamesScreen", m_moreGamesScreen);
    v.config("m_parentalGateScreen", m_parentalGateScreen);
    v.config("m_avatarScreen", m_avatarScreen);
    v.config("m_progressionCounter", m_progressionCounter);
    v.config("m_letterFixedSize", m_letterFixedSize);
    v.config("m_inputProfileName", m_inputProfileName);
    v.config("m_profileImage", m_profileImage);
    v.config("pointLight", pointLight);
  }

  template <class V>
  void VisitHandlers(V& v) {
    SceneScreen::VisitHandlers(v);
    v.handler("On_ABC_Selected", &MainMenuScreen::On_ABC_Selected);
    v.handler("On_abc_Selected", &MainMenuScreen::On_abc_Selected);
    v.handler("On_123_Selected", &MainMenuScreen::On_123_Selected);
    v.handler("On_sign_Selected", &MainMenuScreen::On_sign_Selected);
    v.handler("On_custom_Selected", &MainMenuScreen::On_custom_Selected);
    v.handler("On_settings_Selected", &MainMenuScreen::On_settings_Selected);
    v.handler("On_sound_Selected", &MainMenuScreen::On_sound_Selected);
    v.handler("On_parents_Selected", &MainMenuScreen::On_parents_Selected);
    v.handler("On_more_games_Selected", &MainMenuScreen::On_more_games_Selected);
    v.handler("On_avatar_Selected", &MainMenuScreen::On_avatar_Selected);
    v.handler("On_ProfileName_EndEdit", &MainMenuScreen::On_ProfileName_EndEdit);
  }

  void SetActive(bool value) override;
  void Update() override;
  // The profile shown: "profileName", "avatar" (its index) and "points".
  void Report(nlohmann::ordered_json& state) const override;
  void UpdateProgressionCounter();

  void On_ABC_Selected();
  void On_abc_Selected();
  void On_123_Selected();
  void On_sign_Selected();
  void On_custom_Selected();
  void On_settings_Selected();
  void On_sound_Selected();
  void On_parents_Selected();
  void On_more_games_Selected();
  void On_avatar_Selected();
  // The name field's end of edit; the field's own text is read, not the argument.
  void On_ProfileName_EndEdit(const std::string& unused);

  // The text of the node's text field; empty when it has none.
  static std::string GetInputValue(const Node* node);
  // Sets the text of the node's text field without running its scene-bound change listeners.
  static void SetInputValue(Node* node, const std::string& value);

 private:
  void OpenSet(int exerciseType, SceneScreen* screen);
  // Through the parental gate to `screen`, whose back comes here.
  void OpenThroughGate(SceneScreen* screen, const char* titleId);
  void DriftLight();

  char m_counterText[64] = {};
};

}  // namespace tl
