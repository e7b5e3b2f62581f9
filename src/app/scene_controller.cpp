/*
 * Starts the application controller, reacts to language changes and does the per-frame work. Awake
 * publishes the instance, then builds the state in steps that feed each other: tables, sound
 * player, volumes, settings, font, glyph sets. A language change repeats the later steps and saves
 * the result. Each frame, Update samples touch input and advances the sound player, while OnGUI
 * draws optional debugging labels.
 */
#include "app/scene_controller.h"

#include <cstdio>

#include "app/font_table.h"
#include "audio/sound_player.h"
#include "geometry/svg.h"
#include "input/touch_input.h"
#include "platform/analytics.h"
#include "platform/debug_overlay.h"
#include "platform/device.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/locale.h"
#include "platform/node.h"
#include "platform/platform.h"
#include "util/debug_helper.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(SceneController);

SceneController::SceneController() {
  // Gives each of the four glyph sets two audio tracks, both NA at first;
  // GetGlyphsAudioTracksCount reads its answer from this size.
  for (auto& tracks : glyphSetssAudioTracks) tracks.assign(2, GlyphsAudioTrackState::NA);
}

SceneController::~SceneController() {
  // Cleared only by the object that is registered, so destroying an older controller does not
  // unregister a newer one.
  if (s_instance == this) s_instance = nullptr;
}

void SceneController::Awake() {
  Platform& p = Platform::Get();
  if (m_EnableAnalytics && p.analytics) p.analytics->ResumeInitialization();
  // The default of -1 leaves the device's own sync and frame rate alone.
  if (m_targetFrameRate > 0 && p.device) {
    p.device->SetVSyncCount(0);
    p.device->SetTargetFrameRate(m_targetFrameRate);
  }
  s_instance = this;
  DebugHelper::InitializeCrashReports();
  TouchInput::Init();
  ReadTables();
  m_soundPlayer = std::make_unique<SoundPlayer>(node());
  SetVolumes();
  LoadSettings();
  // The font name depends on the selected font, so the settings have to be loaded before this.
  selectedFontSVG = LoadFont(GetSelectedFontName());
  LoadGlyphs();
}

void SceneController::ReadTables() {
  LoadTextTable(text);
  // The callback keeps the reward font in this object; it becomes null if that font cannot be
  // loaded.
  LoadDataTable(data,
                [this](const std::string& fontName) { levelRewardFont = LoadGlyphFont(fontName); });
}

std::string SceneController::GetText(std::string_view key) const {
  // The tl:: prefix is needed because the member of the same name hides the free function.
  return tl::GetText(text, key, GetLanguageId(m_selectedLanguage));
}

const std::vector<std::string>* SceneController::GetProperty(std::string_view key) const {
  return tl::GetProperty(data, key);
}

std::string SceneController::GetLanguageId(int index) const {
  return tl::GetLanguageId(text, index);
}

void SceneController::setSelectedLanguage(int index) {
  // Choosing the current language again must not reset the settings to defaults or save them.
  if (index == m_selectedLanguage) return;
  m_selectedLanguage = index;
  LanguageChanged();
}

void SceneController::LanguageChanged() {
  // The defaults come first, as the font is chosen from them. Saving comes last so that it records
  // the finished state, and -1 keeps the selected profile.
  SetDefaultSettings(GetLanguageId(m_selectedLanguage), m_region);
  selectedFontSVG = LoadFont(GetSelectedFontName());
  LoadGlyphs();
  SaveSettings(-1);
}

void SceneController::GetLanguageAndRegion(std::string& language, std::string& region) const {
  // Both are emptied first, so without a locale service the caller gets empty strings. Only the
  // letters a to z are raised, "en" to "EN"; the region is passed on as it is.
  language.clear();
  region.clear();
  Locale* l = Platform::Get().locale.get();
  if (!l) return;
  language = l->LanguageCode();
  for (char& c : language)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  region = l->RegionCode();
}

std::string SceneController::EscapeURL(std::string_view t) {
  return tl::EscapeURL(t);
}

void SceneController::Update() {
  Platform& p = Platform::Get();
  // The back key sends the app to the background; nothing else changes.
  if (p.input && p.input->GetKeyUp(Key::Escape) && p.device) p.device->MoveTaskToBack();
  TouchInput::Sample();
  if (m_soundPlayer) m_soundPlayer->Advance();
}

void SceneController::OnGUI() {
  if (!m_localeDebugInfo) return;
  Platform& p = Platform::Get();
  if (!p.overlay || !p.device) return;
  int w = p.device->screenWidth();
  // A thirtieth of the screen height: 1080 gives 36, placing the labels at 36 and 72. The row at 0
  // is where the frame rate is drawn.
  int h = (2 * p.device->screenHeight()) / 60;
  std::string language, region;
  GetLanguageAndRegion(language, region);
  std::snprintf(m_overlayText, sizeof m_overlayText, "%s_%s", language.c_str(), region.c_str());
  p.overlay->Label(RectF(0, float(h), float(w), float(h)), m_overlayText, h, Rgba::black(),
                   TextAnchor::UpperLeft);
  const auto& profile = saveData.profiles[size_t(m_selectedProfile)];
  if (settingsLoaded && profile) {
    std::snprintf(m_overlayText, sizeof m_overlayText, "Save:%s",
                  profile->selectedLanguageId ? profile->selectedLanguageId->c_str() : "");
    p.overlay->Label(RectF(0, float(2 * h), float(w), float(h)), m_overlayText, h, Rgba::black(),
                     TextAnchor::UpperLeft);
  }
}

}  // namespace tl
