#pragma once

#include <string>

#include "app/scene_screen.h"
#include "platform/audio_clip.h"
#include "platform/fields.h"
#include "platform/object.h"

namespace tl {

class Label;

// The gate in front of the screens for adults: a sum (or a product) of two numbers that a
// young child cannot work out, typed on a keypad. Whoever opens it says where it leads
// (m_nextScreen), where its back goes (m_prevScreen) and the title it shows (a text key). Each
// entry draws a new question from the platform's random generator; wrong answers are counted
// for the event but never lock the gate.
class ParentalGateScreen : public SceneScreen {
  TL_BEHAVIOUR(ParentalGateScreen)

 public:
  enum class Operation { Add = 0, Mul = 1 };

  Ref<SceneScreen> m_nextScreen;
  // Empty: the title is left blank.
  std::string m_titleId;
  Ref<Label> m_title;
  Ref<Label> m_question;
  // Shows the digits typed so far.
  Ref<Label> m_answer;
  AudioClipPtr m_wrongAnswerSound, m_rightAnswerSound;
  Operation m_operation = Operation::Add;
  // Both operands are drawn from [m_opMin, m_opMax].
  int m_opMin = 5, m_opMax = 19;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_nextScreen", m_nextScreen);
    v.config("m_titleId", m_titleId);
    v.config("m_title", m_title);
    v.config("m_question", m_question);
    v.config("m_answer", m_answer);
    v.config("m_wrongAnswerSound", m_wrongAnswerSound);
    v.config("m_rightAnswerSound", m_rightAnswerSound);
    v.config("m_operation", m_operation);
    v.config("m_opMin", m_opMin);
    v.config("m_opMax", m_opMax);
  }

  template <class V>
  void VisitHandlers(V& v) {
    SceneScreen::VisitHandlers(v);
    v.handler("On_digit_Selected", &ParentalGateScreen::On_digit_Selected);
    v.handler("On_delete_Selected", &ParentalGateScreen::On_delete_Selected);
    v.handler("On_ok_Selected", &ParentalGateScreen::On_ok_Selected);
  }

  // Entering draws a new question and forgets the answer, the failures and the countdown.
  void SetActive(bool value) override;
  void Update() override;
  // Appends the digit (0 to 9) unless the answer is full; the right answer starts the
  // automatic confirmation.
  void On_digit_Selected(int digit);
  void On_delete_Selected();
  // Judges the answer: right leads on, anything else (the empty answer too) is one failure.
  void On_ok_Selected();
  // Sets where the gate leads and what it says, then opens it.
  void Open(SceneScreen* prev, SceneScreen* next, std::string titleId);

  // Asks this question instead of the one drawn on entry; the answer typed so far stays.
  void AskQuestion(int op1, int op2);
  int op1() const { return m_op1; }
  int op2() const { return m_op2; }
  int fails() const { return m_fails; }
  float timeToLeave() const { return m_timeToLeave; }
  int ExpectedAnswer() const;
  // The question and the answer typed, for reports of scripted runs.
  void Report(nlohmann::ordered_json& state) const override;

  static constexpr int kMaxDigits = 3;
  // Seconds between the last right digit and the automatic confirmation.
  static constexpr float kAutoConfirmDelay = 0.5f;

 protected:
  void OnGoBack() override;

 private:
  void DrawQuestion();
  std::string AnswerText() const;
  void SetAnswerText(const std::string& text);
  bool IsAnswerRight() const;
  void PlayEffect(const AudioClipPtr& clip) const;
  void SendCustomEvent(bool success) const;

  int m_op1 = 0, m_op2 = 0;  // the question's operands, in [m_opMin, m_opMax]
  int m_fails = 0;           // wrong answers since entering; never limits anything
  // Positive while the automatic confirmation counts down, in fixed steps.
  float m_timeToLeave = 0;
  std::string m_questionText;  // what m_question shows
  std::string m_typed;         // the digits typed so far, at most kMaxDigits; m_answer shows them
};

TL_ENUM_NAMES(ParentalGateScreen::Operation, Add, Mul)

}  // namespace tl
