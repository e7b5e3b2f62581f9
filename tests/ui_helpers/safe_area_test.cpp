// Fitting UI rectangles to the device's safe area: the side rules in each orientation, the
// debug insets, and one refit of every helper when a turn's new safe area is reported.
#include <string>

#include "support/helper_screen.h"
#include "ui/safe_area_helper.h"
#include "ui/safe_area_watcher.h"

namespace tl {
namespace {

using test::HelperScreen;

// Two full-screen rectangles under a canvas; the first has the given helper fields.
std::string Scene(const std::string& firstHelper) {
  return R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "First", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]},
     "components": [{"type": "SafeAreaHelper")" +
         (firstHelper.empty() ? "" : ", " + firstHelper) + R"(}]},
    {"name": "Second", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]},
     "components": [{"type": "SafeAreaHelper"}]}]}]})";
}

const char* kNotchOnly = R"("topSafeArea": "Device", "bottomSafeArea": "Off",
                            "leftSafeArea": "Off", "rightSafeArea": "Off")";

struct Screenful {
  ScreenOrientation orientation;
  int width, height;
  RectF safe;
};

void Show(HelperScreen& ui, const Screenful& s) {
  ui.device().turnedTo = s.orientation;
  ui.device().width = s.width;
  ui.device().height = s.height;
  ui.device().safe = s.safe;
}

void ExpectAnchors(const RectTransform& r, Vec2 min, Vec2 max) {
  EXPECT_NEAR(r.m_anchorMin.x, min.x, 1e-5f);
  EXPECT_NEAR(r.m_anchorMin.y, min.y, 1e-5f);
  EXPECT_NEAR(r.m_anchorMax.x, max.x, 1e-5f);
  EXPECT_NEAR(r.m_anchorMax.y, max.y, 1e-5f);
}

