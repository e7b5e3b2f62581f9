#include <cmath>

#include "platform/fields.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui_fixture.h"

namespace tl {

// Counts the size changes its node's rectangle reports.
class UiSizeProbe : public Behaviour {
  TL_BEHAVIOUR(UiSizeProbe)
 public:
  template <class V>
  void VisitFields(V&) {}
  void OnRectTransformDimensionsChange() override { ++changes; }
  int changes = 0;
};
TL_REGISTER_BEHAVIOUR(UiSizeProbe);

namespace {

using test::ExpectRect;
using test::UiScreen;

// A corner badge (fixed size, pinned top right by its pivot), a bottom band that stretches,
// and a button centred in the band.
const char* kLayout = R"({"roots": [{"name": "Canvas", "layer": "UI",
  "components": [{"type": "Canvas", "m_referenceResolution": [1080, 1920],
                  "m_matchWidthOrHeight": 0.5}],
  "children": [
    {"name": "Badge", "rect": {"m_anchorMin": [1, 1], "m_anchorMax": [1, 1], "m_pivot": [1, 1],
                               "m_anchoredPosition": [-20, -30], "m_sizeDelta": [200, 100]},
     "components": [{"type": "UiSizeProbe"}]},
    {"name": "Band", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 0.5], "m_pivot": [0.5, 0],
                              "m_sizeDelta": [-40, -40], "m_anchoredPosition": [0, 20]},
     "components": [{"type": "UiSizeProbe"}],
     "children": [
       {"name": "Button", "rect": {"m_pivot": [0, 0], "m_anchoredPosition": [10, 0],
                                   "m_sizeDelta": [300, 120]}}]}]}]})";

struct ScreenCase {
  const char* name;
  int width, height;
  float scale;  // reference units to pixels: the log-blend of width and height ratios
};

TEST(CanvasLayout, AnchorsAndPivotHoldOnPhoneTabletAndDesktop) {
  const ScreenCase cases[] = {
      {"phone upright", 1080, 1920, 1.0f},
      {"phone on its side", 1920, 1080, 1.0f},
      {"tablet on its side", 2048, 1536, std::sqrt((2048.0f / 1080.0f) * (1536.0f / 1920.0f))},
      {"small desktop window", 540, 960, 0.5f},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiScreen ui(c.width, c.height);
    ui.Load(kLayout);
    ui.Frame();
    const float s = c.scale, W = float(c.width), H = float(c.height);
    EXPECT_NEAR(ui.N("/Canvas")->GetBehaviour<Canvas>()->scaleFactor(), s, 1e-4f);
    ExpectRect(ui.Screen("/Canvas/Badge"),
               RectF(W - (20 + 200) * s, H - (30 + 100) * s, 200 * s, 100 * s));
    // The height lost to the size delta comes off the top: the pivot is at the bottom.
    const RectF band(20 * s, 20 * s, W - 40 * s, H / 2 - 40 * s);
    ExpectRect(ui.Screen("/Canvas/Band"), band);
    // Anchored at the band's centre by its bottom-left corner.
    ExpectRect(ui.Screen("/Canvas/Band/Button"),
               RectF(band.center().x + 10 * s, band.center().y, 300 * s, 120 * s));
  }
}

TEST(CanvasLayout, RotationIsFollowedWithinTheFrameAndSizeChangesAreHeard) {
  UiScreen ui(1080, 1920);
  ui.Load(kLayout);
  ui.Frame();
  auto* badge = ui.N("/Canvas/Badge")->GetBehaviour<UiSizeProbe>();
  auto* band = ui.N("/Canvas/Band")->GetBehaviour<UiSizeProbe>();
  const int badgeBefore = badge->changes, bandBefore = band->changes;
  EXPECT_GE(bandBefore, 1);  // the first layout is a change

  ui.Resize(1920, 1080);
  ui.Frame();
  // The frame drawn after the turn already has the new layout.
  ExpectRect(ui.N("/Canvas/Band")->GetBehaviour<RectTransform>()->screenRect(),
             RectF(20, 20, 1920 - 40, 540 - 40));
  EXPECT_EQ(band->changes, bandBefore + 1);
  EXPECT_EQ(badge->changes, badgeBefore) << "a fixed-size rectangle did not change size";

  ui.Frame();
  EXPECT_EQ(band->changes, bandBefore + 1) << "no change is reported twice";
}

TEST(CanvasLayout, ScaleOfANodeScalesItsRectangleAndChildrenAboutThePivot) {
  UiScreen ui(1080, 1920);
  ui.Load(kLayout);
  ui.Frame();
  const RectF before = ui.Screen("/Canvas/Band/Button");
  ui.N("/Canvas/Band/Button")->setLocalScale({0.5f, 0.5f, 1});
  const RectF after = ui.Screen("/Canvas/Band/Button");
  // The pivot is the bottom-left corner: it stays put.
  ExpectRect(after, RectF(before.x, before.y, before.width / 2, before.height / 2));
}

TEST(CanvasLayout, RectEntryRejectsUnknownFieldsWithThePath) {
  UiScreen ui;
  std::string error;
  EXPECT_FALSE(ui.Load(R"({"roots": [{"name": "C", "rect": {"m_anchorMid": [0, 0]}}]})", &error));
  EXPECT_NE(error.find("test.json: $.roots[0].rect.m_anchorMid"), std::string::npos) << error;
  EXPECT_FALSE(ui.Load(R"({"roots": [{"name": "C", "rect": {"m_pivot": 3}}]})", &error));
  EXPECT_NE(error.find("$.roots[0].rect.m_pivot: expected an array of 2 numbers"),
            std::string::npos)
      << error;
}

}  // namespace
}  // namespace tl
