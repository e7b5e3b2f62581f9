/*
 * Tests what the UI hands to the renderer: how many draws a canvas makes, when it rebuilds its
 * meshes, and the quads that images and labels produce. Scenes are built from JSON and run for a
 * few frames in UiScreen. The canvas tests then read the recorded draws of view 0, while the
 * geometry tests read vertices and bounds from the Image or Label itself. Counts are in vertices,
 * four to a quad. Expected positions follow from the 1080x1920 screen, where one canvas unit is
 * one pixel.
 */
#include <memory>

#include "platform/glyph_source.h"
#include "platform/headless/recording_renderer.h"
#include "platform/platform.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "ui_fixture.h"

namespace tl {
namespace {

using test::UiScreen;

// Builds a canvas of `count` buttons in a grid: a sliced picture and a label each.
std::string Buttons(int count) {
  // The JSON is joined by hand, so the comma goes before each button but the first. The buttons
  // are named B0, B1 and so on, and their labels read "Go 0", "Go 1", which makes the number of
  // characters depend on the index.
  std::string j = R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
   {"name": "Grid", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]},
    "components": [{"type": "GridLayoutGroup", "m_cellSize": [200, 120], "m_spacing": [10, 10]}],
    "children": [)";
  for (int i = 0; i < count; ++i)
    j += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) + R"(", "rect": {},
      "components": [{"type": "Image", "m_sprite": "res:Art/panel", "m_type": "Sliced",
                      "m_borderMin": [40, 40], "m_borderMax": [40, 40]}, {"type": "Button"}],
      "children": [{"name": "Label", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1],
                    "m_sizeDelta": [0, 0]},
                    "components": [{"type": "Label", "m_text": "Go )" +
         std::to_string(i) + R"("}]}]})";
  return j + "]}]}]}";
}

TEST(CanvasDrawing, AScreenOfControlsIsAFewDrawsAfterTheWorld) {
  UiScreen ui;
  ui.Load(Buttons(60));
  ui.Frame();
  auto& rec = ui.platform.recordingRenderer();
  // An ASSERT, because view(0) is read right after it.
  ASSERT_EQ(rec.lastFrameViewCount(), 1u);
  const auto& view = rec.view(0);
  EXPECT_FALSE(view.view.clear) << "drawn over the world's picture";
  // Every panel in one draw, every label in another.
  EXPECT_EQ(view.draws.size(), 2u);
  // For 60 buttons the panels give 2160 vertices. Labels 0 to 9 draw 3 characters and labels 10 to
  // 59 draw 4, which is 230 quads or 920 vertices, so the total is 3080.
  int vertices = 0;
  for (const auto& d : view.draws) vertices += d.vertexCount;
  // Nine quads a panel; a quad a character but the space ("Go 7", "Go 42").
  EXPECT_EQ(vertices, 60 * 9 * 4 + (10 * 3 + 50 * 4) * 4);
  // The grid wraps 1080 wide into five columns of 200 (+10 spacing).
  test::ExpectRect(ui.Screen("/Canvas/Grid/B6"), RectF(210, 1920 - 250, 200, 120));
}

TEST(CanvasDrawing, OverlapWithAnotherTextureKeepsTheOrder) {
  UiScreen ui;
  ui.Load(R"({"roots": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "rect": {"m_sizeDelta": [400, 400]}, "components": [{"type": "Image"}]},
    {"name": "Text", "rect": {"m_sizeDelta": [400, 100]},
     "components": [{"type": "Label", "m_text": "Hi"}]},
    {"name": "Front", "rect": {"m_sizeDelta": [100, 100]}, "components": [{"type": "Image"}]}]}]})");
  ui.Frame();
  // Back and Front could share a draw, but Front lies over the text and would then be painted
  // beneath it. In the button grid no panel covers an earlier label, which is why all panels can
  // be merged there.
  const auto& draws = ui.platform.recordingRenderer().view(0).draws;
  // The picture over the text must come after it: three draws, not two.
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].vertexCount, 4);
  // Two characters, "H" and "i", at four vertices each.
  EXPECT_EQ(draws[1].vertexCount, 8);
  EXPECT_EQ(draws[2].vertexCount, 4);
}

TEST(CanvasDrawing, UnchangedFramesRebuildNothing) {
  UiScreen ui;
  ui.Load(Buttons(12));
  ui.Frame(2);
  // The mesh is kept by pointer and its version compared later, so a rebuild shows even if the new
  // vertices equal the old ones.
  const Mesh* mesh = ui.platform.recordingRenderer().view(0).draws[0].mesh;
  const uint64_t version = mesh->version();
  ui.Frame(3);
  EXPECT_EQ(mesh->version(), version);
  ui.N("/Canvas/Grid/B3/Label")->GetBehaviour<Label>()->setText("Changed");
  ui.Frame();
  const auto& draws = ui.platform.recordingRenderer().view(0).draws;
  // If both draws carry `version`, the sum is 2 * version, and a rebuild behind either of them
  // moves it. The test need not know which draw holds the label.
  EXPECT_NE(draws[0].mesh->version() + draws[1].mesh->version(), 2 * version);
}

