#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/audio_clip.h"
#include "platform/behaviour.h"
#include "platform/fields.h"
#include "platform/node.h"
#include "platform/object.h"

namespace tl {

class SceneController;

// The base of every screen: a node of the display tree with the screen's controls, the
// background shown and the music played while it is current, and the screen its back action
// returns to. Exactly one screen is current; the controller switches them with GoToScreen.
// Screens are made with the app and only ever shown and hidden. The base stands beside the
// controller because the controller navigates with it and screens on every floor above it
// (the exercise, the mini-games, the menus) derive from it.
class SceneScreen : public Behaviour {
 public:
  // None keeps the background of the screen before.
  Ref<Node> m_background;
  // None plays nothing and stops nothing.
  AudioClipPtr m_music;
  // Where GoBack leads; none stays here.
  Ref<SceneScreen> m_prevScreen;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_background", m_background);
    v.config("m_music", m_music);
    v.config("m_prevScreen", m_prevScreen);
  }

  // Shows or hides the screen. Every override calls the base first. Showing starts the music
  // (looped, never twice at once, fading in over a second) and switches the background;
  // hiding fades the music out over half a second.
  virtual void SetActive(bool value);
  // The back action: OnGoBack, then to m_prevScreen.
  virtual void GoBack();
  // Adds what the screen shows to a run's report (`--report`), one entry per fact, under the
  // screen's own keys; the base adds nothing.
  virtual void Report(nlohmann::ordered_json& /*state*/) const {}
  // Bound to back buttons in scene files.
  void On_Back_Selected() { GoBack(); }

  template <class V>
  void VisitHandlers(V& v) {
    v.handler("On_Back_Selected", &SceneScreen::On_Back_Selected);
  }

  // The controller's instance; none before it has started.
  static SceneController* sceneController();

  // The name analytics events give a screen: "null" for none; "P" and the number when the
  // node's name has a digit at position 6 (two digits at 6 and 7 read as one number);
  // otherwise the node's name.
  static std::string GetScreenShortName(const SceneScreen* screen);

 protected:
  // The creation step: the first activation of the screen's node wakes it, so it runs once,
  // before the screen is first shown (or at load for a screen active in its scene file).
  // Screens set themselves up in OnCreate rather than in Awake.
  void Awake() override { OnCreate(); }
  virtual void OnCreate() {}
  // Runs in GoBack before leaving.
  virtual void OnGoBack() {}

 public:
  static constexpr float kMusicFadeIn = 1.0f;
  static constexpr float kMusicFadeOut = 0.5f;
};

}  // namespace tl
