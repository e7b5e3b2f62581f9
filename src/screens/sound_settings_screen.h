#pragma once

#include "app/scene_screen.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace tl {

class Toggle;

// Three switches for music, voices and effects, reached from the menu without the gate: a
// switch is on while its sound plays, the inverse of the controller's mute.
class SoundSettingsScreen : public SceneScreen {
  TL_BEHAVIOUR(SoundSettingsScreen)

 public:
  Ref<Toggle> m_musicToggle, m_voiceToggle, m_sfxToggle;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_musicToggle", m_musicToggle);
    v.config("m_voiceToggle", m_voiceToggle);
    v.config("m_sfxToggle", m_sfxToggle);
  }

  template <class V>
  void VisitHandlers(V& v) {
    SceneScreen::VisitHandlers(v);
    v.handler("On_Music_Selected", &SoundSettingsScreen::On_Music_Selected);
    v.handler("On_Voice_Selected", &SoundSettingsScreen::On_Voice_Selected);
    v.handler("On_SFX_Selected", &SoundSettingsScreen::On_SFX_Selected);
  }

  void SetActive(bool value) override;
  // Music switched back on starts this screen's music again.
  void On_Music_Selected();
  void On_Voice_Selected();
  void On_SFX_Selected();
};

}  // namespace tl