// The canvas keeps each node's graphics between frames: one added or destroyed while the
// screen runs is drawn, and touched, from the next frame on, or no more.
TEST(CanvasDrawing, GraphicsAddedOrDestroyedAtRunTimeShowAndGo) {
  UiScreen ui;
  ui.Load(R"({"roots": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "rect": {"m_sizeDelta": [400, 400]}, "components": [{"type": "Image"}]},
    {"name": "Spot", "rect": {"m_sizeDelta": [100, 100]}}]}]})");
  ui.Frame(2);
  // Reads view 0 again at each call, so it counts the latest frame and not the one current when
  // the lambda was made.
  auto vertices = [&] {
    int n = 0;
    for (const auto& d : ui.platform.recordingRenderer().view(0).draws) n += d.vertexCount;
    return n;
  };
  EXPECT_EQ(vertices(), 4);
  const Vec2 centre = ui.Centre("/C/Spot");
  // Spot is the topmost node here but has no graphic yet, so the touch passes to Back.
  EXPECT_EQ(EventSystem::NodeAt(centre), ui.N("/C/Back"));
  Image* spot = ui.N("/C/Spot")->AddBehaviour<Image>();
  ui.Frame();
  EXPECT_EQ(vertices(), 8);
  EXPECT_EQ(EventSystem::NodeAt(centre), ui.N("/C/Spot"));
  // Destroys the Image only. The node Spot stays and gets a new Image below.
  Node::Destroy(spot);
  ui.Frame();
  EXPECT_EQ(vertices(), 4);
  EXPECT_EQ(EventSystem::NodeAt(centre), ui.N("/C/Back"));
  ui.N("/C/Spot")->AddBehaviour<Image>();  // may take the freed one's place in memory
  // If the new Image has the old address, a canvas that told graphics apart by pointer alone could
  // miss the change; the count of 8 shows it was noticed.
  ui.Frame(2);
  EXPECT_EQ(vertices(), 8);
}

// One fill setting and the box its geometry should take up. A 200x100 image centred on the screen
// starts at x = 540 - 100 and y = 960 - 50. A quarter turn runs clockwise from the top, so it
// fills the upper right quarter, from (540, 960).
struct FillCase {
  const char* name;
  FillMethod method;
  float amount;
  RectF bounds;  // of the geometry, for a 200x100 image at (440, 910)
};

TEST(ImageGeometry, FilledImagesCoverTheirShare) {
  const FillCase cases[] = {
      {"half from the left", FillMethod::Horizontal, 0.5f, RectF(440, 910, 100, 100)},
      {"a quarter from the bottom", FillMethod::Vertical, 0.25f, RectF(440, 910, 200, 25)},
      {"a quarter turn from the top", FillMethod::Radial360, 0.25f, RectF(540, 960, 100, 50)},
      {"nothing", FillMethod::Horizontal, 0, RectF(440, 910, 0, 0)},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiScreen ui;
    ui.Load(R"({"roots": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "Bar", "rect": {"m_sizeDelta": [200, 100]},
       "components": [{"type": "Image", "m_type": "Filled"}]}]}]})");
    auto* img = ui.N("/C/Bar")->GetBehaviour<Image>();
    img->m_fillMethod = c.method;
    img->setFillAmount(c.amount);
    // m_fillMethod is written directly, so the image is marked dirty by hand before the frame that
    // builds it.
    img->SetDirty();
    ui.Frame();
    test::ExpectRect(img->bounds(), c.bounds, 0.5f);
  }
}

TEST(ImageGeometry, SlicedCornersKeepTheirSizeAndShrinkTogetherWhenTooBig) {
  UiScreen ui;
  ui.Load(R"({"roots": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "Wide", "rect": {"m_sizeDelta": [600, 200]},
     "components": [{"type": "Image", "m_sprite": "res:Art/panel", "m_type": "Sliced",
                     "m_borderMin": [50, 50], "m_borderMax": [50, 50]}]},
    {"name": "Tiny", "rect": {"m_sizeDelta": [60, 60]},
     "components": [{"type": "Image", "m_sprite": "res:Art/panel", "m_type": "Sliced",
                     "m_borderMin": [50, 50], "m_borderMax": [50, 50]}]}]}]})");
  ui.Frame();
  const auto& wide = ui.N("/C/Wide")->GetBehaviour<Image>()->vertices();
  ASSERT_EQ(wide.size(), 9u * 4);
  // The first two vertices of the first quad are its left and right ends, so their distance is the
  // width of a corner.
  EXPECT_NEAR(wide[1].position.x - wide[0].position.x, 50, 1e-3f) << "corner width";
  const auto& tiny = ui.N("/C/Tiny")->GetBehaviour<Image>()->vertices();
  // Borders of 50 and 50 need 100 units but only 60 are there, so both shrink by 0.6 to 30. They
  // meet in the middle, leaving a 2 by 2 grid of corners.
  ASSERT_EQ(tiny.size(), 4u * 4) << "no middle row or column is left";
  EXPECT_NEAR(tiny[1].position.x - tiny[0].position.x, 30, 1e-3f);
}

