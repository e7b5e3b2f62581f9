/*
 * Computes the safe area from the insets, forwards the static screen queries to the installed
 * platform's device, and escapes text for URL queries. The screen queries need
 * Platform::Get().device to be set first.
 */
#include "platform/device.h"

#include <algorithm>

#include "platform/platform.h"

namespace tl {

std::string Device::appVersion() const {
  return TRACELING_VERSION;
}

RectF Device::safeArea() const {
  const RectF& in = m_safeAreaInsets;
  // Insets that together exceed the screen give 0, not a negative size. A 1080 by 1920 screen with
  // only y 40 and height 100 set gives (0, 40, 1080, 1780).
  const float w = std::max(0.0f, float(screenWidth()) - in.x - in.width);
  const float h = std::max(0.0f, float(screenHeight()) - in.y - in.height);
  return RectF(std::min(in.x, float(screenWidth())), std::min(in.y, float(screenHeight())), w, h);
}

int Screen::width() {
  return Platform::Get().device->screenWidth();
}
int Screen::height() {
  return Platform::Get().device->screenHeight();
}
ScreenOrientation Screen::orientation() {
  return Platform::Get().device->orientation();
}
RectF Screen::safeArea() {
  return Platform::Get().device->safeArea();
}

std::string EscapeUrlQuery(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned, so that c >> 4 stays within 0 to 15 for bytes from 0x80 up.
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(char(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

}  // namespace tl
