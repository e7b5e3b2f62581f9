/*
 * Runs the hub: each entry fills in the profile's points, name and avatar from the scene
 * controller, and each tap sends the controller to another screen. A glyph set is chosen by
 * storing its exercise type and then changing screen, while the parents' area and more games open
 * through the parental gate. Edited names go back to the controller, where the next entry reads
 * them again. Between taps, Update keeps a light wandering over the visible area. Without a
 * controller the taps do nothing.
 */
#include "screens/main_menu_screen.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/scene_controller.h"
#include "motion/target_animation.h"
#include "platform/analytics.h"
#include "platform/camera.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "screens/choose_avatar_screen.h"
#include "screens/parental_gate_screen.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(MainMenuScreen);

void MainMenuScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  if (!value) {
    // Leaving makes the light's own origin its target again, so the last random spot is not kept
    // as its goal.
    if (TargetAnimation* light = pointLight.get()) light->m_target = light->m_origin;
    return;
  }
  const SceneController* c = sceneController();
  if (!c) return;
  UpdateProgressionCounter();
  SetInputValue(m_inputProfileName.get(), c->profileName());
  if (Image* avatar = m_profileImage.get(); avatar && m_avatarScreen)
    avatar->setSprite(m_avatarScreen->GetAvatarSprite(c->selectedProfileImage()));
}

void MainMenuScreen::UpdateProgressionCounter() {
  Label* counter = m_progressionCounter.get();
  const SceneController* c = sceneController();
  if (!counter || !c) return;
  // With a size of 40 and 125 points the text is "<mspace=40>125</mspace>"; with size 0 it is just
  // "125". snprintf cuts anything longer than the buffer and still ends it with a null.
  if (m_letterFixedSize > 0)
    std::snprintf(m_counterText, sizeof m_counterText, "<mspace=%g>%d</mspace>",
                  double(m_letterFixedSize), c->GetPointsCount());
  else
    std::snprintf(m_counterText, sizeof m_counterText, "%d", c->GetPointsCount());
  counter->setText(m_counterText);
}

void MainMenuScreen::Report(nlohmann::ordered_json& state) const {
  const SceneController* c = sceneController();
  if (!c) return;
  state["profileName"] = c->profileName();
  state["avatar"] = c->selectedProfileImage();
  state["points"] = c->GetPointsCount();
}

void MainMenuScreen::Update() {
  DriftLight();
}

void MainMenuScreen::DriftLight() {
  TargetAnimation* light = pointLight.get();
  const Camera* view = Camera::main();
  // A new target is drawn only once the light has come to rest; drawing one every frame would make
  // it jitter instead of drift. Without a random generator it stays where it is.
  if (!light || light->isMoving() || !view || !Platform::Get().random) return;
  Random& random = *Platform::Get().random;
  const Vec3 low = view->ScreenToWorldPoint({0, 0, 0});
  const Vec3 high =
      view->ScreenToWorldPoint({float(view->pixelWidth()), float(view->pixelHeight()), 0});
  // Each axis is drawn separately between the view's bottom-left and top-right corners. With low.x
  // = -4 and high.x = 4, a draw of 0.75 gives -4 + 0.75 * 8 = 2.
  light->m_target = Vec3(low.x + random.Range(0.0f, 1.0f) * (high.x - low.x),
                         low.y + random.Range(0.0f, 1.0f) * (high.y - low.y), low.z);
}

void MainMenuScreen::OpenSet(int exerciseType, SceneScreen* screen) {
  SceneController* c = sceneController();
  if (!c) return;
  // Stored before the change of screen, so the set is already known when the next screen is
  // entered.
  c->exerciseType = SceneController::ExerciseType(exerciseType);
  c->GoToScreen(screen);
}

void MainMenuScreen::On_ABC_Selected() {
  OpenSet(int(SceneController::ExerciseType::ABC), m_nextScreen.get());
}
void MainMenuScreen::On_abc_Selected() {
  OpenSet(int(SceneController::ExerciseType::abc), m_nextScreen.get());
}
void MainMenuScreen::On_123_Selected() {
  OpenSet(int(SceneController::ExerciseType::num), m_nextScreen.get());
}
void MainMenuScreen::On_sign_Selected() {
  OpenSet(int(SceneController::ExerciseType::sign), m_nextScreen.get());
}
void MainMenuScreen::On_custom_Selected() {
  OpenSet(int(SceneController::ExerciseType::custom), m_customGlyphsetScreen.get());
}

void MainMenuScreen::OpenThroughGate(SceneScreen* screen, const char* titleId) {
  // The gate stores this screen as its own way back and does not touch the target's, so the
  // target's is set here, before the gate leads on to it.
  if (screen) screen->m_prevScreen = this;
  if (ParentalGateScreen* gate = m_parentalGateScreen.get()) gate->Open(this, screen, titleId);
}

void MainMenuScreen::On_settings_Selected() {
  SceneController* c = sceneController();
  SceneScreen* settings = m_settingsScreen.get();
  if (!c) return;
  // Settings need the gate only while the child lock is on; the parents' area and more games pass
  // through it regardless.
  if (c->childLocked()) {
    OpenThroughGate(settings, "TEXT_ID_P4_TITLE_SETTINGS");
    return;
  }
  if (settings) settings->m_prevScreen = this;
  c->GoToScreen(settings);
}

void MainMenuScreen::On_sound_Selected() {
  if (SceneController* c = sceneController()) c->GoToScreen(m_soundSettingsScreen.get());
}

void MainMenuScreen::On_parents_Selected() {
  OpenThroughGate(m_parentSettingsScreen.get(), "TEXT_ID_PAR_PARENTS");
}

void MainMenuScreen::On_more_games_Selected() {
  OpenThroughGate(m_moreGamesScreen.get(), "TEXT_ID_MORE_GAMES");
}

void MainMenuScreen::On_avatar_Selected() {
  ChooseAvatarScreen* avatars = m_avatarScreen.get();
  if (avatars) avatars->m_prevScreen = this;
  if (SceneController* c = sceneController()) c->GoToScreen(avatars);
}

void MainMenuScreen::On_ProfileName_EndEdit(const std::string&) {
  SceneController* c = sceneController();
  if (!m_inputProfileName || !c) return;
  const std::string name = GetInputValue(m_inputProfileName.get());
  // The event goes out before the name is stored, because "changed" compares the new text with the
  // old name. In the other order it would be false every time.
  if (Analytics* a = Platform::Get().analytics.get())
    a->CustomEvent("profileName", {{"changed", name != c->profileName()}});
  c->setProfileName(name);
}

std::string MainMenuScreen::GetInputValue(const Node* node) {
  const InputField* field = node ? node->GetBehaviour<InputField>() : nullptr;
  return field ? field->text() : std::string();
}

void MainMenuScreen::SetInputValue(Node* node, const std::string& value) {
  InputField* field = node ? node->GetBehaviour<InputField>() : nullptr;
  if (!field) return;
  UiEvent<std::string>& changed = field->m_onValueChanged;
  // Filling the field from code would otherwise count as a change made by the user. The listeners'
  // earlier states are not remembered: after the call each persistent one is RuntimeOnly.
  for (int i = 0; i < changed.persistentCount(); ++i)
    changed.SetPersistentListenerState(i, UiEventCallState::Off);
  field->setText(value);
  for (int i = 0; i < changed.persistentCount(); ++i)
    changed.SetPersistentListenerState(i, UiEventCallState::RuntimeOnly);
}

}  // namespace tl
