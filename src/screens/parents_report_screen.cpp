/*
 * Shows the selected profile's report as a column of page pictures, replays a tapped glyph and
 * exports the report. Entry builds the sheet from the controller, and one node is instantiated per
 * page; leaving destroys both. The sheet is the shared source: taps are looked up in it, replays
 * are painted from it and files are written from it, so the methods that use it first need it to
 * exist. A replay paints the demonstration and the child's trace into two pictures on one common
 * clock, which Update advances. Saving either offers a download or writes into the data folder, as
 * the device allows.
 */
#include "screens/parents_report_screen.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/scene_controller.h"
#include "persistence/persistent_data.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "platform/raster_canvas.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "screens/report_export.h"
#include "screens/report_page_view.h"
#include "screens/report_sheet.h"
#include "ui/text_id.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(ParentsReportScreen);

namespace {

constexpr float kPageScale = 1.5f;    // picture pixels per point of a page
constexpr int kReplaySide = 320;      // pixels of each replay picture
constexpr float kReplayPause = 1.5f;  // seconds both stay finished before they start again

// The folder that holds the save file: "/data/save.json" gives "/data", and a path without a slash
// gives ".".
std::string DataFolder() {
  const std::string save = PersistentData::SavePath();
  const size_t slash = save.find_last_of('/');
  return slash == std::string::npos ? "." : save.substr(0, slash);
}

// Sets every byte to 255, which is opaque white, so nothing of the previous frame shows through.
void ClearPicture(Texture& t) {
  std::fill(t.pixels().begin(), t.pixels().end(), uint8_t(255));
}

GlyphSource* TextFont() {
  return Platform::Installed() ? Platform::Get().font.get() : nullptr;
}

Device* InstalledDevice() {
  return Platform::Installed() ? Platform::Get().device.get() : nullptr;
}

bool DeviceOffersDownloads() {
  const Device* device = InstalledDevice();
  return device && device->OffersDownloads();
}

}  // namespace

// Both are defaulted here, where ReportSheet and RasterCanvas are complete types, as a unique_ptr
// needs in order to delete them.
ParentsReportScreen::ParentsReportScreen() = default;
ParentsReportScreen::~ParentsReportScreen() = default;

void ParentsReportScreen::SetActive(bool value) {
  SceneScreen::SetActive(value);
  if (value) {
    TextId::SetTextValueById(m_saveText.get(),
                             DeviceOffersDownloads() ? "TEXT_ID_REP_DOWNLOAD" : "TEXT_ID_REP_SAVE");
    Build();
  } else {
    Clear();
  }
}

void ParentsReportScreen::Build() {
  // Clearing first means a repeated build cannot leave the old pages beside the new ones. If there
  // is no controller or no input, the screen stays empty.
  Clear();
  SceneController* c = sceneController();
  if (!c) return;
  std::optional<ReportSheetInput> input =
      ReportSheetInput::FromController(*c, c->selectedProfile());
  if (!input) return;
  if (Label* title = m_title.get())
    title->setText(c->GetText("TEXT_ID_REP_TITLE") + ": " + input->childName);
  m_sheet = std::make_unique<ReportSheet>(std::move(*input));
  ShowPages();
}

