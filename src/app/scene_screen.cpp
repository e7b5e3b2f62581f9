/*
 * Carries a screen through being shown, hidden and left. GoBack hands over to the controller,
 * while SetActive switches the node and passes music and background to the sound player and
 * controller, doing without either if absent.
 */
#include "app/scene_screen.h"

#include <charconv>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "platform/node.h"

namespace tl {

namespace {
// The decimal number of name[at, at + length), when every character is a digit.
bool ReadNumber(const std::string& name, size_t at, size_t length, int& out) {
  if (at + length > name.size()) return false;
  const char* first = name.data() + at;
  const char* last = first + length;
  // from_chars alone would accept "3_" as 3 or take a minus sign, so each character is checked
  // first.
  for (const char* c = first; c != last; ++c)
    if (*c < '0' || *c > '9') return false;
  return std::from_chars(first, last, out).ec == std::errc();
}
}  // namespace

SceneController* SceneScreen::sceneController() {
  return SceneController::instance();
}

void SceneScreen::SetActive(bool value) {
  if (node()) node()->SetActive(value);
  SceneController* c = sceneController();
  SoundPlayer* sound = c ? c->soundPlayer() : nullptr;
  if (!value) {
    if (sound && m_music) sound->Stop(m_music, kMusicFadeOut);
    return;
  }
  if (sound) sound->PlayMusic(m_music, true, true, kMusicFadeIn);
  if (c) c->setBackground(m_background.get());
}

void SceneScreen::GoBack() {
  OnGoBack();
  if (SceneController* c = sceneController()) c->GoToScreen(m_prevScreen.get());
}

std::string SceneScreen::GetScreenShortName(const SceneScreen* screen) {
  if (!screen || !screen->node()) return "null";
  const std::string& name = screen->node()->name();
  int number = 0;
  // Two digits are tried first, or "Screen12" would become "P1". "Screen3_Menu" fails that and
  // gives "P3"; "Screen07" gives "P7".
  if (name.size() >= 7 && (ReadNumber(name, 6, 2, number) || ReadNumber(name, 6, 1, number)))
    return "P" + std::to_string(number);
  return name;
}

}  // namespace tl
