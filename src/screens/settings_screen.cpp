/*
 * Fills the controls from the controller and writes the user's choices back to it. SetActive runs
 * Activate with m_isActivating raised, so handlers that run meanwhile set no change flag and play
 * no click. Most list handlers go through Change, which swaps the option pictures around the
 * controller's setter; the language handler refills the controls instead, as their texts depend on
 * it. The settings themselves live in the controller, while this screen keeps just the change
 * flags, which gather until OnGoBack sends them as one event and clears them.
 */
#include "screens/settings_screen.h"

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "platform/analytics.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/toggle.h"
#include "screens/choose_avatar_screen.h"
#include "screens/choose_difficulty_level_screen.h"
#include "screens/choose_font_screen.h"
#include "screens/choose_language_screen.h"
#include "ui/dropdown_helper.h"
#include "ui/list_ids.h"
#include "ui/text_id.h"
#include "ui/toggle_helper.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(SettingsScreen);

namespace {
using Lock = SceneController::DifficultyLockType;
using Preset = SceneController::DifficultyPreset;
// The glyph sound tracks are kept per exercise type. This screen treats the two letter cases as
// one setting: it reads the upper case and writes both.
constexpr int kUpperCase = int(SceneController::ExerciseType::ABC);
constexpr int kLowerCase = int(SceneController::ExerciseType::abc);

void Show(Node* node, bool show) {
  if (node) node->SetActive(show);
}
void SetText(Label* label, const std::string& text) {
  if (label) label->setText(text);
}
// The list screen's text and picture of its option in use, on the button that opens it.
void ShowChoice(Node* button, ChooseScreen* screen) {
  if (!button || !screen) return;
  screen->SetControlText(button, screen->GetSelectedControlIndex());
  screen->SetControlImage(button, screen->GetSelectedControlIndex());
}
std::shared_ptr<Picture> ChildPicture(const Node* node, const std::string& name) {
  // The name X looks for a child called "Image X". Without that child, or without an Image on it,
  // the option has no picture.
  const Node* child = node->Find("Image " + name);
  const Image* image = child ? child->GetBehaviour<Image>() : nullptr;
  return image ? image->m_sprite : nullptr;
}
}  // namespace

void SettingsScreen::OnCreate() {
  const SceneController* c = sceneController();
  if (!c) return;
  // The language options are filled in here only; ShowLanguage later just moves the selection,
  // while the other lists are refilled at each activation.
  FillDropdown(m_languagesDropdown.get(), c->text.availableLanguageNames,
               c->text.availableLanguageIds, c->selectedLanguage());
}

void SettingsScreen::FillDropdown(Node* dropdown, const std::vector<std::string>& texts,
                                  const std::vector<std::string>& pictureNames, int selected) {
  Dropdown* list = DropdownHelper::GetDropdown(dropdown);
  if (!list) return;
  ListIds* localizer = dropdown->GetBehaviour<ListIds>();
  const SceneController* c = sceneController();
  std::vector<std::string> keys = ListIds::ToTextIds(texts);
  std::vector<std::shared_ptr<Picture>> pictures;
  // Starting from blank options keeps texts and pictures of the former list from surviving a
  // refill.
  list->m_options.assign(texts.size(), DropdownOption{});
  for (size_t k = 0; k < texts.size(); ++k) {
    // Localized at once, so the list never shows a bare id for a frame.
    list->m_options[k].m_text = localizer && c ? c->GetText(keys[k]) : texts[k];
    // There may be fewer names than texts: with three texts and two names, the third option stays
    // without a picture.
    if (k < pictureNames.size())
      list->m_options[k].m_image = ChildPicture(dropdown, pictureNames[k]);
    // Options without a picture are left out, so this list can be shorter than the keys and its
    // positions need not match the option indexes.
    if (list->m_options[k].m_image) pictures.push_back(list->m_options[k].m_image);
  }
  // The keys are moved away here, so this has to follow the loop that reads them.
  if (localizer) localizer->SetTextIds(std::move(keys), std::move(pictures));
  // The index refers to the new options, so it is set after them. The refresh is needed even when
  // the index stays the same, because the text behind it may have changed.
  DropdownHelper::SetValue(list, selected);
  list->RefreshShownValue();
}

void SettingsScreen::SetActive(bool value) {
  // Raised before the base call and lowered after the filling, so a handler set off by either is
  // not counted as the user's change.
  m_isActivating = true;
  SceneScreen::SetActive(value);
  Activate(value);
  m_isActivating = false;
}