void ParentsReportScreen::ShowPages() {
  RectTransform* content = m_content.get();
  const Node* pageTemplate = m_pageTemplate.get();
  if (!content || !pageTemplate) return;
  // Keeps the proportions of the sheet's page at the configured width.
  const float pageHeight = m_pageWidth * ReportSheet::kPageHeight / ReportSheet::kPageWidth;
  GlyphSource* font = TextFont();
  for (size_t i = 0; i < m_sheet->pages().size(); ++i) {
    Node* page = Node::Instantiate(pageTemplate);
    page->SetParent(content->node());
    page->setName("Page" + std::to_string(i + 1));
    if (auto* rect = page->GetBehaviour<RectTransform>()) {
      // Pages stack downwards, so y is negative: with a height of 800 and a gap of 20, the third
      // page (i = 2) sits at -1640.
      rect->m_anchoredPosition = {0, -float(i) * (pageHeight + m_pageGap)};
      rect->m_sizeDelta = {m_pageWidth, pageHeight};
    }
    if (auto* view = page->GetBehaviour<ReportPageView>()) {
      // Gives the view the screen and the page index that OnPageTapped takes.
      view->m_screen = this;
      view->m_page = i;
    }
    if (auto* image = page->GetBehaviour<Image>())
      image->setSprite(
          Picture::FromTexture(ReportExport::PagePicture(*m_sheet, i, kPageScale, font)));
    page->SetActive(true);
    m_pages.push_back(page);
  }
  // The scrolled height counts a gap after the last page too: three pages of 800 with gaps of 20
  // make 2460.
  const float total = float(m_pages.size()) * (pageHeight + m_pageGap);
  content->m_sizeDelta = {content->m_sizeDelta.x, total};
}

void ParentsReportScreen::Clear() {
  // The replay ends before the sheet goes, because its indices point into the sheet's sets and
  // glyphs.
  On_CloseReplay_Selected();
  for (Node* page : m_pages) Node::Destroy(page);
  m_pages.clear();
  m_sheet.reset();
  if (Label* message = m_message.get()) message->setText("");
}

void ParentsReportScreen::OnPageTapped(size_t page, Vec2 point) {
  if (!m_sheet) return;
  const ReportSheet::Cell* cell = m_sheet->CellAt(page, point);
  // A tap beside the cells, or on a glyph without a best attempt, has nothing to replay and leaves
  // a running replay as it is.
  if (!cell || !m_sheet->input().sets[cell->set].glyphs[cell->glyph].best) return;
  m_replaySet = int(cell->set);
  m_replayGlyph = int(cell->glyph);
  m_replayTime = 0;
  const auto& g = m_sheet->input().sets[cell->set].glyphs[cell->glyph];
  m_demoEnd = ReportSheet::DemoDuration(g);
  m_traceEnd = ReportSheet::TraceDuration(g);
  // Pictures and canvases are made on the first replay and reused by later ones. Each canvas
  // paints into its own picture, so the two have to be kept together.
  if (!m_demoPicture) {
    m_demoPicture = std::make_shared<Texture>(kReplaySide, kReplaySide);
    m_tracePicture = std::make_shared<Texture>(kReplaySide, kReplaySide);
    GlyphSource* font = TextFont();
    m_demoCanvas = std::make_unique<RasterCanvas>(*m_demoPicture, 1, Vec2{}, font);
    m_traceCanvas = std::make_unique<RasterCanvas>(*m_tracePicture, 1, Vec2{}, font);
  }
  if (Image* demo = m_replayDemo.get()) demo->setSprite(Picture::FromTexture(m_demoPicture));
  if (Image* trace = m_replayTrace.get()) trace->setSprite(Picture::FromTexture(m_tracePicture));
  if (Node* panel = m_replayPanel.get()) panel->SetActive(true);
  // A full paint replaces whatever the previous glyph left in the pictures.
  PaintReplay(true);
}

void ParentsReportScreen::Report(nlohmann::ordered_json& state) const {
  const Label* title = m_title.get();
  const Label* message = m_message.get();
  size_t practised = 0;
  if (m_sheet)
    for (const auto& set : m_sheet->input().sets)
      for (const auto& g : set.glyphs) practised += g.best.has_value();
  state["title"] = title ? title->text() : std::string();
  state["pages"] = m_pages.size();
  state["practised"] = practised;
  state["message"] = message ? message->text() : std::string();
  state["replaying"] = replaying();
}

void ParentsReportScreen::On_CloseReplay_Selected() {
  // An index of -1 stands for no replay; PaintReplay must not run with it, as it converts both to
  // size_t.
  m_replaySet = m_replayGlyph = -1;
  if (Node* panel = m_replayPanel.get()) panel->SetActive(false);
}

