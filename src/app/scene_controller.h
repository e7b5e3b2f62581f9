#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/difficulty_level.h"
#include "app/letter_progression_level.h"
#include "app/scene_screen.h"
#include "app/text_table.h"
#include "persistence/save_data.h"
#include "persistence/trace_book.h"
#include "platform/audio_clip.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/fields.h"
#include "platform/node.h"
#include "platform/object.h"
#include "render/letter.h"

namespace tl {

class AudioSource;
class Image;
class SVG;
class SoundPlayer;

// A depth offset for the glyphs of one set.
struct GlyphsetOffset {
  std::string id;  // a label for the set
  float zOffset = 0;
  template <class V>
  void VisitFields(V& v) {
    v.config("id", id);
    v.config("zOffset", zOffset);
  }
};

// The app's identifiers in the stores; empty where the app is not in that store.
struct StoreAppId {
  std::string appStore;    // the numeric id in Apple's App Store
  std::string googlePlay;  // the last part of the package name (Google Play, Amazon Appstore)
  std::string amazon;      // the ASIN in the Amazon Appstore
  std::string samsung;     // the last part of the package name in Samsung's Galaxy Store
  template <class V>
  void VisitFields(V& v) {
    v.config("appStore", appStore);
    v.config("googlePlay", googlePlay);
    v.config("amazon", amazon);
    v.config("samsung", samsung);
  }
};

// Run when a review request ends, whatever its outcome.
using OnFeedbackFinished = std::function<void()>;

// The points of a set needed for its reward levels 1 to 4.
struct RewardUnlockPoints {
  std::string m_id;
  std::array<int, 4> m_unlockPoints{};
  RewardUnlockPoints() = default;
  explicit RewardUnlockPoints(std::string id) : m_id(std::move(id)) {}
  template <class V>
  void VisitFields(V& v) {
    v.config("m_id", m_id);
    v.config("m_unlockPoints", m_unlockPoints);
  }
};

// The application controller: one object for the whole run that owns the global state (text
// tables and option lists, the selected glyph font, the settings of the selected profile).
// Everything else reaches it through instance(). This file holds its start-up, text tables and
// per-frame work; its other duties live in their own files as they are built.
class SceneController : public Behaviour {
  TL_BEHAVIOUR(SceneController)

 public:
  SceneController();
  ~SceneController() override;

  enum class ExerciseType { Unkonwn = -1, ABC = 0, abc = 1, num = 2, sign = 3, custom = 4 };
  enum class GlyphsAudioTrackState { NA = 0, Off = 1, On = 2 };
  enum class DifficultyLockType { None = 0, FixedLevel = 1, MaxLevel = 2, Preset = 3 };
  enum class DifficultyPreset { Easy = 0, Hard = 1 };
  enum class RewardUnlockType { NoRewards = 0, LevelCompleteUnlock = 1, PointsUnlock = 2 };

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
  Ref<AudioSource> uiAudioSource;
  std::vector<GlyphsetOffset> m_glyphsetOffsets;
  std::vector<DifficultyLevel> m_difficultyLevels;
  std::vector<LetterProgressionLevel> letterProgressionLevels;
  DifficultyLockType m_difficultyLockType = DifficultyLockType::FixedLevel;
  RewardUnlockType m_rewardsUnlockType = RewardUnlockType::NoRewards;
  std::array<RewardUnlockPoints, 4> m_rewardsUnlockPoints{
      RewardUnlockPoints("ABC"), RewardUnlockPoints("abc"), RewardUnlockPoints("num"),
      RewardUnlockPoints("sign")};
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
    v.config("m_glyphsetOffsets", m_glyphsetOffsets);
    v.config("m_difficultyLockType", m_difficultyLockType);
    v.config("m_difficultyLevels", m_difficultyLevels);
    v.config("letterProgressionLevels", letterProgressionLevels);
    v.config("m_rewardsUnlockType", m_rewardsUnlockType);
    v.config("m_rewardsUnlockPoints", m_rewardsUnlockPoints);
    v.config("volumeMusic", volumeMusic);
    v.config("volumeVoice", volumeVoice);
    v.config("volumeSFX", volumeSFX);
    v.config("uiAudioSource", uiAudioSource);
    v.config("m_currentScreen", m_currentScreen);
    v.config("m_appId", m_appId);
    v.config("m_packagePrefix", m_packagePrefix);
    v.config("m_likePanel", m_likePanel);
    v.config("m_feedbackPanel", m_feedbackPanel);
    v.config("m_ratePanel", m_ratePanel);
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