void SettingsScreen::Activate(bool value) {
  // This test also covers the Show methods below, most of which use the controller without
  // checking it again.
  if (!sceneController()) return;
  if (value) {
    ShowProfile();
    ShowLanguage();
    ShowFont();
    ShowOptionLists();
    ShowDifficulty();
    ShowLocks();
    ShowGlyphSoundToggles();
  }
  // Runs last and in both directions: entering shows the pictures of the current options, leaving
  // does nothing but hide them.
  ShowCurrentImages(value);
}

void SettingsScreen::ShowProfile() {
  const SceneController* c = sceneController();
  SetText(m_profileName.get(), c->profileName());
  ChooseAvatarScreen* avatars = m_avatarScreen.get();
  // The profile's text and picture both come from the avatar screen, so without it just the name
  // is shown.
  if (!avatars) return;
  SetText(m_profileText.get(), avatars->GetProfileText(c->selectedProfile()));
  if (Image* image = m_profileImage.get())
    image->setSprite(avatars->GetAvatarSprite(c->selectedProfileImage()));
}

void SettingsScreen::ShowLanguage() {
  DropdownHelper::SetValue(m_languagesDropdown.get(), sceneController()->selectedLanguage());
  ShowChoice(m_languagesButton.get(), m_languagesScreen.get());
}

void SettingsScreen::ShowFont() {
  const SceneController* c = sceneController();
  FillDropdown(m_fontsDropdown.get(), c->data.availableFonts, c->data.availableFonts,
               c->selectedFont());
  ShowChoice(m_fontsButton.get(), m_fontsScreen.get());
}

void SettingsScreen::ShowOptionLists() {
  const SceneController* c = sceneController();
  FillDropdown(m_letterFormationDropdown.get(), c->data.letterFormationRules,
               c->data.letterFormationRules, c->letterFormation());
  FillDropdown(m_handDropdown.get(), c->data.handOptions, c->data.handOptions, c->selectedHand());
  FillDropdown(m_lineGuidesDropdown.get(), c->data.lineGuidesOptions, c->data.lineGuidesOptions,
               c->selectedLineGuides());
}

void SettingsScreen::ShowDifficulty() {
  const SceneController* c = sceneController();
  const Lock lock = c->m_difficultyLockType;
  // Both level locks share the level controls. The preset list belongs to Lock::Preset, and under
  // a lock type that is none of these three the level list, its button and the preset list are all
  // hidden.
  const bool byLevel = lock == Lock::FixedLevel || lock == Lock::MaxLevel;
  const std::vector<std::string> levels = c->GetDifficultyLevelIds();
  FillDropdown(m_difficultyLevelsDropdown.get(), levels, levels, c->selectedDifficultyLevel());
  // The button takes precedence over the list: under FixedLevel with a button present, the button
  // shows and the list stays hidden, though it is still filled.
  Show(m_difficultyLevelsDropdown.get(), byLevel && !m_difficultyLevelsButton);
  Show(m_difficultyLevelsButton.get(), byLevel);
  ShowChoice(m_difficultyLevelsButton.get(), m_difficultyLevelsScreen.get());
  const std::vector<std::string> presets = c->GetDifficultyPresetIds();
  FillDropdown(m_difficultyPresetsDropdown.get(), presets, presets,
               int(c->selectedDifficultyPreset()));
  Show(m_difficultyPresetsDropdown.get(), lock == Lock::Preset);
}

void SettingsScreen::ShowLocks() {
  ToggleHelper::SetIsOn(m_childLock.get(), sceneController()->childLocked());
  // Each activation, a language change included, arms the guard again. The button is disabled
  // directly, so this does not depend on the toggle's handler running.
  ToggleHelper::SetIsOn(m_resetLock.get(), true);
  if (Button* reset = m_resetButton.get()) reset->setInteractable(false);
  Show(m_resetProgressPanel.get(), false);
}

void SettingsScreen::ShowGlyphSoundToggles() {
  const SceneController* c = sceneController();
  for (int track = 0; track < int(m_glyphSoundToggles.size()); ++track) {
    Toggle* toggle = m_glyphSoundToggles[size_t(track)].get();
    if (!toggle) continue;
    // A track the controller does not offer hides its toggle; the on state is set regardless.
    toggle->node()->SetActive(c->IsGlyphsAudioTrackAvailable(track, kUpperCase));
    ToggleHelper::SetIsOn(toggle, c->IsGlyphsAudioTrackActive(track, kUpperCase));
  }
}

