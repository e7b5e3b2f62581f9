/*
 * Supplies the default behaviour that concrete devices inherit, the static Screen queries, and the
 * checks on addresses and file names. Screen keeps no state: it asks the installed platform's
 * device on each call, so a device must be in place first. The address and name checks accept only
 * listed forms and refuse everything else.
 */
#include "platform/device.h"

#include <algorithm>
#include <string_view>

#include "platform/platform.h"

namespace tl {

std::string Device::appVersion() const {
  return TRACELING_VERSION;
}

RectF Device::safeArea() const {
  const RectF& in = m_safeAreaInsets;
  // Insets of 40 at the bottom and 100 at the top of a 1080 by 1920 screen leave a height of 1780
  // starting at y 40. Insets larger than the screen give a size of 0, never a negative one.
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

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() > prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The store schemes of each system; its web pages and mail work everywhere.
bool IsStoreScheme(const std::string& platform, const std::string& url) {
  if (platform == "Android")
    return StartsWith(url, "market://") || StartsWith(url, "amzn://") ||
           StartsWith(url, "samsungapps://");
  if (platform == "IPhonePlayer") return StartsWith(url, "itms-apps://");
  return false;
}

}  // namespace

bool Device::CanOpenURL(const std::string& platform, const std::string& url) {
  // Escaped addresses have no spaces or control characters; one that has them was not made here.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return StartsWith(url, "https://") || StartsWith(url, "mailto:") || IsStoreScheme(platform, url);
}

bool Device::OfferDownload(const std::string&, const std::string&, const std::vector<uint8_t>&) {
  return false;
}

bool Device::IsPlainFileName(const std::string& name) {
  // The empty test must come before name[0] is read.
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (unsigned char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_' || c == '.'))
      return false;
  return true;
}

bool HeadlessDevice::OfferDownload(const std::string& name, const std::string& mimeType,
                                   const std::vector<uint8_t>& bytes) {
  if (!offersDownloads || !IsPlainFileName(name) || bytes.empty()) return false;
  // Keeps the byte count, not the contents.
  downloads.push_back({name, mimeType, bytes.size()});
  return true;
}

std::string EscapeUrlQuery(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // Unsigned, so bytes from 0x80 up shift to a valid index into hex: 0xC3 gives "%C3".
  for (unsigned char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(char(c));
    } else if (c == ' ') {
      // Unambiguous, since a literal plus sign becomes "%2B" below.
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
