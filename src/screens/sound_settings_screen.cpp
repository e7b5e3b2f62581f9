/*
 * Sets the three switches from the controller's mute settings on entry and writes each one back,
 * inverted, when its handler runs.
 */
#include "screens/sound_settings_screen.h"

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "platform/ui/toggle.h"
#include "ui/toggle_helper.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(SoundSettingsScreen);

void SoundSettingsScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  const SceneController* c = sceneController();
  // Nothing is refreshed on leaving; the switches are read again at the next entry.
  if (!value || !c) return;
  ToggleHelper::SetIsOn(m_musicToggle.get(), !c->muteMusic());
  ToggleHelper::SetIsOn(m_voiceToggle.get(), !c->muteVoice());
  ToggleHelper::SetIsOn(m_sfxToggle.get(), !c->muteSFX());
}

void SoundSettingsScreen::On_Music_Selected() {
  SceneController* c = sceneController();
  if (!c || !m_musicToggle) return;
  c->setMuteMusic(!m_musicToggle->isOn());
  // Asks the controller after the setter has run, so music starts only once it is unmuted;
  // switching off merely sets the mute.
  if (SoundPlayer* sound = c->soundPlayer(); sound && !c->muteMusic())
    sound->PlayMusic(m_music, true, true, kMusicFadeIn);
}

void SoundSettingsScreen::On_Voice_Selected() {
  if (SceneController* c = sceneController(); c && m_voiceToggle)
    c->setMuteVoice(!m_voiceToggle->isOn());
}

void SoundSettingsScreen::On_SFX_Selected() {
  if (SceneController* c = sceneController(); c && m_sfxToggle) c->setMuteSFX(!m_sfxToggle->isOn());
}

}  // namespace tl