// Works out the pictures from the controller's present selection, so it must be called with false
// before a setting changes and with true afterwards. Needs a controller; Activate and Change check
// for one first.
void SettingsScreen::ShowCurrentImages(bool show) {
  const SceneController* c = sceneController();
  ShowCurrentImage(show, m_languagesDropdown.get(), c->GetSelectedLanguageId());
  ShowCurrentImage(show, m_fontsDropdown.get(), c->GetSelectedFontName());
  ShowCurrentImage(show, m_letterFormationDropdown.get(), c->GetSelectedLetterFormationId());
  ShowCurrentImage(show, m_handDropdown.get(), c->GetSelectedHandId());
  ShowCurrentImage(show, m_lineGuidesDropdown.get(), c->GetSelectedLineGuidesId());
  ShowCurrentImage(show, m_difficultyLevelsDropdown.get(), c->GetSelectedDifficultyLevelId());
  ShowCurrentImage(show, m_difficultyPresetsDropdown.get(), c->GetSelectedDifficultyPresetId());
}

void SettingsScreen::ShowCurrentImage(bool show, Node* dropdown, const std::string& imageSuffix) {
  if (Node* picture = dropdown ? dropdown->Find("Image " + imageSuffix) : nullptr)
    picture->SetActive(show);
}

template <class Apply>
void SettingsScreen::Change(bool& flag, Apply apply) {
  // For a font change from F to G, this hides "Image F", applies the choice, then shows "Image G".
  // Applying first would make the hiding step look for G and leave F's picture visible.
  if (!sceneController()) return;
  if (!m_isActivating) flag = true;
  ShowCurrentImages(false);
  apply(*sceneController());
  ShowCurrentImages(true);
  PlayClick();
}

void SettingsScreen::On_Font_Selected(int) {
  Change(m_fontChanged, [&](SceneController& c) {
    c.setSelectedFont(DropdownHelper::GetValue(m_fontsDropdown.get()));
  });
}

// The controls are refilled in place rather than by hiding and showing the screen, so its
// music and background carry on through the change.
void SettingsScreen::On_Language_Selected(int) {
  SceneController* c = sceneController();
  if (!c) return;
  if (!m_isActivating) m_langChanged = true;
  // Refilling touches the other controls too, so their handlers must not count as choices. The
  // language flag is therefore set before this line.
  m_isActivating = true;
  // Hides the pictures of the old selection while the controller still names it.
  Activate(false);
  c->setSelectedLanguage(DropdownHelper::GetValue(m_languagesDropdown.get()));
  Activate(true);
  // Lowered before PlayClick, which stays silent while it is raised.
  m_isActivating = false;
  PlayClick();
}

void SettingsScreen::On_Formation_Selected(int) {
  Change(m_formChanged, [&](SceneController& c) {
    c.setLetterFormation(DropdownHelper::GetValue(m_letterFormationDropdown.get()));
  });
}

void SettingsScreen::On_Hand_Selected(int) {
  Change(m_handChanged, [&](SceneController& c) {
    c.setSelectedHand(DropdownHelper::GetValue(m_handDropdown.get()));
  });
}

void SettingsScreen::On_LineGuides_Selected(int) {
  Change(m_linesChanged, [&](SceneController& c) {
    c.setSelectedLineGuides(DropdownHelper::GetValue(m_lineGuidesDropdown.get()));
  });
}

void SettingsScreen::On_DifficultyLevel_Selected(int) {
  Change(m_diffChanged, [&](SceneController& c) {
    c.setSelectedDifficultyLevel(DropdownHelper::GetValue(m_difficultyLevelsDropdown.get()));
  });
}

void SettingsScreen::On_DifficultyPreset_Selected(int) {
  Change(m_diffChanged, [&](SceneController& c) {
    const int value = DropdownHelper::GetValue(m_difficultyPresetsDropdown.get());
    // Any value other than Hard's becomes Easy, so the controller gets one of these two presets
    // whatever the list holds.
    c.setSelectedDifficultyPreset(value == int(Preset::Hard) ? Preset::Hard : Preset::Easy);
  });
}