TEST(SafeAreaHelperTest, TheDevicesTopIsKeptClearWhereverTheDeviceIsTurned) {
  using O = ScreenOrientation;
  struct Case {
    const char* name;
    Screenful screen;
    Vec2 min, max;
  };
  const Case cases[] = {
      {"portrait: the notch at the top",
       {O::Portrait, 1000, 2000, {0, 0, 1000, 1900}},
       {0, 0},
       {1, 0.95f}},
      {"landscape left: at the screen's left",
       {O::LandscapeLeft, 2000, 1000, {100, 0, 1900, 1000}},
       {0.05f, 0},
       {1, 1}},
      {"landscape right: at the screen's right",
       {O::LandscapeRight, 2000, 1000, {0, 0, 1900, 1000}},
       {0, 0},
       {0.95f, 1}},
      {"upside down: at the screen's bottom",
       {O::PortraitUpsideDown, 1000, 2000, {0, 100, 1000, 1900}},
       {0, 0.05f},
       {1, 1}},
      // Margins on sides where the device's top is not are left to the layout.
      {"portrait: the home bar at the bottom",
       {O::Portrait, 1000, 2000, {0, 60, 1000, 1940}},
       {0, 0},
       {1, 1}},
      {"landscape left: a margin at the right",
       {O::LandscapeLeft, 2000, 1000, {0, 0, 1900, 1000}},
       {0, 0},
       {1, 1}},
      {"no named orientation: Device rules do not apply",
       {O::AutoRotation, 1000, 2000, {0, 0, 1000, 1900}},
       {0, 0},
       {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelperScreen ui;
    Show(ui, c.screen);
    ui.Load(Scene(kNotchOnly));
    ui.Frame();
    ExpectAnchors(ui.B<RectTransform>("/Canvas/First"), c.min, c.max);
  }
}

TEST(SafeAreaHelperTest, SideRulesAndDebugInsets) {
  struct Case {
    const char* name;
    std::string helper;
    Vec2 min, max;
  };
  // Portrait 1000 x 2000 with 100 unsafe at the top and 40 at the bottom.
  const Case cases[] = {
      {"all Off keeps the full parent",
       R"("topSafeArea": "Off", "bottomSafeArea": "Off", "leftSafeArea": "Off",
          "rightSafeArea": "Off")",
       {0, 0},
       {1, 1}},
      {"World follows on every side", "", {0, 0.02f}, {1, 0.95f}},
      {"debug insets add to the margins on every side",
       R"("debugSafeArea": [50, 10, 100, 200])",
       {0.05f, 0.025f},
       {0.9f, 0.85f}},
      {"debug insets only where the side follows",
       R"("debugSafeArea": [50, 10, 100, 200], "leftSafeArea": "Off", "topSafeArea": "Off")",
       {0, 0.025f},
       {0.9f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelperScreen ui;
    Show(ui, {ScreenOrientation::Portrait, 1000, 2000, {0, 40, 1000, 1860}});
    ui.Load(Scene(c.helper));
    ui.Frame();
    ExpectAnchors(ui.B<RectTransform>("/Canvas/First"), c.min, c.max);
    // Laid out by the canvas: the rectangle is the safe part of the screen.
    Canvas::ForceUpdateCanvases();
    const RectF r = ui.B<RectTransform>("/Canvas/First").screenRect();
    EXPECT_NEAR(r.yMin(), c.min.y * 2000, 0.5f);
    EXPECT_NEAR(r.xMax(), c.max.x * 1000, 0.5f);
  }
}

TEST(SafeAreaHelperTest, ATurnRefitsEveryHelperOnceTheNewSafeAreaIsReported) {
  HelperScreen ui;
  Show(ui, {ScreenOrientation::Portrait, 1000, 2000, {0, 0, 1000, 1900}});
  ui.Load(Scene(kNotchOnly));
  ui.Frame();
  SafeAreaWatcher& watcher = SafeAreaWatcher::Shared();
  ASSERT_EQ(watcher.helpers().size(), 2u);
  int turns = 0, resizes = 0;
  watcher.onOrientationChange.AddListener([&] { ++turns; });
  watcher.onResolutionChange.AddListener([&] { ++resizes; });
  auto& first = ui.B<RectTransform>("/Canvas/First");
  auto& second = ui.B<RectTransform>("/Canvas/Second");
  ExpectAnchors(first, {0, 0}, {1, 0.95f});
  ExpectAnchors(second, {0, 0}, {1, 0.95f});

  // The size and the orientation change a frame before the platform reports the safe area.
  Show(ui, {ScreenOrientation::LandscapeLeft, 2000, 1000, {0, 0, 1000, 1900}});
  ui.Frame();
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(resizes, 1);
  ExpectAnchors(first, {0, 0}, {1, 0.95f});

  ui.device().safe = RectF(100, 0, 1900, 1000);
  ui.Frame();
  ExpectAnchors(first, {0.05f, 0}, {1, 1});
  ExpectAnchors(second, {0.05f, 0}, {1, 1});

  // Each helper was fitted once: anchors moved since stay where they were put.
  first.SetAnchors({0.3f, 0.3f}, {0.6f, 0.6f});
  second.SetAnchors({0.3f, 0.3f}, {0.6f, 0.6f});
  ui.Frame(3);
  ExpectAnchors(first, {0.3f, 0.3f}, {0.6f, 0.6f});
  ExpectAnchors(second, {0.3f, 0.3f}, {0.6f, 0.6f});
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(resizes, 1);

  // A helper that goes leaves the others watched.
  Node::Destroy(ui.N("/Canvas/Second"));
  EXPECT_EQ(watcher.helpers().size(), 1u);
  watcher.onOrientationChange.RemoveAllListeners();
  watcher.onResolutionChange.RemoveAllListeners();
}

TEST(SafeAreaHelperTest, DeviceInsetsShrinkTheReportedSafeArea) {
  HeadlessDevice device(1080, 1920);
  EXPECT_EQ(device.safeArea(), RectF(0, 0, 1080, 1920));
  device.SetSafeAreaInsets(RectF(10, 48, 20, 132));
  EXPECT_EQ(device.safeArea(), RectF(10, 48, 1050, 1740));
  device.width = 20;
  device.SetSafeAreaInsets(RectF(30, 0, 30, 0));
  EXPECT_EQ(device.safeArea(), RectF(20, 0, 0, 1920)) << "never a negative size";
}

}  // namespace
}  // namespace tl