  // ---- Fonts and glyph sets ----
  std::shared_ptr<SVG> selectedFontSVG;
  int m_selectedFont = 0;
  std::array<std::vector<std::string>, 5> glyphSets;
  ExerciseType exerciseType = ExerciseType::ABC;
  std::map<std::string, std::string, std::less<>> m_audioGlyphs;
  std::array<std::vector<GlyphsAudioTrackState>, 4> glyphSetssAudioTracks;
  std::array<std::string, 4> m_guideLayerNames;

  // "Fonts/" + name with the stroke orders of "Localization/" + name.
  std::shared_ptr<SVG> LoadFont(std::string_view fontName) const;
  std::string GetSelectedFontName() const;
  int selectedFont() const { return m_selectedFont; }
  void setSelectedFont(int index);
  const SVG* GetGlyphFontSVG(std::string_view glyphId) const;
  bool isARewardGlyph(std::string_view glyphId) const;

  void LoadGlyphs();
  const std::vector<std::string>& glyphSet() const;
  const std::vector<std::string>& levelRewardGlyphSet() const;
  ExerciseType GetGlyphset(std::string_view glyphId) const;
  std::string GetNextGlyph(std::string_view glyphId) const;
  std::string GetPrevGlyph(std::string_view glyphId) const;
  // Empty when the glyph is in none of the four sets.
  std::string GetGuideLayerName(std::string_view glyphId) const;
  float GetGlyphZOffset(std::string_view glyphId) const;
  // The glyph an exercise opens on instead of its own (chosen at launch), whose set becomes the
  // exercise type; false, keeping both, when the glyph is in none of the four glyph sets.
  bool ChooseOpeningGlyph(std::string_view glyphId);
  // Empty while none was chosen.
  const std::string& openingGlyph() const { return m_openingGlyph; }

  std::string GetGlyphAudioName(std::string_view glyphId) const;
  AudioClipPtr GetGlyphAudioTrack(std::string_view glyphId, int track) const;
  int GetGlyphsAudioTracksCount() const { return int(glyphSetssAudioTracks[0].size()); }
  bool HaveGlyphsAudioTrack(int track, int type) const;
  bool IsGlyphsAudioTrackActive(int track, int type) const;
  bool IsGlyphsAudioTrackAvailable(int track, int type) const;
  void SetGlyphsAudioTrackActive(int track, bool active, int type);
  void SetActiveGlyphAudioTracks(std::string_view tracks, int type);
  std::string GetActiveGlyphAudioTracks(int type) const;

  // ---- Glyph objects ----
  // The exercise template of the glyph's progression level; null without levels.
  Letter* GetGlyphTemplate(std::string_view glyphId) const;
  // The small (board) template of that level, the reward one for reward glyphs.
  Letter* GetSmallGlyphTemplate(std::string_view glyphId) const;
  // A glyph object from the pool of the glyph's small template, at position (the template's
  // own depth kept), active and set up.
  Letter* CreateGlyph(std::string_view glyphId, Vec2 position, bool setMaterials);
  Letter* CreateGlyph(std::string_view glyphId, const Letter* glyphTemplate, Vec3 position,
                      bool setMaterials);
  static void DestroyGlyph(Letter* glyph);
  // Renders the glyph into a picture with the render camera: centred, fitted to 7 units when
  // fitHeight > 0, in the static material of `level` (-1: the glyph's own level; below -1: the
  // template's). Reuses `destination` unless it is none or a picture of the assets.
  std::shared_ptr<Picture> RenderGlyph(std::string_view glyphId,
                                       std::shared_ptr<Picture> destination, int level,
                                       float fitHeight);
  // Renders into the control's picture, fitted as the control's height on the main view asks;
  // the control shows the result when it is a new picture. False when nothing was drawn (no
  // template, camera or target).
  bool RenderGlyph(std::string_view glyphId, Image& image, int level);

  Node* background() const { return m_background.get(); }
  void setBackground(Node* node);

  // ---- Progression, difficulty and rewards ----
  std::map<std::string, int, std::less<>> lettersProgression;
  int m_pointsCount = 0;
  std::array<int, 4> m_glyphsetsPointsCount{};
  int m_selectedDifficultyLevel = 0;
  DifficultyPreset m_selectedDifficultyPreset = DifficultyPreset::Easy;

  int GetProgression(std::string_view glyphId) const;
  void SetProgression(std::string_view glyphId, int value);
  void AddProgression(std::string_view glyphId, int points);
  void ResetProgression();
  int GetLetterProgressionLevel(int score) const;
  int GetLetterProgressionLevel(std::string_view glyphId) const {
    return GetLetterProgressionLevel(GetProgression(glyphId));
  }
  std::string GetLetterProgressionLevelId(int score) const;
  int GetStartedGlyphsCount() const { return int(lettersProgression.size()); }
  int GetFinishedGlyphsCount() const;
  int GetPointsCount() const { return m_pointsCount; }
  int GetGlyphsetPointsCount(int type) const;
  int GetCurrentPointsCount() const;
  int GetCurrentGlyphsetPointsCount(int type) const;

