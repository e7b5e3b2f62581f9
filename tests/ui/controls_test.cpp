/*
 * Drives toggles, a dropdown, scroll views and input fields with scripted touches and text, then
 * checks their state and the events they report. Each test loads a scene from JSON text into its
 * own UiScreen and runs a frame before it looks at the controls. Touch and PushText only queue
 * input, so frames must run before a result is read, while Tap and Drag are followed directly by
 * checks. Screen positions have y pointing up.
 */
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "ui_fixture.h"

namespace tl {
namespace {

using test::UiScreen;
using Phase = ScriptedPointerInput::Phase;

// Builds a group of three toggles with A on. Each one's graphic is its Mark, a smaller image in
// its middle that is no raycast target, so touches there are left to the toggle.
std::string Toggles(bool allowSwitchOff) {
  std::string t = R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Group", "rect": {"m_sizeDelta": [900, 300]},
     "components": [{"type": "ToggleGroup", "m_allowSwitchOff": )" +
                  std::string(allowSwitchOff ? "true" : "false") + "}], \"children\": [";
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    // The toggles sit at x = -300, 0 and 300 and are 200 wide, which leaves gaps of 100 between
    // them.
    t += std::string(i ? "," : "") + R"({"name": ")" + names[i] +
         R"(", "rect": {"m_anchoredPosition": [)" + std::to_string(-300 + 300 * i) +
         R"(, 0], "m_sizeDelta": [200, 200]},
      "components": [{"type": "Image"}, {"type": "Toggle", "m_group": "@/Canvas/Group#ToggleGroup",
                      "m_graphic": "@/Canvas/Group/)" +
         names[i] + R"(/Mark#Image", "m_isOn": )" + (i == 0 ? "true" : "false") + R"(}],
      "children": [{"name": "Mark", "rect": {"m_sizeDelta": [100, 100]},
                    "components": [{"type": "Image", "m_raycastTarget": false}]}]})";
  }
  // Closes the group, the canvas and the root object, in that order; it must match what the
  // opening text leaves open.
  return t + "]}]}]}";
}

struct ToggleLog {
  std::vector<std::string> heard;
  void Listen(UiScreen& ui, const char* name) {
    auto* t = ui.N(std::string("/Canvas/Group/") + name)->GetBehaviour<Toggle>();
    // The listener keeps the log's address and the name pointer, so the log must stay in place
    // while toggles can report, and the names must outlive it, as literals do.
    t->onValueChanged().AddListener(
        [this, name](bool on) { heard.push_back(std::string(name) + (on ? " on" : " off")); });
  }
};

TEST(ToggleGroupTest, SwitchingOneOnSwitchesTheOtherOffAndBothReportIt) {
  UiScreen ui;
  ui.Load(Toggles(false));
  ui.Frame();
  ToggleLog log;
  for (const char* n : {"A", "B", "C"}) log.Listen(ui, n);
  auto* a = ui.N("/Canvas/Group/A")->GetBehaviour<Toggle>();
  auto* b = ui.N("/Canvas/Group/B")->GetBehaviour<Toggle>();
  // The marks follow the loaded state before any tap: A is on, B is off.
  EXPECT_TRUE(ui.N("/Canvas/Group/A/Mark")->GetBehaviour<Image>()->enabled());
  EXPECT_FALSE(ui.N("/Canvas/Group/B/Mark")->GetBehaviour<Image>()->enabled());

  ui.Tap("/Canvas/Group/B");
  // The order counts: the toggle that loses its place reports before the one that was tapped.
  EXPECT_EQ(log.heard, (std::vector<std::string>{"A off", "B on"}));
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(ui.N("/Canvas/Group/A/Mark")->GetBehaviour<Image>()->enabled());
  EXPECT_TRUE(ui.N("/Canvas/Group/B/Mark")->GetBehaviour<Image>()->enabled());

  log.heard.clear();
  // B is already on, and the group does not allow switching off, so this tap must change nothing
  // and report nothing.
  ui.Tap("/Canvas/Group/B");
  EXPECT_TRUE(b->isOn()) << "the group keeps one on";
  EXPECT_TRUE(log.heard.empty());
}

