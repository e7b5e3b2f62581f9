// What leaves the app through the device: the outside addresses it may open, by the system it
// runs on, and the names under which it hands files over as downloads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The name rule is tested apart from the offer itself. Length is bounded at 64 characters: 64
// letters pass and 65 fail. Separators, a leading dot, a colon, a space and a non-ASCII letter
// each turn a name down.
TEST(DeviceLinksTest, DownloadsGoOutUnderPlainFileNamesOnlyWhereTheDeviceOffersThem) {
  const struct {
    std::string name;
    bool plain;
  } names[] = {
      {"report-1.pdf", true},
      {"Report_2.png", true},
      {"a", true},
      {"", false},
      {".hidden", false},
      {"../report-1.pdf", false},
      {"data/report.pdf", false},
      {"C:report.pdf", false},
      {"report 1.pdf", false},
      {"r\\x.pdf", false},
      {"rapport-é.pdf", false},
      {std::string(65, 'a'), false},
      {std::string(64, 'a'), true},
  };
  for (const auto& n : names) EXPECT_EQ(Device::IsPlainFileName(n.name), n.plain) << n.name;

  HeadlessDevice device;
  const std::vector<uint8_t> bytes(100, 1);
  // The name and bytes here are the ones accepted below, so the refusal comes from offersDownloads
  // alone, which starts out false.
  EXPECT_FALSE(device.OfferDownload("report-1.pdf", "application/pdf", bytes))
      << "a device with a data folder keeps files there";
  // With the flag on, each refusal that follows has one cause: first the path in the name, then
  // the empty content.
  device.offersDownloads = true;
  EXPECT_FALSE(device.OfferDownload("../report-1.pdf", "application/pdf", bytes));
  EXPECT_FALSE(device.OfferDownload("report-1.pdf", "application/pdf", {}));
  EXPECT_TRUE(device.OfferDownload("report-1.pdf", "application/pdf", bytes));
  // One entry after four calls shows that a refused offer records nothing.
  ASSERT_EQ(device.downloads.size(), 1u);
  EXPECT_EQ(device.downloads[0].name, "report-1.pdf");
  EXPECT_EQ(device.downloads[0].size, 100u);
}

}  // namespace
}  // namespace tl
