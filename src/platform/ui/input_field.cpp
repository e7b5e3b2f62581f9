/*
 * Filters text into a field and mirrors it in a label, with a caret while editing. Typed text and
 * text set by code both go through Append, which applies the limits, and then Show, which rebuilds
 * the label and switches the placeholder. Selection drives the focus: a click asks the event
 * system for it, OnSelect starts the system's text input, and OnDeselect stops it and reports the
 * final text.
 */
#include "platform/ui/input_field.h"

#include "platform/input.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(InputField);

namespace {
// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as
// é adds one.
size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}
// Bytes of the UTF-8 character starting at s[0].
size_t CharBytes(std::string_view s) {
  size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return n;
}
}  // namespace

void InputField::Awake() {
  Selectable::Awake();
  // What is typed is shown as it is, never as markup.
  if (Label* l = m_textComponent.get()) l->m_richText = false;
  // The configured text is moved out first, so that Append starts from an empty field and puts it
  // through the same limits as typed text. No change event is raised here.
  std::string initial;
  initial.swap(m_text);
  Append(initial);
  Show();
}

void InputField::OnDisable() {
  if (EventSystem::selected() == this) EventSystem::SetSelected(nullptr);
  Selectable::OnDisable();
}

bool InputField::Append(std::string_view text) {
  bool added = false;
  size_t length = Utf8Length(m_text);
  for (size_t i = 0; i < text.size();) {
    const size_t n = CharBytes(text.substr(i));
    const std::string_view ch = text.substr(i, n);
    i += n;
    // A full field ends the loop, since nothing later could fit, while a refused character is
    // merely skipped: "1a2" in a digits-only field gives "12".
    if (m_characterLimit > 0 && length >= size_t(m_characterLimit)) break;
    if (ch[0] == '\n' || ch[0] == '\r' || ch[0] == '\t') continue;
    if (m_contentType == ContentType::DigitsOnly && !(n == 1 && ch[0] >= '0' && ch[0] <= '9'))
      continue;
    m_text.append(ch);
    ++length;
    added = true;
  }
  return added;
}

void InputField::setText(std::string_view text) {
  // Compared after filtering, so a text that the limits reduce to the present one raises no event.
  const std::string before = m_text;
  m_text.clear();
  Append(text);
  Show();
  if (m_text != before) m_onValueChanged.Invoke(m_text);
}

void InputField::OnPointerClick(const PointerEventData&) {
  if (!m_interactable) return;
  EventSystem::SetSelected(this);
}

void InputField::OnSelect() {
  m_focused = true;
  // Restarting the time puts the caret in its visible half at once.
  m_caretTime = 0;
  if (PointerInput* in = Platform::Get().input.get()) {
    auto* rt = node()->GetBehaviour<RectTransform>();
    in->StartTextInput(rt ? rt->screenRect() : RectF());
  }
  Show();
}

void InputField::OnDeselect() {
  if (!m_focused) return;
  m_focused = false;
  if (Platform::Installed())
    if (PointerInput* in = Platform::Get().input.get()) in->StopTextInput();
  Show();
  m_onEndEdit.Invoke(m_text);
}

void InputField::OnTextInput(std::string_view text) {
  if (!m_focused || !Append(text)) return;
  m_caretTime = 0;
  Show();
  m_onValueChanged.Invoke(m_text);
}

void InputField::OnEditKey(int key) {
  if (key == int(Key::Return)) {
    EventSystem::SetSelected(nullptr);
    return;
  }
  if (key != int(Key::Backspace) || m_text.empty()) return;
  // Steps back over continuation bytes to the lead byte, so a whole character goes: for "aé"
  // (three bytes) end moves from 2 to 1 and "a" remains.
  size_t end = m_text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) --end;
  m_text.resize(end);
  Show();
  m_onValueChanged.Invoke(m_text);
}

void InputField::Update() {
  Selectable::Update();
  if (!m_focused) return;
  // The caret blinks twice a second.
  m_caretTime += Time::deltaTime();
  // Visible for the first half second, hidden for the next; the label is rewritten only when this
  // flips.
  const bool shown = int(m_caretTime * 2) % 2 == 0;
  if (shown != m_caretShown) Show();
}

void InputField::Show() {
  m_caretShown = m_focused && int(m_caretTime * 2) % 2 == 0;
  m_shown = m_text;
  if (m_caretShown) m_shown.push_back('|');
  if (Label* l = m_textComponent.get()) l->setText(m_shown);
  if (Graphic* p = m_placeholder.get()) p->setEnabled(m_text.empty() && !m_focused);
}

std::string InputField::stateText() const {
  return Selectable::stateText() + (m_focused ? ", editing" : "");
}

}  // namespace tl