  int selectedDifficultyLevel() const { return m_selectedDifficultyLevel; }
  void setSelectedDifficultyLevel(int index);
  DifficultyPreset selectedDifficultyPreset() const { return m_selectedDifficultyPreset; }
  void setSelectedDifficultyPreset(DifficultyPreset preset);
  std::vector<std::string> GetDifficultyLevelIds() const;
  std::vector<std::string> GetDifficultyPresetIds() const {
    return {"DIFFICULTY_EASY", "DIFFICULTY_HARD"};
  }
  std::string GetDifficultyLevelId(int index) const;
  std::string GetSelectedDifficultyLevelId() const {
    return GetDifficultyLevelId(m_selectedDifficultyLevel);
  }
  std::string GetSelectedDifficultyPresetId() const {
    return m_selectedDifficultyPreset == DifficultyPreset::Hard ? "DIFFICULTY_HARD"
                                                                : "DIFFICULTY_EASY";
  }
  bool DifficultyLevelLockActive() const;
  bool DifficultyPresetActive(DifficultyPreset preset) const {
    return m_difficultyLockType == DifficultyLockType::Preset &&
           m_selectedDifficultyPreset == preset;
  }
  // -1 when no difficulty level is configured.
  int GetDifficultyLevelIdx(std::string_view glyphId) const;
  // Null when no difficulty level is configured.
  const DifficultyLevel* GetDifficultyLevel(std::string_view glyphId) const;

  int GetRewardUnlockPoints(int rewardLevel, int type) const;
  float GetRewardProgress(int rewardLevel, int type) const;
  bool CanPlayReward(int rewardLevel, int type) const {
    return GetRewardProgress(rewardLevel, type) == 1.0f;
  }

  // ---- Profiles and settings ----
  SaveData6 saveData;
  bool settingsLoaded = false;
  int m_selectedProfile = 0;
  std::array<std::string, 3> defaultProfileNames{"TEXT_ID_PROFILE_A", "TEXT_ID_PROFILE_B",
                                                 "TEXT_ID_PROFILE_C"};
  NullableString m_profileName;
  int m_selectedProfileImage = 0;
  int m_selectedHand = 0;
  int m_letterFormation = 0;
  int m_selectedLineGuides = 0;
  bool m_childLocked = false;
  bool m_useMiniGames = true;
  bool m_muteMusic = false, m_muteVoice = false, m_muteSFX = false;
  DateTime m_firstRunTime, m_lastReviewRequest;

  // The values of the first row found for language_region, then region or language (region
  // first when asked), then the other, then "EN": language id, font, formation rule and audio
  // tracks.
  std::array<std::string, 4> LoadDefaultSettings(const std::string& language,
                                                 const std::string& region, bool regionFirst) const;
  void SetDefaultSettings(const std::string& language, const std::string& region);
  void LoadSettings();
  // Writes the settings of the selected profile; newSelectedProfile < 0 keeps the selection.
  void SaveSettings(int newSelectedProfile);

  int selectedProfile() const { return m_selectedProfile; }
  void setSelectedProfile(int slot);
  std::string profileName() const;
  void setProfileName(const NullableString& name);
  int selectedProfileImage() const { return m_selectedProfileImage; }
  void setSelectedProfileImage(int image);
  int GetProfileImage(int slot) const;
  bool childLocked() const { return m_childLocked; }
  void setChildLocked(bool locked);
  int selectedHand() const { return m_selectedHand; }
  void setSelectedHand(int index);
  int letterFormation() const { return m_letterFormation; }
  void setLetterFormation(int index);
  int selectedLineGuides() const { return m_selectedLineGuides; }
  void setSelectedLineGuides(int index);
  std::string GetSelectedHandId() const;
  std::string GetSelectedLetterFormationId() const;
  std::string GetSelectedLineGuidesId() const;
  std::string GetSelectedLetterFormationName() const;
  bool useMiniGames() const { return m_useMiniGames; }
  void setUseMiniGames(bool use);
  bool MiniGamesEnabled() const { return m_EnableMiniGames && m_useMiniGames; }
  bool muteMusic() const { return m_muteMusic; }
  bool muteVoice() const { return m_muteVoice; }
  bool muteSFX() const { return m_muteSFX; }
  void setMuteMusic(bool mute);
  void setMuteVoice(bool mute);
  void setMuteSFX(bool mute);
  void SetVolumes();

  SoundPlayer* soundPlayer() const { return m_soundPlayer.get(); }

  // ---- Kept traces (the parents' report) ----
  // Read from "traces.dat" on first use; the book lives as long as the controller.
  TraceBook& traceBook();
  // Keeps a finished trace of the selected profile and writes the book.
  void KeepTrace(std::string_view glyphId, KeptTrace trace);

