#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/text_table.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/object.h"

namespace tl {

class SVG;

// The application controller: one object for the whole run that owns the global state (text
// tables and option lists, the selected glyph font, the settings of the selected profile).
// Everything else reaches it through instance(). This file holds its start-up, text tables and
// per-frame work; its other duties live in their own files as they are built.
class SceneController : public Behaviour {
  TL_BEHAVIOUR(SceneController)

 public:
  SceneController();
  ~SceneController() override;

  // Assigned during start-up and never cleared while the controller lives.
  static SceneController* instance() { return s_instance; }

  // ---- Configuration (set by the scene) ----
  int m_targetFrameRate = -1;
  bool m_EnableAnalytics = false;
  bool m_localeDebugInfo = false;
  bool m_displayFps = true;
  bool m_scoringDebugInfo = false;
  bool m_DebugMiniGame = false;
  bool m_CycleGlyphsLevelsInP2 = false;
  bool m_keepRepeatCount = false;
  bool m_EnableMiniGames = true;
  bool m_SkipableMiniGames = true;
  bool m_unlockLevelRewards = false;
  int m_atPointsCount = 1000;
  int m_atStartedGlyphsCount = 1;
  int m_atFinishedGlyphsCount = 1;
  int m_RateReqAtPoints = -1;
  int m_RateCooldownHours = 48;
  Ref<Camera> m_glyphRenderCamera;
  float volumeMusic = 0.5f;
  float volumeVoice = 1;
  float volumeSFX = 1;

  template <class V>
  void VisitFields(V& v) {
    v.config("m_targetFrameRate", m_targetFrameRate);
    v.config("m_EnableAnalytics", m_EnableAnalytics);
    v.config("m_localeDebugInfo", m_localeDebugInfo);
    v.config("m_displayFps", m_displayFps);
    v.config("m_scoringDebugInfo", m_scoringDebugInfo);
    v.config("m_DebugMiniGame", m_DebugMiniGame);
    v.config("m_CycleGlyphsLevelsInP2", m_CycleGlyphsLevelsInP2);
    v.config("m_keepRepeatCount", m_keepRepeatCount);
    v.config("m_EnableMiniGames", m_EnableMiniGames);
    v.config("m_SkipableMiniGames", m_SkipableMiniGames);
    v.config("m_unlockLevelRewards", m_unlockLevelRewards);
    v.config("m_atPointsCount", m_atPointsCount);
    v.config("m_atStartedGlyphsCount", m_atStartedGlyphsCount);
    v.config("m_atFinishedGlyphsCount", m_atFinishedGlyphsCount);
    v.config("m_RateReqAtPoints", m_RateReqAtPoints);
    v.config("m_RateCooldownHours", m_RateCooldownHours);
    v.config("m_glyphRenderCamera", m_glyphRenderCamera);
    v.config("volumeMusic", volumeMusic);
    v.config("volumeVoice", volumeVoice);
    v.config("volumeSFX", volumeSFX);
    v.state("m_selectedLanguage", m_selectedLanguage);
    v.state("m_region", m_region);
  }

  // ---- Text and option state ----
  TextTable text;  // dictionary, allLanguageIds, availableLanguageIds/Names
  DataTable data;  // fonts, hands, rules, line guides, reward sets, properties
  std::shared_ptr<SVG> levelRewardFont;
  int m_selectedLanguage = 0;
  std::string m_region;

  std::string GetText(std::string_view key) const;
  // The values of a generic data-table row, or null.
  const std::vector<std::string>* GetProperty(std::string_view key) const;
  std::string GetLanguageId(int index) const;
  std::string GetSelectedLanguageId() const { return GetLanguageId(m_selectedLanguage); }
  int selectedLanguage() const { return m_selectedLanguage; }
  // Stores the index and then applies what depends on the language (defaults for the region,
  // the glyph font and sets, saving) through LanguageChanged.
  void setSelectedLanguage(int index);
  void GetLanguageAndRegion(std::string& language, std::string& region) const;
  static std::string EscapeURL(std::string_view text);

  // ---- Hooks ----
  void Awake() override;
  void Update() override;
  void OnGUI() override;

  // Whether the settings came from a save file, and the language id stored in the selected
  // profile's record (shown by the locale overlay).
  bool settingsLoadedFromFile() const { return m_settingsFromFile; }
  const std::string& savedLanguageId() const { return m_savedLanguageId; }

 private:
  void ReadTables();
  void LanguageChanged();

  bool m_settingsFromFile = false;
  std::string m_savedLanguageId;
  char m_overlayText[96] = {};
  static inline SceneController* s_instance = nullptr;
};

}  // namespace tl