TEST(ToggleGroupTest, WithSwitchOffAllowedTheLastOneGoesOff) {
  UiScreen ui;
  ui.Load(Toggles(true));
  ui.Frame();
  ToggleLog log;
  log.Listen(ui, "A");
  // A is the toggle that is on from the start, so tapping it leaves the group with none.
  ui.Tap("/Canvas/Group/A");
  EXPECT_EQ(log.heard, (std::vector<std::string>{"A off"}));
  EXPECT_EQ(ui.N("/Canvas/Group")->GetBehaviour<ToggleGroup>()->activeToggle(), nullptr);
}

// Five options in a list that shows three, so that some rows must start out of view. No value is
// given, and the first option is expected as the caption.
const char* kDropdown = R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}],
 "children": [
  {"name": "Pick", "rect": {"m_anchoredPosition": [0, 300], "m_sizeDelta": [500, 100]},
   "components": [{"type": "Image"},
     {"type": "Dropdown", "m_captionText": "@/Canvas/Pick/Caption#Label", "m_visibleItems": 3,
      "m_itemHeight": 100,
      "m_options": [{"m_text": "Apple"}, {"m_text": "Banana"}, {"m_text": "Cherry"},
                    {"m_text": "Date"}, {"m_text": "Elderberry"}]}],
   "children": [{"name": "Caption", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1],
                 "m_sizeDelta": [0, 0]}, "components": [{"type": "Label"}]}]}]}]})";

TEST(DropdownTest, ChoosingAnOptionFromTheListSetsValueAndCaption) {
  UiScreen ui;
  ui.Load(kDropdown);
  ui.Frame();
  auto* d = ui.N("/Canvas/Pick")->GetBehaviour<Dropdown>();
  auto* caption = ui.N("/Canvas/Pick/Caption")->GetBehaviour<Label>();
  std::vector<int> heard;
  d->onValueChanged().AddListener([&](int v) { heard.push_back(v); });
  EXPECT_EQ(caption->text(), "Apple");

  ui.Tap("/Canvas/Pick");
  ASSERT_TRUE(d->isExpanded());
  // The open list hangs under the canvas, not under the control, so this path is of use only while
  // the dropdown is expanded.
  const std::string content = "/Canvas/Dropdown List/List/Viewport/Content/";
  // Three rows show; the list opens below the control.
  const RectF list = ui.Screen("/Canvas/Dropdown List/List");
  // The height follows the three visible rows, not the five options.
  EXPECT_NEAR(list.height, 3 * 100 + 16, 0.5f);
  // The list's top edge may not be above the control's bottom edge.
  EXPECT_LE(list.yMax(), ui.Screen("/Canvas/Pick").y + 0.5f);
  // Item2 is the third row and the last that fits; Item4 is the fifth and needs scrolling.
  EXPECT_EQ(EventSystem::WhyNotTappable(ui.N(content + "Item2")), "");
  EXPECT_EQ(EventSystem::WhyNotTappable(ui.N(content + "Item4")), "scrolled out of view");

  ui.Tap(content + "Item2");
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(caption->text(), "Cherry");
  // One entry shows that the choice was reported once and that opening the list reported nothing.
  EXPECT_EQ(heard, std::vector<int>{2});

  // A tap beside the list closes it and changes nothing.
  ui.Tap("/Canvas/Pick");
  ASSERT_TRUE(d->isExpanded());
  ui.Touch(Phase::Began, {30, 30});
  ui.Touch(Phase::Ended, {30, 30});
  // The press and the release take a frame each, and one more runs before the check.
  ui.Frame(3);
  EXPECT_FALSE(d->isExpanded());
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(heard, std::vector<int>{2});
}