  // ---- Navigation ----
  // The screen in front, and from the scene file the screen shown first; none: no screen.
  Ref<SceneScreen> m_currentScreen;
  SceneScreen* currentScreen() const { return m_currentScreen.get(); }
  // Hides the current screen and shows `screen` in its place; the same screen is hidden and
  // shown again (rebuilt). None does nothing.
  void GoToScreen(SceneScreen* screen);

  // ---- Device services and review requests ----
  StoreAppId m_appId;
  // What the store ids of Android packages follow ("org.example.").
  std::string m_packagePrefix;
  // The three panels of the review dialogue; any may be absent.
  Ref<Node> m_likePanel, m_feedbackPanel, m_ratePanel;
  // The running request's callback (none once it ran) and where it came from.
  OnFeedbackFinished m_onFeedbackFinished;
  std::string m_rateReqSource;

  const DateTime& firstRunTime() const { return m_firstRunTime; }
  const DateTime& lastReviewRequest() const { return m_lastReviewRequest; }
  // Stores and saves; the maximum date means never ask again.
  void setLastReviewRequest(DateTime when);
  // The device turns the app only while its rotation lock is off.
  static bool DeviceAutoRotationIsOn();
  // The rating page for the store the app came from; empty when there is none.
  std::string GetRateAppURL() const;
  // A mail to the support address with the app's title, a reference, the app's version, the
  // device and its system; empty without a support address.
  std::string GetContactUsURL() const;
  // Starts a review request when one is due (the cooldown passed and, unless cooldownOnly, the
  // points reached m_RateReqAtPoints); otherwise runs the callback at once.
  void TryToGetFeedback(const std::string& source, OnFeedbackFinished callback,
                        bool cooldownOnly, bool noLikePanel);
  // Shows the first panel, or runs the callback when there is no rating panel or link.
  void ReviewRequest(const std::string& source, OnFeedbackFinished callback, bool noLikePanel,
                     bool noPanels);
  void FeedbackFinished();
  void OnLikeApp_Yes();
  void OnLikeApp_No();
  void OnFeedback_Yes();
  void OnFeedback_No();
  void OnRateApp_OK();
  void OnRateApp_Later();
  void OnRateApp_Never();

  template <class V>
  void VisitHandlers(V& v) {
    v.handler("OnLikeApp_Yes", &SceneController::OnLikeApp_Yes);
    v.handler("OnLikeApp_No", &SceneController::OnLikeApp_No);
    v.handler("OnFeedback_Yes", &SceneController::OnFeedback_Yes);
    v.handler("OnFeedback_No", &SceneController::OnFeedback_No);
    v.handler("OnRateApp_OK", &SceneController::OnRateApp_OK);
    v.handler("OnRateApp_Later", &SceneController::OnRateApp_Later);
    v.handler("OnRateApp_Never", &SceneController::OnRateApp_Never);
  }

  // ---- Hooks ----
  void Awake() override;
  // Follows the device's rotation lock when the app comes back.
  void OnApplicationFocus(bool focus) override;
  // Shows the first screen: everything of the scene exists and is resolved by now.
  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void ReadTables();
  void LanguageChanged();
  void EmitAchievements(int increment, bool started, bool finished);
  std::string StepGlyph(std::string_view glyphId, int step) const;
  std::shared_ptr<SVG> GlyphFont(std::string_view glyphId) const;
  const LetterProgressionLevel* LevelOf(std::string_view glyphId) const;

  Ref<Node> m_background;
  std::unique_ptr<SoundPlayer> m_soundPlayer;
  std::unique_ptr<TraceBook> m_traceBook;  // none until traceBook() first reads the file
  void ApplyMutes();
  // Hides the panel; shows `next` when it exists, else ends the request. Sends the event (when
  // named and the request has a source).
  void ReviewStep(Node* panel, Node* next, const char* event);
  void RateEvent(const char* event) const;

  char m_overlayText[96] = {};
  std::string m_openingGlyph;  // empty or in one of the glyph sets
  static inline SceneController* s_instance = nullptr;
};

TL_ENUM_NAMES(SceneController::ExerciseType, Unkonwn, ABC, abc, num, sign, custom)
TL_ENUM_NAMES(SceneController::GlyphsAudioTrackState, NA, Off, On)
TL_ENUM_NAMES(SceneController::DifficultyLockType, None, FixedLevel, MaxLevel, Preset)
TL_ENUM_NAMES(SceneController::DifficultyPreset, Easy, Hard)
TL_ENUM_NAMES(SceneController::RewardUnlockType, NoRewards, LevelCompleteUnlock, PointsUnlock)

}  // namespace tl
