/*
 * Asks an arithmetic question and leads on to the next screen once it is answered. Open stores
 * both neighbours and the title before changing screen, and entry then draws the question and
 * clears the old state. Digits collect in m_typed, the text that is judged, while the label only
 * mirrors it. A right answer starts a countdown in Update that ends in the same confirmation as
 * the OK button. Success and going back each send one event with the failures so far.
 */
#include "screens/parental_gate_screen.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "app/scene_controller.h"
#include "audio/sound_player.h"
#include "platform/analytics.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui/label.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ParentalGateScreen);

void ParentalGateScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  if (!value) return;
  m_fails = 0;
  m_timeToLeave = 0;
  DrawQuestion();
  SetAnswerText("");
  const SceneController* c = sceneController();
  if (Label* title = m_title.get(); title && c)
    title->setText(m_titleId.empty() ? std::string() : c->GetText(m_titleId));
}

void ParentalGateScreen::DrawQuestion() {
  // Bounds configured the wrong way round still give a valid range.
  const int low = std::min(m_opMin, m_opMax), high = std::max(m_opMin, m_opMax);
  Random* random = Platform::Get().random.get();
  // The upper bound of Range is exclusive, hence the + 1: with 5 and 19 the call is Range(5, 20).
  // Without a generator the question is fixed at low and high, here 5 + 19 = 24.
  const int op1 = random ? random->Range(low, high + 1) : low;
  const int op2 = random ? random->Range(low, high + 1) : high;
  AskQuestion(op1, op2);
}

void ParentalGateScreen::AskQuestion(int op1, int op2) {
  m_op1 = op1;
  m_op2 = op2;
  const char* sign = m_operation == Operation::Mul ? " x " : " + ";
  m_questionText = std::to_string(m_op1) + sign + std::to_string(m_op2) + " = ";
  if (Label* q = m_question.get()) q->setText(m_questionText);
}

int ParentalGateScreen::ExpectedAnswer() const {
  return m_operation == Operation::Mul ? m_op1 * m_op2 : m_op1 + m_op2;
}

std::string ParentalGateScreen::AnswerText() const {
  return m_typed;
}

void ParentalGateScreen::SetAnswerText(const std::string& text) {
  m_typed = text;
  if (Label* a = m_answer.get()) a->setText(text);
}

bool ParentalGateScreen::IsAnswerRight() const {
  const std::string text = AnswerText();
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: from_chars has to stop exactly at the end without an error.
  // Leading zeros do not matter, so "024" matches 24.
  return !text.empty() && ec == std::errc() && ptr == end && value == ExpectedAnswer();
}

void ParentalGateScreen::On_digit_Selected(int digit) {
  const std::string text = AnswerText();
  if (digit < 0 || digit > 9 || text.size() >= size_t(kMaxDigits)) return;
  SetAnswerText(text + char('0' + digit));
  // For 24, typing 2 starts nothing and typing 4 starts the countdown, so no tap on OK is needed.
  if (IsAnswerRight()) m_timeToLeave = kAutoConfirmDelay;
}

void ParentalGateScreen::On_delete_Selected() {
  std::string text = AnswerText();
  if (text.empty()) return;
  text.pop_back();
  SetAnswerText(text);
}

void ParentalGateScreen::On_ok_Selected() {
  // Stops the countdown first, so a tap on OK during it is not followed by a second confirmation
  // from Update.
  m_timeToLeave = 0;
  if (IsAnswerRight()) {
    PlayEffect(m_rightAnswerSound);
    if (SceneController* c = sceneController()) c->GoToScreen(m_nextScreen.get());
    SendCustomEvent(true);
    return;
  }
  ++m_fails;
  SetAnswerText("");
  PlayEffect(m_wrongAnswerSound);
}

// Counted in fixed steps, one a frame, so the delay is the same however fast frames come.
void ParentalGateScreen::Update() {
  if (m_timeToLeave <= 0) return;
  m_timeToLeave -= Time::fixedDeltaTime();
  if (m_timeToLeave <= 0) On_ok_Selected();
}

void ParentalGateScreen::OnGoBack() {
  // A countdown still running must not lead on to the guarded screen after the user has turned
  // back.
  m_timeToLeave = 0;
  SendCustomEvent(false);
}

void ParentalGateScreen::PlayEffect(const AudioClipPtr& clip) const {
  const SceneController* c = sceneController();
  if (SoundPlayer* sound = c ? c->soundPlayer() : nullptr; sound && clip)
    sound->PlaySound(clip, false, true, 0);
}

void ParentalGateScreen::SendCustomEvent(bool success) const {
  Analytics* a = Platform::Get().analytics.get();
  if (!a) return;
  a->CustomEvent("parentalGate", {{"from", GetScreenShortName(m_prevScreen.get())},
                                  {"to", GetScreenShortName(m_nextScreen.get())},
                                  {"fails", m_fails},
                                  {"success", success}});
}

void ParentalGateScreen::Report(nlohmann::ordered_json& state) const {
  state["question"] = m_questionText;
  state["answer"] = AnswerText();
}

void ParentalGateScreen::Open(SceneScreen* prev, SceneScreen* next, std::string titleId) {
  m_prevScreen = prev;
  m_nextScreen = next;
  // The title key has to be in place before GoToScreen, because SetActive reads it on entry.
  m_titleId = std::move(titleId);
  if (SceneController* c = sceneController()) c->GoToScreen(this);
}

}  // namespace tl
