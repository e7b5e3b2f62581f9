// Which outside addresses the app may open, by the system it runs on.
#include <gtest/gtest.h>

#include "platform/device.h"

namespace tl {
namespace {

TEST(DeviceLinksTest, OnlySecurePagesMailAndTheSystemsOwnStoresLeaveTheApp) {
  struct Case {
    const char* platform;
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"LinuxPlayer", "https://traceling.example/help", true},
      {"WebGLPlayer", "mailto:support@traceling.example?subject=A%20b&body=%0A", true},
      {"LinuxPlayer", "http://traceling.example/", false},
      {"LinuxPlayer", "file:///etc/passwd", false},
      {"WebGLPlayer", "javascript:alert(1)", false},
      {"LinuxPlayer", "https://", false},
      {"LinuxPlayer", "https://a.example/ --new-window", false},
      {"LinuxPlayer", "https://a.example/\n--flag", false},
      {"LinuxPlayer", "HTTPS://a.example/", false},
      {"LinuxPlayer", "", false},
      {"Android", "market://details?id=org.traceling.tutor", true},
      {"Android", "amzn://apps/android?asin=B0", true},
      {"Android", "samsungapps://ProductDetail/?appId=org.traceling.tutor", true},
      {"Android", "itms-apps://itunes.apple.com/app/id1", false},
      {"IPhonePlayer", "itms-apps://itunes.apple.com/app/id1?action=write-review&mt=8", true},
      {"IPhonePlayer", "market://details?id=x", false},
      {"LinuxPlayer", "market://details?id=x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Device::CanOpenURL(c.platform, c.url), c.opens) << c.platform << " " << c.url;
}

}  // namespace
}  // namespace tl