// A viewport 600 high with a column of 10 rows of 200.
const char* kScroll = R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}],
 "children": [
  {"name": "View", "rect": {"m_sizeDelta": [400, 600]},
   "components": [{"type": "Image"}, {"type": "RectMask"},
                  {"type": "ScrollRect", "m_content": "@/Canvas/View/Content#RectTransform"}],
   "children": [{"name": "Content",
     "rect": {"m_anchorMin": [0, 1], "m_anchorMax": [1, 1], "m_pivot": [0.5, 1], "m_sizeDelta": [0, 0]},
     "components": [{"type": "GridLayoutGroup", "m_cellSize": [400, 200], "m_fitHeight": true,
                     "m_constraint": "FixedColumnCount", "m_constraintCount": 1}],
     "children": [
       {"name": "R0", "rect": {}, "components": [{"type": "Image"}]},
       {"name": "R1", "rect": {}, "components": [{"type": "Image"}]},
       {"name": "R2", "rect": {}, "components": [{"type": "Image"}]},
       {"name": "R3", "rect": {}, "components": [{"type": "Image"}]},
       {"name": "R4", "rect": {}, "components": [{"type": "Image"}]},
       {"name": "R5", "rect": {}, "components": [{"type": "Image"}]},
       {"name": "R6", "rect": {}, "components": [{"type": "Image"}]},
       {"name": "R7", "rect": {}, "components": [{"type": "Image"}]},
       {"name": "R8", "rect": {}, "components": [{"type": "Image"}]},
       {"name": "R9", "rect": {}, "components": [{"type": "Image"}]}]}]}]}]})";

TEST(ScrollRectTest, FlungContentGlidesOnAndSlowsToAStop) {
  UiScreen ui;
  ui.Load(kScroll);
  ui.Frame();
  // The rows have no size of their own: the grid gives each 200, and ten of them make 2000.
  EXPECT_NEAR(ui.Screen("/Canvas/View/Content").height, 2000, 0.5f) << "grid fits its rows";
  auto* scroll = ui.N("/Canvas/View")->GetBehaviour<ScrollRect>();
  const Vec2 c = ui.Centre("/Canvas/View");
  // 300 px up in 6 frames, released at speed.
  ui.Drag(c - Vec2(0, 150), c + Vec2(0, 150), 6);
  // The position grows as the content moves up, so an upward drag gives a positive value.
  const float atRelease = scroll->contentPosition().y;
  EXPECT_GT(atRelease, 250);
  EXPECT_GT(scroll->velocity().y, 500);
  ui.Frame(10);
  const float later = scroll->contentPosition().y;
  EXPECT_GT(later, atRelease + 50) << "it glides on";
  ui.Frame(300);
  // The speed has to reach exactly zero, not just fade towards it, or the equality check ten
  // frames later could fail.
  EXPECT_EQ(scroll->velocity().y, 0) << "and stops";
  const float stopped = scroll->contentPosition().y;
  ui.Frame(10);
  EXPECT_EQ(scroll->contentPosition().y, stopped);
  // 2000 of content in a view of 600 leaves 1400 to scroll.
  EXPECT_LE(stopped, 1400 + 0.5f) << "never past the last row";
}

TEST(ScrollRectTest, PulledPastTheTopItStretchesLessAndSpringsBack) {
  UiScreen ui;
  ui.Load(kScroll);
  ui.Frame();
  auto* scroll = ui.N("/Canvas/View")->GetBehaviour<ScrollRect>();
  const Vec2 c = ui.Centre("/Canvas/View");
  ui.Touch(Phase::Began, c);
  // The content starts at its top, so the whole 300 px of this downward drag pull past the edge,
  // 30 px a frame.
  for (int i = 1; i <= 10; ++i) ui.Touch(Phase::Moved, c - Vec2(0, 30.0f * float(i)));
  // One press and ten moves, played one a frame.
  ui.Frame(11);
  // Pulling below the top makes the position negative; the sign is turned so that the limits read
  // as distances.
  const float pulled = -scroll->contentPosition().y;
  EXPECT_GT(pulled, 50);
  EXPECT_LT(pulled, 300 - 50) << "the edge resists";
  EXPECT_GT(scroll->overshoot().y, 0);
  ui.Touch(Phase::Ended, c - Vec2(0, 300));
  // The first of these frames plays the release, and the others are for the spring.
  ui.Frame(60);
  EXPECT_NEAR(scroll->contentPosition().y, 0, 0.5f);
  EXPECT_EQ(scroll->overshoot().y, 0);
}