void ParentsReportScreen::Update() {
  if (!replaying() || !m_sheet) return;
  const float before = m_replayTime;
  m_replayTime += Time::deltaTime();
  // The longer of the two sets the loop: with ends at 2 and 3 seconds, both start again once the
  // clock passes 4.5.
  const bool restart = m_replayTime > std::max(m_demoEnd, m_traceEnd) + kReplayPause;
  if (restart) m_replayTime = 0;
  PaintReplay(restart, before);
}

void ParentsReportScreen::PaintReplay(bool everything, float before) {
  const auto& g = m_sheet->input().sets[size_t(m_replaySet)].glyphs[size_t(m_replayGlyph)];
  const RectF box{16, 16, kReplaySide - 32.0f, kReplaySide - 32.0f};
  // Tests the time before this step, so the step that crosses the end is still painted and the
  // finished state shows. With an end at 2.0, a step from 1.98 to 2.01 paints and the next one is
  // skipped.
  if (everything || before <= m_demoEnd) {
    ClearPicture(*m_demoPicture);
    m_sheet->PaintDemonstration(g, size_t(m_replaySet), box, m_replayTime, *m_demoCanvas);
    m_demoPicture->MarkChanged();
  }
  if (everything || before <= m_traceEnd) {
    ClearPicture(*m_tracePicture);
    m_sheet->PaintGlyph(g, size_t(m_replaySet), box, m_replayTime, *m_traceCanvas);
    m_tracePicture->MarkChanged();
  }
}

void ParentsReportScreen::On_Save_Selected() {
  // FileBase and ShowOutcome use the controller unchecked, so saving stops here without one.
  if (!m_sheet || !sceneController()) return;
  if (DeviceOffersDownloads())
    Download();
  else
    SaveInDataFolder();
}

std::string ParentsReportScreen::FileBase() const {
  // Profiles count from 0 but file names from 1: profile 0 gives "report-1".
  return "report-" + std::to_string(sceneController()->selectedProfile() + 1);
}

void ParentsReportScreen::SaveInDataFolder() {
  std::string names, error;
  for (const char* ending : {".pdf", ".png"}) {
    const std::string name = FileBase() + ending;
    // One format failing does not stop the other; only the names that were written are collected.
    if (!ReportExport::Write(*m_sheet, DataFolder() + "/" + name, TextFont(), &error)) {
      Log::Error("The report could not be saved as %s: %s", name.c_str(), error.c_str());
      continue;
    }
    // The leading space separates the list from the message before it, as in " report-1.pdf,
    // report-1.png".
    names += (names.empty() ? " " : ", ") + name;
  }
  ShowOutcome("TEXT_ID_REP_SAVED", names, error);
}

// One download only: a second one from the same tap makes browsers ask whether the page may
// download several files. The PDF is the one that prints.
void ParentsReportScreen::Download() {
  const std::string name = FileBase() + ".pdf";
  std::string error;
  const std::vector<uint8_t> bytes = ReportExport::Encode(*m_sheet, name, TextFont(), &error);
  // Empty bytes mean the encoding failed, so nothing is offered. The device is not null here,
  // since On_Save_Selected comes this way only when a device offers downloads.
  if (!bytes.empty() &&
      !InstalledDevice()->OfferDownload(name, ReportExport::MediaType(name), bytes))
    error = "the browser did not take the download";
  if (!error.empty()) Log::Error("The report could not be downloaded: %s", error.c_str());
  ShowOutcome("TEXT_ID_REP_DOWNLOADED", error.empty() ? " " + name : std::string(), error);
}

void ParentsReportScreen::ShowOutcome(const char* key, const std::string& names,
                                      const std::string& error) {
  // Any name counts as success, so the error is shown only when no file came out; if one of two
  // was saved, the other's error is only in the log.
  if (Label* message = m_message.get())
    message->setText(names.empty() ? error : sceneController()->GetText(key) + names);
}

}  // namespace tl
