// The parental gate: a new question on each entry, the keypad's limits, the automatic
// confirmation counted in fixed steps, failures that never lock, and its event.
#include "screens/parental_gate_screen.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <variant>

#include "app/scene_controller.h"
#include "platform/analytics.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "platform/time.h"
#include "platform/ui/label.h"
#include "support/screen_fixture.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// Serves as both the menu and the parents' area, which the tests tell apart by node name.
class GateTarget : public SceneScreen {
  TL_BEHAVIOUR(GateTarget)
};
TL_REGISTER_BEHAVIOUR(GateTarget);

using Op = ParentalGateScreen::Operation;

class ParentalGateTest : public test::ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    Node* g = scene.CreateRoot("ParentalGate", false);
    gate = g->AddBehaviour<ParentalGateScreen>();
    gate->m_question = g->CreateChild("Question")->AddBehaviour<Label>();
    gate->m_answer = g->CreateChild("Answer")->AddBehaviour<Label>();
    gate->m_title = g->CreateChild("Title")->AddBehaviour<Label>();
    menu = Screen("MainMenu");
    parents = Screen("Parents");
    // The menu must be in front before the gate opens, as in the app.
    controller->GoToScreen(menu);
  }
  SceneScreen* Screen(const char* name) { return Root<GateTarget>(name); }
  // Opens the gate from the menu towards the parents' area with the question given.
  void Open(Op op, int a, int b) {
    // The operation is set first because Open draws a question with it. AskQuestion comes last,
    // since Open's random question would otherwise replace the chosen operands.
    gate->m_operation = op;
    gate->Open(menu, parents, "TEXT_ID_TITLE");
    gate->AskQuestion(a, b);
  }
  void Type(const std::string& keys) {
    for (char k : keys) {
      if (k == '<')
        gate->On_delete_Selected();
      else
        gate->On_digit_Selected(k - '0');
    }
  }
  // Frames until the countdown has run out, or `limit` frames.
  int FramesToConfirm(int limit = 100) {
    for (int frame = 1; frame <= limit; ++frame) {
      gate->Update();
      if (gate->timeToLeave() <= 0) return frame;
    }
    return -1;
  }
  // Searches from the newest event backwards and gives null if the gate has sent none. The pointer
  // leads into the recorded list and must not be used once that list is cleared.
  const AnalyticsParams* GateEvent() {
    const auto& events = platform.recordedAnalytics().events;
    for (auto it = events.rbegin(); it != events.rend(); ++it)
      if (it->name == "parentalGate") return &it->params;
    return nullptr;
  }

  ParentalGateScreen* gate = nullptr;
  SceneScreen* menu = nullptr;
  SceneScreen* parents = nullptr;
};

TEST_F(ParentalGateTest, AnswersAreJudgedWhenTheFixedStepCountdownEnds) {
  // The countdown starts as soon as the digits are right, but the answer is judged at its end. For
  // 7 + 12, "195" passes through 19 and starts it, yet 195 is what gets judged. The largest
  // product, 19 x 19 = 361, has three digits, so a fourth is never needed.
  struct Case {
    Op op;
    int a, b;
    std::string keys;  // digits; '<' deletes
    std::string shown;
    bool right;
  } cases[] = {
      {Op::Add, 7, 12, "19", "19", true},
      {Op::Add, 7, 12, "195", "195", false},   // typed on during the countdown
      {Op::Add, 7, 12, "19<", "1", false},     // the right answer deleted before the end
      {Op::Mul, 19, 19, "3612", "361", true},  // a fourth digit is ignored
      {Op::Mul, 5, 5, "25<5", "25", true},     // deleted and typed again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Open(c.op, c.a, c.b);
    Type(c.keys);
    EXPECT_EQ(gate->m_answer->text(), c.shown);
    // Makes sure a countdown is running, so the frames counted next measure its full length.
    ASSERT_GT(gate->timeToLeave(), 0) << "the right digits started the countdown";
    // Half a second of fixed steps, however long the frames take.
    Time::Advance(0.25f);
    const int frames = FramesToConfirm();
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 26);
    EXPECT_EQ(Current(), c.right ? "Parents" : "ParentalGate");
    const AnalyticsParams* e = GateEvent();
    if (c.right) {
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(std::get<bool>(e->at("success")), true);
      EXPECT_EQ(std::get<int>(e->at("fails")), 0);
      EXPECT_EQ(std::get<std::string>(e->at("from")), "MainMenu");
      EXPECT_EQ(std::get<std::string>(e->at("to")), "Parents");
    } else {
      EXPECT_EQ(gate->fails(), 1);
      EXPECT_EQ(gate->m_answer->text(), "") << "a wrong answer is cleared";
    }
    // Cleared so that the next row cannot find this row's event. It has to wait until here because
    // e points into the list.
    platform.recordedAnalytics().events.clear();
    controller->GoToScreen(menu);
  }
}

