// Glyph previews in picture controls: drawn once, drawn again when the font or the language
// changes, into the same picture, and never without a picture control.
#include <gtest/gtest.h>

#include "app/scene_controller.h"
#include "platform/camera.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/headless/recording_renderer.h"
#include "platform/node.h"
#include "platform/scene_loader.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "ui/glyph_renderer.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

// The controller with one progression level and its off-screen glyph camera; previews of "B_42"
// at level 0 go in the scene's canvas.
std::string SceneWith(const std::string& canvasChildren, int targetSize) {
  // One size serves for both sides of the camera's target. With 0 the camera starts without a
  // target texture, which one of the tests relies on.
  const std::string size = std::to_string(targetSize);
  return R"({"roots": [
  {"name": "SceneController", "components": [{"type": "SceneController",
     "m_glyphRenderCamera": "@/GlyphCamera#Camera",
     "letterProgressionLevels": [{"m_id": "L0", "m_startScore": 0,
       "m_SmallGlyph": "@/Templates/Small#Letter"}]}]},
  {"name": "GlyphCamera", "active": false, "position": [0, 0, -10],
   "components": [{"type": "Camera", "m_cullingMask": 256, "m_orthographicSize": 5,
                  "m_targetWidth": )" +
         size + R"(, "m_targetHeight": )" + size + R"(}]},
  {"name": "Templates", "active": false, "children": [
    {"name": "Small", "components": [{"type": "Letter",
       "m_Layers": [{"m_drawType": "Static", "m_weight": 0.5}]}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
         canvasChildren + "]}]}";
}

// Level 0 matches the single progression level in the scene, the one that names the template
// letter.
const char* kPreview = R"(
  {"name": "Preview", "rect": {"m_sizeDelta": [300, 300]},
   "components": [{"type": "Image"}, {"type": "GlyphRenderer", "glyphId": "B_42", "level": 0}]})";
const char* kNoPicture = R"(
  {"name": "Bare", "rect": {"m_sizeDelta": [300, 300]},
   "components": [{"type": "GlyphRenderer", "glyphId": "B_42", "level": 0}]})";

// Runs the scene headless and counts the glyph camera's draws. Load has to come before Frame,
// since counting reads the camera through the controller that Load stores. The platform and the
// scene are declared before the runner because it is built from both.
class GlyphRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    platform.Install();
    scene.MakeActive();
  }
  void TearDown() override {
    // Goes from the last root to the first, so the indexes still to be visited stay valid if
    // destroying a root takes it out of the list.
    for (int i = scene.rootCount(); i-- > 0;) Node::Destroy(scene.root(i));
    scene.ReleaseDestroyed();
    DebugHelper::StopCrashReports();
  }
  void Load(const std::string& children, int targetSize = 64) {
    std::string error;
    ASSERT_TRUE(
        SceneLoader::LoadText(scene, SceneWith(children, targetSize), "preview.json", &error))
        << error;
    c = SceneController::instance();
  }
  // Renders into the glyph camera's target, counted by the views drawn there.
  int GlyphRenders() const { return glyphRenders; }
  const Texture* target() const { return c->m_glyphRenderCamera->targetTexture.get(); }
  // Looks at the recorded views after each single frame, because the recorder is asked about the
  // last frame alone; checking once after n frames would miss the earlier draws. The test for a
  // null target keeps views without a target from matching a camera that has none.
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      runner.Frame();
      const RecordingRenderer& rec = platform.recordingRenderer();
      for (size_t v = 0; v < rec.lastFrameViewCount(); ++v)
        if (target() && rec.view(v).view.target == target()) ++glyphRenders;
    }
  }

  HeadlessPlatform platform{test::TestDataDir() + "/controller"};
  Scene scene;
  HeadlessRunner runner{platform, scene};
  SceneController* c = nullptr;
  // Adds up over the whole test, so expected counts include the draws of earlier steps.
  int glyphRenders = 0;
};

TEST_F(GlyphRendererTest, RedrawsIntoTheSamePictureWhenTheFontOrLanguageChanges) {
  Load(kPreview);
  Image& image = *scene.Find("/Canvas/Preview")->GetBehaviour<Image>();
  Frame(3);
  EXPECT_EQ(GlyphRenders(), 1) << "drawn once, not every frame";
  ASSERT_NE(image.m_sprite, nullptr);
  // Holding a reference keeps the first picture alive, so a new one cannot turn up at the same
  // address and pass for it.
  const std::shared_ptr<Picture> picture = image.m_sprite;
  const Texture* texture = picture->texture.get();
  // The pointers stay equal when a picture is reused, so a higher version is what shows that the
  // texture got new content.
  const uint64_t version = texture->version();

  // The language alone (switching it through the settings also picks that language's font).
  c->m_selectedLanguage = 1;
  Frame(2);
  EXPECT_EQ(GlyphRenders(), 2) << "a new language draws again with the same font";
  EXPECT_EQ(c->selectedFont(), 0);
  EXPECT_EQ(image.m_sprite, picture) << "the picture is reused";
  EXPECT_EQ(image.m_sprite->texture.get(), texture);
  EXPECT_GT(texture->version(), version);

  // The font changes while the language stays at 1, so the third draw comes from the font alone.
  c->setSelectedFont(1);
  Frame(2);
  EXPECT_EQ(GlyphRenders(), 3);
  EXPECT_EQ(image.m_sprite, picture);
}

TEST_F(GlyphRendererTest, AShippedPictureIsReplacedNotDrawnOver) {
  Load(kPreview);
  Image& image = *scene.Find("/Canvas/Preview")->GetBehaviour<Image>();
  Frame();
  // The copy gets its own 4 by 4 texture, as it would otherwise share the one the preview draws
  // into. It stands for a picture that came from somewhere else, and the language change then has
  // to put a different picture in the control instead of drawing into this one.
  auto shipped = std::make_shared<Picture>(*image.m_sprite);
  shipped->texture = std::make_shared<Texture>(4, 4);
  shipped->name = "Art/star";
  image.setSprite(shipped);
  c->setSelectedLanguage(1);
  Frame();
  EXPECT_NE(image.m_sprite, shipped);
  EXPECT_EQ(shipped->texture->width(), 4);
}

TEST_F(GlyphRendererTest, APreviewMadeBeforeTheCameraHasATargetDrawsOnceItHasOne) {
  Load(kPreview, 0);
  Frame(2);
  Image& image = *scene.Find("/Canvas/Preview")->GetBehaviour<Image>();
  EXPECT_EQ(image.m_sprite, nullptr);
  // Nothing else changes here, neither font nor language, so the preview has to notice the new
  // target by itself. Two frames with the target still give one draw, and the picture takes its
  // width of 32.
  c->m_glyphRenderCamera->targetTexture = std::make_shared<Texture>(32, 32);
  Frame(2);
  EXPECT_EQ(GlyphRenders(), 1);
  ASSERT_NE(image.m_sprite, nullptr);
  EXPECT_EQ(image.m_sprite->texture->width(), 32);
}

TEST_F(GlyphRendererTest, ANodeWithoutAPictureNeverRenders) {
  // The camera has its default 64 by 64 target here, so a count of zero comes from the missing
  // picture control and not from a missing target.
  Load(kNoPicture);
  Frame(2);
  // Sets off both causes of a redraw, since a node could stay idle at first and still draw on a
  // change.
  c->setSelectedLanguage(1);
  c->setSelectedFont(1);
  Frame(2);
  EXPECT_EQ(GlyphRenders(), 0);
}

}  // namespace
}  // namespace tl