void SettingsScreen::On_ChildLock_Selected(int) {
  SceneController* c = sceneController();
  // A toggle that already agrees with the controller is no change, so setting it from the stored
  // value raises no flag and writes nothing back.
  if (!c || !m_childLock || m_childLock->isOn() == c->childLocked()) return;
  if (!m_isActivating) m_lockChanged = true;
  c->setChildLocked(m_childLock->isOn());
}

void SettingsScreen::Open(SceneScreen* screen) {
  if (!screen) return;
  // Set before the switch, so that the opened screen already knows this one as its previous screen
  // when it is entered.
  screen->m_prevScreen = this;
  if (SceneController* c = sceneController()) c->GoToScreen(screen);
}

void SettingsScreen::On_Font_Pressed() {
  Open(m_fontsScreen.get());
}

void SettingsScreen::On_Language_Pressed() {
  Open(m_languagesScreen.get());
}

void SettingsScreen::On_DifficultyLevel_Pressed() {
  Open(m_difficultyLevelsScreen.get());
}

void SettingsScreen::On_avatar_Selected() {
  if (!m_isActivating) m_avatarChanged = true;
  Open(m_avatarScreen.get());
}

void SettingsScreen::On_ResetLock_Selected() {
  if (Button* reset = m_resetButton.get(); reset && m_resetLock)
    reset->setInteractable(!m_resetLock->isOn());
}

void SettingsScreen::On_ResetProgress_Selected() {
  // Records the request rather than its outcome: answering OnNo leaves the flag set.
  if (!m_isActivating) m_resetChanged = true;
  if (!m_resetProgressPanel) {
    // With no panel to ask on, the request itself is taken as the confirmation.
    OnYes();
    return;
  }
  if (const SceneController* c = sceneController())
    SetText(m_popupProfileName.get(), c->profileName());
  m_resetProgressPanel->SetActive(true);
}

void SettingsScreen::OnYes() {
  if (SceneController* c = sceneController()) c->ResetProgression();
  Show(m_resetProgressPanel.get(), false);
}

void SettingsScreen::OnNo() {
  Show(m_resetProgressPanel.get(), false);
}

void SettingsScreen::SetGlyphSoundTrack(int track) {
  SceneController* c = sceneController();
  // The index is not checked: track must be 0 or 1, as the two handlers below pass it.
  const Toggle* toggle = m_glyphSoundToggles[size_t(track)].get();
  if (!c || !toggle) return;
  c->SetGlyphsAudioTrackActive(track, toggle->isOn(), kUpperCase);
  // Writing both cases keeps them equal, so the upper case read by ShowGlyphSoundToggles speaks
  // for both.
  c->SetGlyphsAudioTrackActive(track, toggle->isOn(), kLowerCase);
}

void SettingsScreen::On_letter_name_Selected() {
  SetGlyphSoundTrack(0);
}

void SettingsScreen::On_letter_sound_Selected() {
  SetGlyphSoundTrack(1);
}

void SettingsScreen::PlayClick() const {
  const SceneController* c = sceneController();
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr; sound && m_clickSound && !m_isActivating)
    sound->PlaySound(m_clickSound);
}

void SettingsScreen::OnGoBack() {
  // The event reads the flags, so it must be sent before they are cleared. SetActive does not
  // clear them.
  SendCustomEvent();
  ClearFlags();
}

void SettingsScreen::ClearFlags() {
  m_langChanged = m_handChanged = m_fontChanged = m_formChanged = m_diffChanged = m_lockChanged =
      m_linesChanged = m_avatarChanged = m_resetChanged = false;
}

void SettingsScreen::SendCustomEvent() const {
  Analytics* a = Platform::Get().analytics.get();
  if (!a) return;
  // True only when no flag is set. An avatar change has no entry of its own in the event but still
  // makes this false.
  const bool nothing =
      !(m_langChanged || m_handChanged || m_fontChanged || m_formChanged || m_diffChanged ||
        m_lockChanged || m_linesChanged || m_avatarChanged || m_resetChanged);
  a->CustomEvent("gameSettings", {{"childLock", m_lockChanged},
                                  {"language", m_langChanged},
                                  {"hand", m_handChanged},
                                  {"font", m_fontChanged},
                                  {"formation", m_formChanged},
                                  {"difficulty", m_diffChanged},
                                  {"lineGuides", m_linesChanged},
                                  {"reset", m_resetChanged},
                                  {"nothing", nothing}});
}

}  // namespace tl
