// The parents' report on screen: its pages, a tapped glyph's replay, and saving the sheet.
#include "screens/parents_report_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <stb_image.h>
#include <fstream>

#include "app/scene_controller.h"
#include "persistence/trace_file.h"
#include "platform/device.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_runner.h"
#include "platform/node.h"
#include "platform/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "screens/report_export.h"
#include "screens/report_page_view.h"
#include "screens/report_sheet.h"
#include "support/main_scene.h"
#include "support/paths.h"
#include "util/debug_helper.h"

namespace tl {
namespace {

namespace fs = std::filesystem;

class ParentsReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.Load()) << app.error;
    runner = std::make_unique<HeadlessRunner>(app.platform, app.scene, 1.0f / 60);
    runner->Frames(2);
    c = SceneController::instance();
    ASSERT_NE(c, nullptr);
    Node* node = app.scene.Find("ParentsReport");
    ASSERT_NE(node, nullptr);
    screen = node->GetBehaviour<ParentsReportScreen>();
    ASSERT_NE(screen, nullptr);
  }
  void TearDown() override { DebugHelper::StopCrashReports(); }

  // A trace of the first capital, two strokes' worth of samples over a second.
  void KeepATrace() {
    KeptTrace t{3, 0.9f, ReportSheetInput::Today(), {{}}};
    for (int i = 0; i <= 10; ++i)
      t.strokes[0].push_back({0.1f * float(i), 0, float(i) * 0.5f, 0, i == 0});
    c->KeepTrace(c->glyphSets[0][0], t);
    c->AddProgression(c->glyphSets[0][0], 3);
  }

  test::HeadlessMainScene app;
  std::unique_ptr<HeadlessRunner> runner;
  SceneController* c = nullptr;
  ParentsReportScreen* screen = nullptr;
};

TEST_F(ParentsReportTest, ShowsAPagePerSetAndReplaysATappedGlyphAtItsSpeed) {
  KeepATrace();
  c->GoToScreen(screen);
  runner->Frames(2);
  ASSERT_NE(screen->sheet(), nullptr);
  EXPECT_EQ(screen->pageNodes().size(), screen->sheet()->pages().size());
  EXPECT_GE(screen->pageNodes().size(), 4u) << "capitals, small letters, digits, signs";
  EXPECT_EQ(screen->pageNodes()[1]->GetBehaviour<ReportPageView>()->m_page, 1u);

  // A glyph never practised has nothing to replay; the practised one starts its clock.
  const auto& cells = screen->sheet()->pages()[0].cells;
  const auto centre = [](const ReportSheet::Cell& cell) {
    return Vec2{cell.rect.x + cell.rect.width / 2, cell.rect.y + cell.rect.height / 2};
  };
  screen->OnPageTapped(0, centre(cells[1]));
  EXPECT_FALSE(screen->replaying());
  screen->OnPageTapped(0, centre(cells[0]));
  ASSERT_TRUE(screen->replaying());
  EXPECT_TRUE(app.scene.Find("ParentsReport/Canvas/SafeArea/Replay")->activeSelf());
  runner->Frames(30);
  EXPECT_NEAR(screen->replayTime(), 0.5f, 0.02f) << "the clock runs at the real speed";
  // Once both replays have ended the pictures stay as they are through the pause, and a new
  // round paints them again.
  const auto& practised = screen->sheet()->input().sets[cells[0].set].glyphs[cells[0].glyph];
  const float end =
      std::max(ReportSheet::DemoDuration(practised), ReportSheet::TraceDuration(practised));
  const Texture& demo = *screen->m_replayDemo->m_sprite->texture;
  const Texture& trace = *screen->m_replayTrace->m_sprite->texture;
  while (screen->replayTime() < end + 0.1f) runner->Frame();
  const uint64_t demoVersion = demo.version(), traceVersion = trace.version();
  runner->Frames(30);
  EXPECT_EQ(demo.version(), demoVersion);
  EXPECT_EQ(trace.version(), traceVersion);
  // The clock runs back to 0 when the next round begins.
  for (float last = -1; screen->replayTime() > last;) {
    last = screen->replayTime();
    runner->Frame();
  }
  EXPECT_GT(demo.version(), demoVersion);
  EXPECT_GT(trace.version(), traceVersion);
  screen->On_CloseReplay_Selected();
  EXPECT_FALSE(screen->replaying());

  // Leaving drops the pages; coming back builds them anew.
  c->GoToScreen(app.scene.Find("MainMenu")->GetBehaviour<SceneScreen>());
  EXPECT_TRUE(screen->pageNodes().empty());
  EXPECT_EQ(screen->sheet(), nullptr);
}