TEST_F(ParentalGateTest, WrongAnswersKeepTheQuestionNeverLockAndBackReportsThem) {
  Open(Op::Add, 7, 12);
  const std::string question = gate->m_question->text();
  EXPECT_EQ(question, "7 + 12 = ");
  // An empty answer counts as a failure too, which with the 20 wrong ones below makes 21.
  gate->On_ok_Selected();  // nothing typed
  EXPECT_EQ(gate->fails(), 1);
  for (int i = 0; i < 20; ++i) {
    Type("42");
    gate->On_ok_Selected();
  }
  EXPECT_EQ(gate->fails(), 21);
  EXPECT_EQ(gate->m_question->text(), question);
  EXPECT_EQ(Current(), "ParentalGate");
  // Leaving by the back way sends the event with success false and the failures gathered since
  // entry.
  gate->GoBack();
  EXPECT_EQ(Current(), "MainMenu");
  const AnalyticsParams* e = GateEvent();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(std::get<bool>(e->at("success")), false);
  EXPECT_EQ(std::get<int>(e->at("fails")), 21);

  // Never locked: the right answer still opens the way, with the failures reset on entry.
  Open(Op::Add, 7, 12);
  EXPECT_EQ(gate->fails(), 0);
  Type("19");
  // Confirming by hand judges the answer at once, so no frames have to run.
  gate->On_ok_Selected();
  EXPECT_EQ(Current(), "Parents");
}

TEST_F(ParentalGateTest, EachEntryDrawsANewQuestionInRangeAndForgetsTheAnswer) {
  std::set<std::string> questions;
  for (Op op : {Op::Add, Op::Mul}) {
    gate->m_operation = op;
    for (int i = 0; i < 40; ++i) {
      // AskQuestion is not called here, so the question checked is the one Open drew.
      gate->Open(menu, parents, "");
      EXPECT_EQ(gate->m_answer->text(), "");
      EXPECT_EQ(gate->m_title->text(), "") << "no title id: no missing-text marker";
      EXPECT_GE(gate->op1(), 5);
      EXPECT_LE(gate->op1(), 19);
      EXPECT_GE(gate->op2(), 5);
      EXPECT_LE(gate->op2(), 19);
      const std::string expected = std::to_string(gate->op1()) + (op == Op::Mul ? " x " : " + ") +
                                   std::to_string(gate->op2()) + " = ";
      EXPECT_EQ(gate->m_question->text(), expected);
      nlohmann::ordered_json state;
      gate->Report(state);
      EXPECT_EQ(state["question"], expected);
      questions.insert(expected);
      // Leaves something for the next entry to forget. A 1 can never be right, since the smallest
      // answer is 5 + 5 = 10, so no countdown starts.
      Type("1");
      controller->GoToScreen(menu);
    }
  }
  // There are 80 draws from 2 x 15 x 15 = 450 possible questions, so more than 30 different ones
  // leaves ample room for chance repeats.
  EXPECT_GT(questions.size(), 30u) << "questions repeat too often";
}

}  // namespace
}  // namespace tl