// Label layout with the headless font: every character is half the size wide, lines are 1.2
// sizes high.
struct LabelCase {
  const char* name;
  const char* text;
  Vec2 box;
  int fontSize;
  bool wrap, bestFit;
  int quads;     // characters drawn
  RectF bounds;  // relative to the box's bottom left
  int drawnSize;
};

TEST(LabelLayout, WrapsAlignsFitsAndReadsMarkup) {
  const LabelCase cases[] = {
      {"one centred line", "abcd", {400, 100}, 40, true, false, 4, RectF(161, 42, 78, 28), 40},
      {"wraps between words",
       "abcd efgh",
       {150, 200},
       40,
       true,
       false,
       8,
       RectF(36, 68, 78, 76),
       40},
      {"no wrap runs wide",
       "abcd efgh",
       {150, 200},
       40,
       false,
       false,
       8,
       RectF(-14, 92, 178, 28),
       40},
      {"best fit shrinks to fit one line",
       "abcdefghij",
       {150, 100},
       40,
       false,
       true,
       10,
       RectF(1, 44, 148, 21),
       30},
      {"markup draws no characters",
       "<color=#FF0000FF>ab</color><mspace=50>c</mspace>",
       {400, 100},
       40,
       true,
       false,
       3,
       RectF(0, 0, 0, 0),
       40},
      {"an unknown tag is text", "<b>", {400, 100}, 40, true, false, 3, RectF(0, 0, 0, 0), 40},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    UiScreen ui;
    ui.Load(R"({"roots": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
      {"name": "L", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [0, 0], "m_pivot": [0, 0]},
       "components": [{"type": "Label", "m_minSize": 8, "m_maxSize": 40}]}]}]})");
    // Anchors and pivot are all at (0, 0), which puts the box's bottom left at the screen's
    // origin. The label's bounds can therefore be compared with the table directly.
    auto& rt = ui.R("/C/L");
    rt.m_sizeDelta = c.box;
    auto* l = ui.N("/C/L")->GetBehaviour<Label>();
    l->m_wrap = c.wrap;
    l->m_bestFit = c.bestFit;
    l->setFontSize(c.fontSize);
    l->setText(c.text);
    ui.Frame();
    EXPECT_EQ(l->vertices().size(), size_t(c.quads) * 4);
    EXPECT_EQ(l->drawnFontSize(), c.drawnSize);
    // A width of 0 in the table means the case checks only the quads and the font size.
    if (c.bounds.width > 0) test::ExpectRect(l->bounds(), c.bounds, 1.01f);
  }
}

TEST(LabelLayout, ColourTagTintsOnlyItsCharactersAndMspaceSetsTheAdvance) {
  UiScreen ui;
  ui.Load(R"({"roots": [{"name": "C", "components": [{"type": "Canvas"}], "children": [
    {"name": "L", "rect": {"m_sizeDelta": [800, 100]},
     "components": [{"type": "Label", "m_color": [0, 0, 1, 1], "m_alignment": "MiddleLeft",
       "m_text": "a<color=#FF000080>b</color><mspace=100>cd</mspace>"}]}]}]})");
  ui.Frame();
  auto* l = ui.N("/C/L")->GetBehaviour<Label>();
  const auto& v = l->vertices();
  // Tags make no quads, so a, b, c and d start at vertices 0, 4, 8 and 12.
  ASSERT_EQ(v.size(), 16u);
  EXPECT_EQ(v[0].color.b, 1);
  EXPECT_EQ(v[4].color.r, 1);
  // The tag's last two hex digits are alpha: 0x80 is 128 of 255, about 0.502.
  EXPECT_NEAR(v[4].color.a, 0.5f, 0.01f);
  EXPECT_EQ(v[8].color.b, 1) << "the tag closed";
  EXPECT_NEAR(v[12].position.x - v[8].position.x, 100, 0.5f) << "fixed advance";
  EXPECT_EQ(l->plainText(), "abcd");
}

}  // namespace
}  // namespace tl
