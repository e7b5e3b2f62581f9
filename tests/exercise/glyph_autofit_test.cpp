/*
 * Checks how a glyph is placed and scaled to fit a pixel area of the screen, on a headless device
 * seen through one main camera. A fit combines the glyph's bounds, the scale of a model glyph used
 * as template, the allowed areas and the current screen. GlyphAutofit hands position and scale
 * back to the caller, while UpdateGlyphAutofit writes them to the glyph's node and skips the work
 * while the screen size stays the same. The tests therefore set the screen first and take
 * GlyphFitScreen::Current() afterwards.
 */
#include "exercise/glyph_autofit.h"

#include <gtest/gtest.h>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/node.h"
#include "render/letter.h"

namespace tl {
namespace {

using Up = GlyphUpscaleType::Type;

// A main view of half height 5 at the origin, so a 1000 px high screen has 100 px per unit.
class GlyphAutofitTest : public ::testing::Test {
 protected:
  // The camera's node is switched on only after its size and main flag are set, so it becomes
  // active fully configured. The glyph and model nodes are never switched on; the fit is computed
  // on them all the same.
  void SetUp() override {
    platform.Install();
    scene.MakeActive();
    Node* cam = scene.CreateRoot("MainCamera", false);
    cam->setLocalPosition({0, 0, -10});
    Camera* c = cam->AddBehaviour<Camera>();
    c->m_orthographicSize = 5;
    c->m_isMain = true;
    cam->SetActive(true);
    glyph = scene.CreateRoot("Glyph", false)->AddBehaviour<Letter>();
    model = scene.CreateRoot("Model", false)->AddBehaviour<Letter>();
  }
  // Leaving out the safe rectangle resets it to an empty one, so a cut-out set by an earlier call
  // does not stay in force.
  void Screen(int w, int h, RectF safe = {}) {
    platform.headlessDevice().width = w;
    platform.headlessDevice().height = h;
    platform.headlessDevice().safe = safe;
  }
  void Bounds(Vec2 min, Vec2 max) { glyph->m_bounds.SetMinMax(Vec3(min), Vec3(max)); }
  // The glyph's bounds in world units under a fit.
  struct WorldBox {
    Vec2 min, max;
  };
  // Scales each corner about the glyph's own origin and then moves it, so min stays below max only
  // for positive scales. With position y -1 and scale 2/3, bounds from -6 to 6 become -5 to 3.
  WorldBox Placed(Vec2 position, Vec2 scale) const {
    const Aabb& b = glyph->m_bounds;
    return {{position.x + b.min().x * scale.x, position.y + b.min().y * scale.y},
            {position.x + b.max().x * scale.x, position.y + b.max().y * scale.y}};
  }