TEST_F(ParentsReportTest, SavingWritesThePdfAndThePictureIntoTheDataFolderPrivately) {
  KeepATrace();
  c->GoToScreen(screen);
  runner->Frames(1);
  screen->On_Save_Selected();
  const std::string message =
      app.scene.Find("ParentsReport/Canvas/SafeArea/Message")->GetBehaviour<Label>()->text();
  EXPECT_NE(message.find("report-1.pdf, report-1.png"), std::string::npos) << message;
  EXPECT_EQ(message.find(app.platform.dataFolder()), std::string::npos) << "no full path shown";
  for (const char* name : {"report-1.pdf", "report-1.png"}) {
    const fs::path path = fs::path(app.platform.dataFolder()) / name;
    ASSERT_TRUE(fs::exists(path)) << name;
    EXPECT_GT(fs::file_size(path), 1000u);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

// In the browser the sheet goes to the parent as one PDF download: nothing is kept in the data
// folder (which there is the page's storage), and the button and message say so.
TEST_F(ParentsReportTest, WhereTheDeviceOffersDownloadsSavingDownloadsThePdfInstead) {
  HeadlessDevice& device = app.platform.headlessDevice();
  device.offersDownloads = true;
  KeepATrace();
  c->GoToScreen(screen);
  runner->Frames(2);
  EXPECT_EQ(
      app.scene.Find("ParentsReport/Canvas/SafeArea/Save/Text")->GetBehaviour<Label>()->text(),
      "Download as PDF");
  screen->On_Save_Selected();
  ASSERT_EQ(device.downloads.size(), 1u);
  EXPECT_EQ(device.downloads[0].name, "report-1.pdf");
  EXPECT_EQ(device.downloads[0].mimeType, "application/pdf");
  EXPECT_EQ(device.downloads[0].size, ReportExport::Pdf(*screen->sheet()).size());
  EXPECT_EQ(app.scene.Find("ParentsReport/Canvas/SafeArea/Message")->GetBehaviour<Label>()->text(),
            "Downloaded: report-1.pdf");
  for (const char* name : {"report-1.pdf", "report-1.png"})
    EXPECT_FALSE(fs::exists(fs::path(app.platform.dataFolder()) / name)) << name;

  // A device without downloads keeps the label of saving.
  device.offersDownloads = false;
  c->GoToScreen(app.scene.Find("MainMenu")->GetBehaviour<SceneScreen>());
  c->GoToScreen(screen);
  runner->Frames(2);
  EXPECT_EQ(
      app.scene.Find("ParentsReport/Canvas/SafeArea/Save/Text")->GetBehaviour<Label>()->text(),
      "Save as PDF and picture");
}

}  // namespace
}  // namespace tl

namespace tl {
namespace {

// Five glyphs traced by the app itself, one run each, then the sheet drawn from the command
// line: the traces are kept and land in their glyphs' cells.
TEST(ReportSheetCommandTest, FiveScriptedTracesShowOnTheSheetWhereTheyBelong) {
  const std::string bin = test::BinaryDir();
  if (!fs::exists(bin + "/traceling")) GTEST_SKIP() << "the app is not built";
  const fs::path data =
      fs::temp_directory_path() / ("traceling-sheet-" + std::to_string(::getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  const std::string env = "TRACELING_DATA=" + data.string() + " ";
  const char* glyphs[] = {"A_41", "B_42", "a_61", "e_65", "3_33"};
  for (const char* id : glyphs) {
    const std::string script = (data / (std::string(id) + ".json")).string();
    const std::string make = bin + "/glyphdump " + bin + "/assets/Fonts/ZB_F.svg " + id + " | " +
                             test::TestDataDir() + "/exercise/make_trace.py > " + script;
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    const std::string run = env + bin + "/traceling --headless --glyph " + id + " --input-script " +
                            script + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
  }
  const TraceBook book = TraceFile::Load((data / "traces.dat").string());
  EXPECT_EQ(book.glyphs(0).size(), 5u);
  for (const char* id : glyphs) {
    const KeptGlyph* g = book.Find(0, id);
    ASSERT_NE(g, nullptr) << id;
    ASSERT_TRUE(g->best) << id;
    EXPECT_GT(g->best->stars, 0) << id;
    EXPECT_GT(g->best->SampleCount(), 10u) << id;
  }
  for (const char* out : {"sheet.pdf", "sheet.png"}) {
    const std::string run =
        env + bin + "/traceling --report-sheet 0 -o " + (data / out).string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;
    EXPECT_GT(fs::file_size(data / out), 1000u) << out;
  }
  EXPECT_NE(
      std::system((env + bin + "/traceling --report-sheet Nobody -o x.pdf 2>/dev/null").c_str()),
      0);

  // In the picture, the cell of A (the first capital) holds ink and that of C (never traced)
  // none; the small letters' page has e's ink.
  // Taller than the app decodes its art: read it whole here.
  int w = 0, h = 0, n = 0;
  std::ifstream png(data / "sheet.png", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), {});
  uint8_t* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  auto picture = std::make_shared<Texture>(w, h);
  std::copy(pixels, pixels + size_t(w) * size_t(h) * 4, picture->pixels().begin());
  stbi_image_free(pixels);
  const float scale = float(picture->width()) / ReportSheet::kPageWidth;
  const auto inkIn = [&](size_t page, size_t cellIndex) {
    ReportSheetInput in;
    in.sets.resize(page + 1);
    for (auto& s : in.sets) s.glyphs.resize(26);
    const ReportSheet layout(std::move(in));
    const RectF box = ReportSheet::GlyphBox(layout.pages()[page].cells[cellIndex]);
    const float top = float(page) * (ReportSheet::kPageHeight + ReportExport::kPageGap);
    int ink = 0;
    for (float y = box.y; y < box.y + box.height; y += 0.5f)
      for (float x = box.x; x < box.x + box.width; x += 0.5f) {
        const Rgba c = picture->GetPixel(int(x * scale), int((top + y) * scale));
        ink += c.b > 0.25f && c.r < 0.2f && c.g < 0.25f;
      }
    return ink;
  };
  EXPECT_GT(inkIn(0, 0), 20) << "A";
  EXPECT_GT(inkIn(0, 1), 20) << "B";
  EXPECT_EQ(inkIn(0, 2), 0) << "C";
  EXPECT_GT(inkIn(1, 4), 20) << "e";
  EXPECT_EQ(inkIn(1, 5), 0) << "f";
  fs::remove_all(data);
}

}  // namespace
}  // namespace tl
