#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/scene_screen.h"
#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace tl {

class Button;
class ChooseAvatarScreen;
class ChooseDifficultyLevelScreen;
class ChooseFontScreen;
class ChooseLanguageScreen;
class Image;
class Label;
class Node;
class Toggle;

// The selected profile's settings: avatar and name, language, glyph font, stroke order, hand,
// line guides, difficulty (a level or a preset, as the difficulty lock says), the child lock,
// the glyph-sound tracks and a guarded reset of the profile's progress. Entering fills every
// control from the controller without that counting as a choice; each change is applied and
// saved at once; leaving reports what changed. Every field may be absent but the avatar screen.
class SettingsScreen : public SceneScreen {
  TL_BEHAVIOUR(SettingsScreen)

 public:
  Ref<Node> m_resetProgressPanel;
  Ref<ChooseAvatarScreen> m_avatarScreen;
  Ref<ChooseLanguageScreen> m_languagesScreen;
  Ref<ChooseFontScreen> m_fontsScreen;
  Ref<ChooseDifficultyLevelScreen> m_difficultyLevelsScreen;
  AudioClipPtr m_clickSound;
  Ref<Toggle> m_childLock;
  Ref<Image> m_profileImage;
  Ref<Label> m_profileText;
  Ref<Label> m_profileName;
  // Nodes with a drop-down list; each may have per option a child "Image " + the option's id.
  Ref<Node> m_languagesDropdown, m_fontsDropdown, m_letterFormationDropdown, m_handDropdown,
      m_lineGuidesDropdown, m_difficultyLevelsDropdown, m_difficultyPresetsDropdown;
  // Open the list screens and show the current choice.
  Ref<Node> m_languagesButton, m_fontsButton, m_difficultyLevelsButton;
  Ref<Label> m_popupProfileName;
  Ref<Toggle> m_resetLock;
  Ref<Button> m_resetButton;
  // Track 0 says the glyph's name, track 1 its sound.
  std::array<Ref<Toggle>, 2> m_glyphSoundToggles;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_resetProgressPanel", m_resetProgressPanel);
    v.config("m_avatarScreen", m_avatarScreen);
    v.config("m_languagesScreen", m_languagesScreen);
    v.config("m_fontsScreen", m_fontsScreen);
    v.config("m_difficultyLevelsScreen", m_difficultyLevelsScreen);
    v.config("m_clickSound", m_clickSound);
    v.config("m_childLock", m_childLock);
    v.config("m_profileImage", m_profileImage);
    v.config("m_profileText", m_profileText);
    v.config("m_profileName", m_profileName);
    v.config("m_languagesDropdown", m_languagesDropdown);
    v.config("m_fontsDropdown", m_fontsDropdown);
    v.config("m_letterFormationDropdown", m_letterFormationDropdown);
    v.config("m_handDropdown", m_handDropdown);
    v.config("m_lineGuidesDropdown", m_lineGuidesDropdown);
    v.config("m_difficultyLevelsDropdown", m_difficultyLevelsDropdown);
    v.config("m_difficultyPresetsDropdown", m_difficultyPresetsDropdown);
    v.config("m_languagesButton", m_languagesButton);
    v.config("m_fontsButton", m_fontsButton);
    v.config("m_difficultyLevelsButton", m_difficultyLevelsButton);
    v.config("m_popupProfileName", m_popupProfileName);
    v.config("m_resetLock", m_resetLock);
    v.config("m_resetButton", m_resetButton);
    v.config("m_glyphSoundToggles", m_glyphSoundToggles);
  }

  template <class V>
  void VisitHandlers(V& v) {
    SceneScreen::VisitHandlers(v);
    v.handler("On_Font_Selected", &SettingsScreen::On_Font_Selected);
    v.handler("On_Language_Selected", &SettingsScreen::On_Language_Selected);
    v.handler("On_Formation_Selected", &SettingsScreen::On_Formation_Selected);
    v.handler("On_Hand_Selected", &SettingsScreen::On_Hand_Selected);
    v.handler("On_LineGuides_Selected", &SettingsScreen::On_LineGuides_Selected);
    v.handler("On_DifficultyLevel_Selected", &SettingsScreen::On_DifficultyLevel_Selected);
    v.handler("On_DifficultyPreset_Selected", &SettingsScreen::On_DifficultyPreset_Selected);
    v.handler("On_ChildLock_Selected", &SettingsScreen::On_ChildLock_Selected);
    v.handler("On_Font_Pressed", &SettingsScreen::On_Font_Pressed);
    v.handler("On_Language_Pressed", &SettingsScreen::On_Language_Pressed);
    v.handler("On_DifficultyLevel_Pressed", &SettingsScreen::On_DifficultyLevel_Pressed);
    v.handler("On_avatar_Selected", &SettingsScreen::On_avatar_Selected);
    v.handler("On_ResetLock_Selected", &SettingsScreen::On_ResetLock_Selected);
    v.handler("On_ResetProgress_Selected", &SettingsScreen::On_ResetProgress_Selected);
    v.handler("OnYes", &SettingsScreen::OnYes);
    v.handler("OnNo", &SettingsScreen::OnNo);
    v.handler("On_letter_name_Selected", &SettingsScreen::On_letter_name_Selected);
    v.handler("On_letter_sound_Selected", &SettingsScreen::On_letter_sound_Selected);
  }

  void SetActive(bool value) override;

  // The lists' and the child lock's changes; the argument is not used, the control is read.
  void On_Font_Selected(int unused);
  // Rebuilds every control in the new language at once.
  void On_Language_Selected(int unused);
  void On_Formation_Selected(int unused);
  void On_Hand_Selected(int unused);
  void On_LineGuides_Selected(int unused);
  void On_DifficultyLevel_Selected(int unused);
  void On_DifficultyPreset_Selected(int unused);
  void On_ChildLock_Selected(int unused);
  void On_Font_Pressed();
  void On_Language_Pressed();
  void On_DifficultyLevel_Pressed();
  // Opens the avatar screen; counts as a change even when nothing is changed there.
  void On_avatar_Selected();
  // The reset button is usable exactly while the lock is off.
  void On_ResetLock_Selected();
  // Asks for confirmation on the panel, or resets at once without one.
  void On_ResetProgress_Selected();
  void OnYes();
  void OnNo();
  void On_letter_name_Selected();
  void On_letter_sound_Selected();

  // Replaces the list's options by `texts` (localized when the node keeps its list in the
  // selected language), with the pictures of the node's children "Image " + name when names
  // are given, and chooses `selected` without that counting as a choice.
  static void FillDropdown(Node* dropdown, const std::vector<std::string>& texts,
                           const std::vector<std::string>& pictureNames, int selected);

 protected:
  void OnCreate() override;
  void OnGoBack() override;

 private:
  // Fills (true) or leaves (false) the controls, in a fixed order.
  void Activate(bool value);
  void ShowProfile();
  void ShowLanguage();
  void ShowFont();
  void ShowOptionLists();
  void ShowDifficulty();
  void ShowLocks();
  void ShowGlyphSoundToggles();
  // Shows or hides the current option's picture in every list.
  void ShowCurrentImages(bool show);
  static void ShowCurrentImage(bool show, Node* dropdown, const std::string& imageSuffix);
  // The common steps of a list's change: the flag, the pictures around applying, the click.
  template <class Apply>
  void Change(bool& flag, Apply apply);
  void SetGlyphSoundTrack(int track);
  void Open(SceneScreen* screen);
  void PlayClick() const;
  void SendCustomEvent() const;
  void ClearFlags();

  bool m_isActivating = false;  // filling the controls: changes are not the user's
  // What the user changed since entering; cleared when leaving.
  bool m_langChanged = false, m_handChanged = false, m_fontChanged = false, m_formChanged = false,
       m_diffChanged = false, m_lockChanged = false, m_linesChanged = false,
       m_avatarChanged = false, m_resetChanged = false;
};

}  // namespace tl
