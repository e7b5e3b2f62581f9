/*
 * Resolves the profile to a slot, builds the sheet's input from the controller, loads a font if
 * the file needs one, and hands all three to the exporter. Each step that fails sets *error and
 * stops the run.
 */
#include "launch/report_sheet_command.h"

#include "app/scene_controller.h"
#include "launch/app_options.h"
#include "platform/platform.h"
#include "platform/resource_store.h"
#include "platform/sdl/text_font.h"
#include "screens/report_export.h"
#include "screens/report_sheet.h"
#include "screens/report_sheet_input.h"

namespace tl {

int ReportSheetCommand::FindProfile(const std::string& profile) {
  // A single digit is taken as a slot before names are tried, without checking that the slot holds
  // a profile; Run finds that out when it asks for the input.
  if (profile.size() == 1 && profile[0] >= '0' && profile[0] <= '2') return profile[0] - '0';
  SceneController* c = SceneController::instance();
  if (!c) return -1;
  // When two profiles share a name, the lower slot wins.
  for (int slot = 0; slot < 3; ++slot)
    if (auto in = ReportSheetInput::FromController(*c, slot); in && in->childName == profile)
      return slot;
  return -1;
}

bool ReportSheetCommand::Run(const AppOptions& o, std::string* error) {
  SceneController* c = SceneController::instance();
  if (!c) return *error = "the scene has no controller", false;
  const int slot = FindProfile(o.reportSheet);
  std::optional<ReportSheetInput> input =
      slot >= 0 ? ReportSheetInput::FromController(*c, slot) : std::nullopt;
  if (!input) return *error = "no profile \"" + o.reportSheet + "\"", false;
  // The app's own text font, also when the run draws nothing.
  std::unique_ptr<TextFont> font;
  // For a PDF the font stays null, and Write is called with that.
  if (Platform::Get().resources && o.reportOutput.ends_with(".png")) {
    std::string fontError;
    font = TextFont::LoadResource(*Platform::Get().resources, "Fonts/Andika-Regular", &fontError);
    if (!font) return *error = "no text font: " + fontError, false;
  }
  const ReportSheet sheet(std::move(*input));
  return ReportExport::Write(sheet, o.reportOutput, font.get(), error);
}

}  // namespace tl
