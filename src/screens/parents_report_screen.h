#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/scene_screen.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/texture.h"

namespace tl {

class Image;
class Label;
class RasterCanvas;
class RectTransform;
class ReportSheet;

// The parents' report of the selected profile, behind the gate: the sheet's pages one under
// the other in a scrolling view; a tap on a practised glyph replays the child's best trace at
// the speed it was written beside the demonstration of the glyph; a button writes the sheet
// as a PDF and a picture into the app's data folder and says where, or, where the device
// hands files over as downloads (the browser), downloads the PDF.
class ParentsReportScreen : public SceneScreen {
  TL_BEHAVIOUR(ParentsReportScreen)

 public:
  // Units of the content per page width; pages keep the sheet's proportions.
  float m_pageWidth = 1000;
  float m_pageGap = 40;
  Ref<RectTransform> m_content;  // the scroll view's content, which holds the pages
  Ref<Node> m_pageTemplate;      // an inactive Image with a ReportPageView, copied per page
  Ref<Label> m_title, m_message;
  Ref<Node> m_saveText;     // the save button's text (with a TextId): it says what a tap does
  Ref<Node> m_replayPanel;  // hidden until a glyph is tapped
  Ref<Image> m_replayDemo, m_replayTrace;

  template <class V>
  void VisitFields(V& v) {
    SceneScreen::VisitFields(v);
    v.config("m_pageWidth", m_pageWidth);
    v.config("m_pageGap", m_pageGap);
    v.config("m_content", m_content);
    v.config("m_pageTemplate", m_pageTemplate);
    v.config("m_title", m_title);
    v.config("m_message", m_message);
    v.config("m_saveText", m_saveText);
    v.config("m_replayPanel", m_replayPanel);
    v.config("m_replayDemo", m_replayDemo);
    v.config("m_replayTrace", m_replayTrace);
  }
  template <class V>
  void VisitHandlers(V& v) {
    SceneScreen::VisitHandlers(v);
    v.handler("On_Save_Selected", &ParentsReportScreen::On_Save_Selected);
    v.handler("On_CloseReplay_Selected", &ParentsReportScreen::On_CloseReplay_Selected);
  }

  ParentsReportScreen();
  ~ParentsReportScreen() override;

  void SetActive(bool value) override;
  void Update() override;

  // Writes "report-<slot>.pdf" and ".png" into the data folder, or downloads the PDF where
  // the device offers downloads, and shows the files' names.
  void On_Save_Selected();
  void On_CloseReplay_Selected();
  // A tap at a point (in points) of a page: a practised glyph there starts its replay.
  void OnPageTapped(size_t page, Vec2 point);
  // The title, the number of pages and of glyphs with a kept trace, the message and whether a
  // replay runs, for reports of scripted runs.
  void Report(nlohmann::ordered_json& state) const override;

  // What is shown, for tests: the sheet (none while hidden), the pages' nodes, the glyph being
  // replayed (set and glyph index; none when the panel is closed).
  const ReportSheet* sheet() const { return m_sheet.get(); }
  const std::vector<Node*>& pageNodes() const { return m_pages; }
  bool replaying() const { return m_replaySet >= 0; }
  float replayTime() const { return m_replayTime; }

 private:
  void Build();
  void Clear();
  void ShowPages();
  // Paints the pictures whose replay is still running at m_replayTime, or both when
  // `everything`; one whose replay had ended by `before` is unchanged and left as it is.
  void PaintReplay(bool everything, float before = 0);
  // The files' base name, "report-<slot>", of the selected profile.
  std::string FileBase() const;
  // Each writes or hands over the sheet and says which files went where.
  void SaveInDataFolder();
  void Download();
  // The message: the text of `key` and the names, or `error` when no file went out.
  void ShowOutcome(const char* key, const std::string& names, const std::string& error);

  std::unique_ptr<ReportSheet> m_sheet;  // the selected profile's, while the screen shows
  std::vector<Node*> m_pages;            // copies of the template, owned by the content node
  // The replay: the glyph (indexes into the sheet's input; -1 when closed), its clock, and the
  // two pictures it is drawn into, each with its canvas.
  int m_replaySet = -1, m_replayGlyph = -1;
  float m_replayTime = 0;
  float m_demoEnd = 0, m_traceEnd = 0;  // the replayed glyph's two durations, taken at the tap
  std::shared_ptr<Texture> m_demoPicture, m_tracePicture;
  std::unique_ptr<RasterCanvas> m_demoCanvas, m_traceCanvas;
};

}  // namespace tl