  // Declared before the scene, so the platform is destroyed after it. The two letters belong to
  // nodes of the scene and are not deleted here.
  HeadlessPlatform platform;
  Scene scene;
  Letter* glyph = nullptr;
  Letter* model = nullptr;
};

// One row of the table: the inputs of a fit, then the position and scale it must give. Both
// members of every permission and upscale pair are set alike, so no row covers a mixed setting.
struct FitCase {
  const char* name;
  int screenW, screenH;
  RectF area;  // pixels; the portrait area
  Vec2 boundsMin, boundsMax;
  Vec2 templateScale;
  GlyphFitPermissions center, centerInArea, downscale;
  GlyphUpscaleType upscale;
  Vec2 position, scale;
};

const GlyphFitPermissions kNone{false, false}, kBoth{true, true};
const GlyphUpscaleType kOff{Up::Off, Up::Off}, kFit{Up::Fit, Up::Fit},
    kKeep{Up::KeppSize, Up::KeppSize};
const RectF kSquareScreen(0, 0, 1000, 1000);

// The limit is the distance from the glyph's position to an area edge, divided by the bounds'
// reach towards that edge, and the smallest quotient wins. The area of 300 to 700 px is -2 to 2 in
// world units, so a reach of 3 gives 2/3. On the full screen a reach of 2 gives 5 / 2 = 2.5, and a
// template of (2, 1) multiplies that to (5, 2.5).
TEST_F(GlyphAutofitTest, FitsTheBoundsUnderThePermissions) {
  // In the last row the area is (1, 1) to (4, 4) in world units. A height of 4 shrinks to 3 by the
  // factor 0.75, which puts the centre of the bounds at (0.75, 1.5) from the glyph's origin.
  // Subtracting that from the area's centre (2.5, 2.5) leaves the position (1.75, 1).
  const FitCase cases[] = {
      {"nothing allowed keeps the template scale at the origin",
       1000,
       1000,
       kSquareScreen,
       {-1, -3},
       {1, 3},
       {1.5f, 1.5f},
       kNone,
       kNone,
       kNone,
       kOff,
       {0, 0},
       {1.5f, 1.5f}},
      {"without downscaling a glyph larger than the area keeps factor 1",
       1000,
       1000,
       RectF(300, 300, 400, 400),
       {-1, -3},
       {1, 3},
       {1, 1},
       kNone,
       kNone,
       kNone,
       kOff,
       {0, 0},
       {1, 1}},
      {"downscaling shrinks to the nearer edge, the same on both axes",
       1000,
       1000,
       RectF(300, 300, 400, 400),
       {-1, -3},
       {1, 3},
       {1, 1},
       kNone,
       kNone,
       kBoth,
       kOff,
       {0, 0},
       {2.0f / 3, 2.0f / 3}},
      {"Fit grows until the nearer extent touches",
       1000,
       1000,
       kSquareScreen,
       {-1, -2},
       {1, 2},
       {1, 1},
       kNone,
       kNone,
       kNone,
       kFit,
       {0, 0},
       {2.5f, 2.5f}},
      {"the template's proportions are kept",
       1000,
       1000,
       kSquareScreen,
       {-1, -2},
       {1, 2},
       {2, 1},
       kNone,
       kNone,
       kNone,
       kFit,
       {0, 0},
       {5, 2.5f}},
      {"KeppSize grows up to the width-to-height ratio in landscape",
       2000,
       1000,
       RectF(0, 0, 2000, 1000),
       {-1, -1},
       {1, 1},
       {1, 1},
       kNone,
       kNone,
       kNone,
       kKeep,
       {0, 0},
       {2, 2}},
      {"KeppSize does not grow in portrait",
       1000,
       2000,
       RectF(0, 0, 1000, 2000),
       {-1, -1},
       {1, 1},
       {1, 1},
       kNone,
       kNone,
       kNone,
       kKeep,
       {0, 0},
       {1, 1}},
      {"a glyph right of its position is limited by the right edge only",
       1000,
       1000,
       kSquareScreen,
       {0.5f, 0.5f},
       {2, 1},
       {1, 1},
       kNone,
       kNone,
       kNone,
       kFit,
       {0, 0},
       {2.5f, 2.5f}},
      {"a glyph left of its position grows to the left edge",
       1000,
       1000,
       kSquareScreen,
       {-2, -1},
       {-0.5f, 1},
       {1, 1},
       kNone,
       kNone,
       kNone,
       kFit,
       {0, 0},
       {2.5f, 2.5f}},
      {"centred in the area by the centre of its bounds",
       1000,
       1000,
       RectF(600, 600, 300, 300),
       {0, 0},
       {2, 4},
       {1, 1},
       kBoth,
       kBoth,
       kBoth,
       kOff,
       {1.75f, 1},
       {0.75f, 0.75f}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen(c.screenW, c.screenH);
    Bounds(c.boundsMin, c.boundsMax);
    model->node()->setLocalScale({c.templateScale.x, c.templateScale.y, 1});
    // A new fitter for each row, so no setting or remembered screen size carries over.
    GlyphAutofitter fit;
    fit.m_computeTheGlyphCenter = c.center;
    fit.m_centerItInFitArea = c.centerInArea;
    fit.m_downscaleToFit = c.downscale;
    fit.m_upscaleToFit = c.upscale;
    // The landscape row relies on this as well: with no landscape area set, the portrait one is
    // used.
    GlyphFitAreas areas;
    areas.portrait = c.area;
    Vec2 position, scale;
    fit.GlyphAutofit(glyph, model, areas, GlyphFitScreen::Current(), position, scale);
    EXPECT_NEAR(position.x, c.position.x, 1e-5f);
    EXPECT_NEAR(position.y, c.position.y, 1e-5f);
    EXPECT_NEAR(scale.x, c.scale.x, 1e-5f);
    EXPECT_NEAR(scale.y, c.scale.y, 1e-5f);
  }
}

TEST_F(GlyphAutofitTest, WithoutGlyphOrAreaTheFitStopsEarly) {
  Screen(1000, 1000);
  model->node()->setLocalScale({2, 3, 1});
  GlyphAutofitter fit;
  fit.m_upscaleToFit = kFit;
  // Filled with 9 so that an output the early return left unwritten would show.
  Vec2 position(9, 9), scale(9, 9);
  fit.GlyphAutofit(nullptr, model, {}, GlyphFitScreen::Current(), position, scale);
  EXPECT_EQ(position, Vec2(0, 0));
  EXPECT_EQ(scale, Vec2(1, 1));
  Bounds({-1, -1}, {1, 1});
  // Upscaling is still on, but without an area there is nothing to grow into.
  fit.GlyphAutofit(glyph, model, {}, GlyphFitScreen::Current(), position, scale);
  EXPECT_EQ(scale, Vec2(2, 3)) << "no area: the template scale";
}

TEST_F(GlyphAutofitTest, UnderTheSafeAreaTheGlyphStartsAtItsCentreAndStillFitsTheArea) {
  // A cut-out takes the top fifth: the safe area's world box is (-5, -5) to (5, 3).
  Screen(1000, 1000, RectF(0, 0, 1000, 800));
  Bounds({-1, -6}, {1, 6});
  GlyphAutofitter fit;
  // The safe box runs from -5 to 3 in y, so its centre is -1, and 800 of 1000 px gives the factor
  // 0.8.
  fit.m_glyphUnderSafeArea = true;
  Vec2 position, scale;
  fit.GlyphAutofit(glyph, model, {}, GlyphFitScreen::Current(), position, scale);
  EXPECT_NEAR(position.y, -1, 1e-5f);
  EXPECT_NEAR(scale.y, 0.8f, 1e-5f) << "scaled by the safe area's share of the height";

  // Shrunk into the whole screen, the glyph touches the bottom edge and stays inside it.
  fit.m_downscaleToFit = kBoth;
  // From y -1 there are 4 units down to the screen's bottom edge, but the bounds reach 6 × 0.8 =
  // 4.8. The scale has to drop to 4 / 6, which leaves the top at 3.
  GlyphFitAreas areas;
  areas.portrait = kSquareScreen;
  fit.GlyphAutofit(glyph, model, areas, GlyphFitScreen::Current(), position, scale);
  WorldBox box = Placed(position, scale);
  EXPECT_NEAR(box.min.y, -5, 1e-4f);
  EXPECT_LE(box.max.y, 5);
  EXPECT_NEAR(scale.x, scale.y, 1e-6f);
}

TEST_F(GlyphAutofitTest, RotatingRefitsOnceIntoTheOtherOrientationsArea) {
  Bounds({-1, -1}, {1, 1});
  GlyphAutofitter fit;
  fit.m_centerItInFitArea = kBoth;
  fit.m_upscaleToFit = kFit;
  // Portrait: the lower half of the screen; landscape: the right half.
  GlyphFitAreas areas;
  areas.portrait = RectF(0, 0, 1000, 1000);
  areas.landscape = RectF(1000, 0, 1000, 1000);

  Screen(1000, 2000);
  ASSERT_TRUE(fit.UpdateGlyphAutofit(glyph, model, areas, GlyphFitScreen::Current()));
  // 200 px per unit: the lower half is (-2.5, -5) to (2.5, 0).
  EXPECT_NEAR(glyph->node()->localPosition().y, -2.5f, 1e-5f);
  EXPECT_NEAR(glyph->node()->localScale().x, 2.5f, 1e-5f);
  EXPECT_EQ(glyph->node()->localScale().z, 1);

  // A position no fit here would produce, so a refit that should not happen becomes visible.
  glyph->node()->setLocalPosition({7, 7, 7});
  EXPECT_FALSE(fit.UpdateGlyphAutofit(glyph, model, areas, GlyphFitScreen::Current()))
      << "the same screen size does not refit";
  EXPECT_EQ(glyph->node()->localPosition().x, 7);

  Screen(2000, 1000);
  ASSERT_TRUE(fit.UpdateGlyphAutofit(glyph, model, areas, GlyphFitScreen::Current()));
  // 100 px per unit: the right half is (0, -5) to (10, 5).
  EXPECT_NEAR(glyph->node()->localPosition().x, 5, 1e-5f);
  EXPECT_NEAR(glyph->node()->localPosition().y, 0, 1e-5f);
  // The refit overwrites z too, which was 7.
  EXPECT_EQ(glyph->node()->localPosition().z, 0);
  EXPECT_NEAR(glyph->node()->localScale().y, 5, 1e-5f);

  // Without a landscape area the portrait one serves both orientations.
  areas.landscape.reset();
  // The screen is still 2000 x 1000, so the remembered size is cleared to make the next update
  // run.
  fit.m_lastScreenSize = Vec2();
  ASSERT_TRUE(fit.UpdateGlyphAutofit(glyph, model, areas, GlyphFitScreen::Current()));
  // On this screen the portrait area covers the left half, (-10, -5) to (0, 5), whose centre is at
  // x -5.
  EXPECT_NEAR(glyph->node()->localPosition().x, -5, 1e-5f);
}

}  // namespace
}  // namespace tl