TEST(ScrollRectTest, DraggingFromAButtonInTheListScrollsWithoutClicking) {
  UiScreen ui;
  std::string json = kScroll;
  // The searched text must match the row in kScroll exactly: if it is not found, replace throws
  // std::out_of_range.
  json.replace(
      json.find(R"({"name": "R1", "rect": {}, "components": [{"type": "Image"}]})"),
      std::string(R"({"name": "R1", "rect": {}, "components": [{"type": "Image"}]})").size(),
      R"({"name": "R1", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]})");
  ui.Load(json);
  ui.Frame();
  const Vec2 c = ui.Centre("/Canvas/View/Content/R1");
  // The drag starts on the button and moves 30 px a frame, so the scroll view has to take the
  // touch over from it.
  ui.Drag(c, c + Vec2(0, 120), 4);
  EXPECT_EQ(ui.N("/Canvas/View/Content/R1")->GetBehaviour<Button>()->clickCount(), 0);
  EXPECT_GT(ui.N("/Canvas/View")->GetBehaviour<ScrollRect>()->contentPosition().y, 60);
  // Lets the glide run out first, as it could otherwise move the content again after the position
  // is set.
  ui.Frame(120);
  ui.N("/Canvas/View")->GetBehaviour<ScrollRect>()->SetContentPosition({0, 0});
  ui.Frame();
  // A tap without movement still clicks, so the zero above came from the drag and not from a dead
  // button.
  ui.Tap("/Canvas/View/Content/R1");
  EXPECT_EQ(ui.N("/Canvas/View/Content/R1")->GetBehaviour<Button>()->clickCount(), 1);
}

// A list that snaps: rows keep the grid's top padding to the viewport's top edge once it settles.
TEST(ScrollRectTest, ReleasedSlowlyItSettlesOnTheNearestRowKeepingThePadding) {
  // Rows repeat every 220, which is 200 and a spacing of 20. A drag of 60 is nearer to 0 than to
  // 220, 150 is nearer to 220, and 600 lies 160 past row 2 but only 60 short of row 3 at 660.
  struct Case {
    float dragged;
    const char* row;
    float position;
  } cases[] = {{60, "R0", 0}, {150, "R1", 220}, {600, "R3", 660}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.dragged);
    UiScreen ui;
    std::string json = kScroll;
    // Adds the spacing and the top padding to the shared scene, and the next replacement switches
    // snapping on. Both depend on the exact text in kScroll.
    json.replace(json.find(R"("m_fitHeight": true,)"), std::string(R"("m_fitHeight": true,)").size(),
                 R"("m_fitHeight": true, "m_spacing": [0, 20], "m_padding": {"m_top": 25},)");
    json.replace(json.find(R"("type": "ScrollRect",)"), std::string(R"("type": "ScrollRect",)").size(),
                 R"("type": "ScrollRect", "m_snap": true,)");
    ui.Load(json);
    ui.Frame();
    auto* scroll = ui.N("/Canvas/View")->GetBehaviour<ScrollRect>();
    // Starting 200 below the centre is still inside the view, which reaches 300 down, and leaves
    // room for the long drag.
    const Vec2 c = ui.Centre("/Canvas/View") - Vec2(0, 200);
    const Vec2 to = c + Vec2(0, k.dragged);
    ui.Touch(Phase::Began, c);
    for (int i = 1; i <= 30; ++i) ui.Touch(Phase::Moved, Vec2::Lerp(c, to, float(i) / 30));
    for (int i = 0; i < 30; ++i) ui.Touch(Phase::Moved, to);  // held still: no fling
    ui.Touch(Phase::Ended, to);
    // 62 frames play the press, 30 moves, 30 holds and the release; 120 more let it settle.
    ui.Frame(62 + 120);
    EXPECT_NEAR(scroll->contentPosition().y, k.position, 0.5f);
    const std::string row = std::string("/Canvas/View/Content/") + k.row;
    // Row n starts 25 + 220n below the content's top, so a position of 220n leaves the padding of
    // 25 above it.
    EXPECT_NEAR(ui.Screen("/Canvas/View").yMax() - ui.Screen(row).yMax(), 25, 0.5f);
  }
}

