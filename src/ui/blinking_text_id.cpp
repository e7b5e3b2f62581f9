/*
 * Wraps a localized text in a rich-text colour tag and changes the colour as time passes. Refresh
 * looks the text up and caches it, Blink counts the current key's time down, and both end in
 * ShowCurrentKey, which writes the label.
 */
#include "ui/blinking_text_id.h"

#include <algorithm>
#include <cstdio>

#include "platform/time.h"
#include "ui/text_helper.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(BlinkingTextId);

namespace {

unsigned ColorByte(float channel) {
  // The fraction is cut off: 0.5 gives 127.5, so 127, written as 7F.
  return unsigned(std::clamp(channel * 255.0f, 0.0f, 255.0f));
}

// The text inside the rich-text colour tag, written into out (its capacity is kept).
void Compose(Rgba c, const std::string& text, std::string& out) {
  char tag[32];
  // Clamped channels take two digits each, so the tag is 17 characters long and fits.
  const int n = std::snprintf(tag, sizeof tag, "<color=#%02X%02X%02X%02X>", ColorByte(c.r),
                              ColorByte(c.g), ColorByte(c.b), ColorByte(c.a));
  out.assign(tag, size_t(n));
  out += text;
  out += "</color>";
}

}  // namespace

Rgba BlinkingTextId::currentColor() const {
  return m_key < int(colors.size()) ? colors[size_t(m_key)].color : Rgba::white();
}

std::string BlinkingTextId::GetText() const {
  std::string out;
  Compose(currentColor(), TextId::GetText(), out);
  return out;
}

void BlinkingTextId::Start() {
  controller();
  m_key = 0;
  m_time = colors.empty() ? 0 : colors[0].time;
}

void BlinkingTextId::Update() {
  RefreshIfLanguageChanged();
  Blink(Time::deltaTime());
}

void BlinkingTextId::Refresh() {
  m_localized = TextId::GetText();
  ShowCurrentKey();
}

void BlinkingTextId::ShowCurrentKey() {
  Compose(currentColor(), m_localized, m_shown);
  TextHelper::SetTextValue(node(), m_shown);
}

void BlinkingTextId::Blink(float dt) {
  if (colors.empty()) return;
  m_time -= dt;
  if (m_time > 0) return;
  m_key = (m_key + 1) % int(colors.size());
  // An overrun of 0.25 s leaves a 1 s key 0.75 s; an overrun of 3 s leaves it 0.
  m_time = std::max(0.0f, m_time + colors[size_t(m_key)].time);
  ShowCurrentKey();
}

}  // namespace tl