// A field of at most five digits, with one label for its text and another for the hint.
const char* kField = R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}],
 "children": [
  {"name": "Pin", "rect": {"m_sizeDelta": [500, 100]},
   "components": [{"type": "Image"},
     {"type": "InputField", "m_characterLimit": 5, "m_contentType": "DigitsOnly",
      "m_textComponent": "@/Canvas/Pin/Text#Label", "m_placeholder": "@/Canvas/Pin/Hint#Label"}],
   "children": [
     {"name": "Text", "rect": {}, "components": [{"type": "Label"}]},
     {"name": "Hint", "rect": {}, "components": [{"type": "Label", "m_text": "PIN"}]}]}]}]})";

TEST(InputFieldTest, TypedAndSetTextKeepToTheLengthAndTheDigits) {
  UiScreen ui;
  ui.Load(kField);
  ui.Frame();
  auto* f = ui.N("/Canvas/Pin")->GetBehaviour<InputField>();
  std::vector<std::string> changed, ended;
  f->m_onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
  f->m_onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
  EXPECT_TRUE(ui.N("/Canvas/Pin/Hint")->GetBehaviour<Label>()->enabled());

  // This text must be dropped, not kept for later: otherwise the field would start with 12 once it
  // is tapped.
  ui.input().PushText("12");
  ui.Frame();
  EXPECT_EQ(f->text(), "") << "nothing is typed into a field not being edited";

  ui.Tap("/Canvas/Pin");
  EXPECT_TRUE(f->isFocused());
  EXPECT_TRUE(ui.input().textInputActive()) << "the keyboard is asked for";
  // The hint goes as soon as editing starts, though the field is still empty.
  EXPECT_FALSE(ui.N("/Canvas/Pin/Hint")->GetBehaviour<Label>()->enabled());
  // The literal is split because a hex escape takes in all the hex digits that follow, so the 4567
  // would join the escape before it. Letters, the space and the accented character are dropped
  // before the limit applies: cutting to five characters first would leave only 12.
  ui.input().PushText(
      "1a2 b3\xC3\xA9"
      "4567");
  ui.Frame();
  EXPECT_EQ(f->text(), "12345");
  ui.input().PushKeyUp(Key::Backspace);
  ui.Frame();
  EXPECT_EQ(f->text(), "1234");
  // The five digits typed in one frame are reported as one change, and the deletion as another.
  EXPECT_EQ(changed, (std::vector<std::string>{"12345", "1234"}));

  // Tapping elsewhere ends the editing.
  ui.Touch(Phase::Began, {20, 20});
  ui.Touch(Phase::Ended, {20, 20});
  ui.Frame(2);
  EXPECT_FALSE(f->isFocused());
  EXPECT_FALSE(ui.input().textInputActive());
  // The end of editing is reported once, with the final text.
  EXPECT_EQ(ended, std::vector<std::string>{"1234"});
  EXPECT_EQ(ui.N("/Canvas/Pin/Text")->GetBehaviour<Label>()->text(), "1234") << "no caret";

  // Text set from code passes the same filter with the field out of focus: of the six nines, five
  // fit.
  f->setText("9x9y9z9w9v9");
  EXPECT_EQ(f->text(), "99999");
}

TEST(InputFieldTest, LimitCountsCharactersNotBytes) {
  UiScreen ui;
  std::string json = kField;
  // 12 is the length of the replaced word with its quotes.
  json.replace(json.find("\"DigitsOnly\""), 12, "\"Standard\"");
  ui.Load(json);
  ui.Frame();
  auto* f = ui.N("/Canvas/Pin")->GetBehaviour<InputField>();
  // Six characters in ten bytes. The limit of five drops only the last character and keeps eight
  // bytes; counted in bytes, it would stop after the third character.
  f->setText("\xC3\xA9t\xC3\xA9\xC3\xA9t\xC3\xA9");  // "étéété"
  EXPECT_EQ(f->text(), "\xC3\xA9t\xC3\xA9\xC3\xA9t");
  ui.Tap("/Canvas/Pin");
  // The last character is now the one-byte t, and the accented one before it must stay whole.
  ui.input().PushKeyUp(Key::Backspace);
  ui.Frame();
  EXPECT_EQ(f->text(), "\xC3\xA9t\xC3\xA9\xC3\xA9") << "one whole character goes";
}

}  // namespace
}  // namespace tl
