// The controller's profiles and settings: loading and saving the selected profile, the
// defaults by language and region, and the sound switches.
#include <algorithm>

#include "app/scene_controller.h"
#include "app/text_table.h"
#include "audio/sound_player.h"
#include "persistence/persistent_data.h"
#include "platform/audio_source.h"
#include "platform/platform.h"
#include "platform/resource_store.h"
#include "platform/time.h"

namespace tl {

namespace {
// Moves the player's choices between the controller's members and the saved profiles, and pushes
// the sound switches to the audio side. LoadSettings fills the members from the selected profile,
// taking defaults from a table by language and region where nothing is stored. SaveSettings writes
// the members back as a whole, and nearly all the setters end by calling it. Choices are indexes
// in memory but ids on disk, with IndexOf and At translating between them. Switching profile saves
// the old one, loads the new one, and then reloads the font and glyphs that depend on it.
int IndexOf(const std::vector<std::string>& list, const NullableString& id, int current) {
  if (!id) return current;
  auto it = std::find(list.begin(), list.end(), *id);
  return it == list.end() ? current : int(it - list.begin());
}
// An index out of range gives the fallback, so a bad index is saved as a usable id.
std::string At(const std::vector<std::string>& list, int index, const char* fallback) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : fallback;
}
}  // namespace

// Returns language, font, letter formation and audio tracks, in that order. The built-in values
// stand if the table can't be loaded or no key matches.
std::array<std::string, 4> SceneController::LoadDefaultSettings(const std::string& language,
                                                                const std::string& region,
                                                                bool regionFirst) const {
  std::array<std::string, 4> result{"EN", "ZB_F", "STANDARD_RULE", "0"};
  auto text = Platform::Get().resources->LoadText("Localization/DEFAULTS");
  if (!text) return result;
  std::vector<TextRow> rows = ReadTextRows(*text);
  auto find = [&](const std::string& key) -> const TextRow* {
    // Starts at 1 because the first row is not searched as data.
    for (size_t i = 1; i < rows.size(); ++i)
      if (!rows[i].empty() && !rows[i][0].empty() && rows[i][0] == key) return &rows[i];
    return nullptr;
  };
  // Goes from the exact pair to the general: "FR" and "CA" try "FR_CA", "FR", "CA", "EN", or
  // "FR_CA", "CA", "FR", "EN" when the region goes first.
  const std::string keys[] = {language + "_" + region, regionFirst ? region : language,
                              regionFirst ? language : region, "EN"};
  for (const std::string& key : keys) {
    if (const TextRow* row = find(key)) {
      // Column 0 is the key, so value v sits in column v + 1. A row that is too short gives empty
      // strings, not the built-in values.
      for (size_t v = 0; v < 4; ++v) result[v] = v + 1 < row->size() ? (*row)[v + 1] : "";
      return result;
    }
  }
  return result;
}

// Sets the members only: nothing is saved, and the language default d[0] is not applied. The track
// calls also clear NA marks, which LoadGlyphs sets again.
void SceneController::SetDefaultSettings(const std::string& language, const std::string& region) {
  auto d = LoadDefaultSettings(language, region, false);
  m_selectedFont = IndexOf(data.availableFonts, d[1], m_selectedFont);
  m_letterFormation = IndexOf(data.letterFormationRules, d[2], m_letterFormation);
  SetActiveGlyphAudioTracks(d[3], int(ExerciseType::ABC));
  SetActiveGlyphAudioTracks(d[3], int(ExerciseType::abc));
  SetActiveGlyphAudioTracks("0", int(ExerciseType::num));
  SetActiveGlyphAudioTracks("0", int(ExerciseType::sign));
}

void SceneController::ApplyMutes() {
  if (m_soundPlayer) {
    m_soundPlayer->MuteMusic(m_muteMusic);
    m_soundPlayer->MuteVoices(m_muteVoice);
    m_soundPlayer->MuteSounds(m_muteSFX);
  }
  // The controls' click channel is an effect too.
  if (AudioSource* ui = uiAudioSource.get()) ui->channel().setMute(m_muteSFX);
}

// Needs the option lists in data and text filled beforehand, since stored ids are looked up in
// them. An id that is missing or unknown leaves the current index alone.
void SceneController::LoadSettings() {
  settingsLoaded = PersistentData::Load(saveData);
  // Without a save the member keeps its own starting value instead of taking one from an empty
  // record.
  if (settingsLoaded) m_useMiniGames = !saveData.disableMiniGames;
  m_muteMusic = saveData.muteMusic;
  m_muteVoice = saveData.muteVoice;
  m_muteSFX = saveData.muteSFX;
  ApplyMutes();
  m_firstRunTime = saveData.firstRunTime;
  m_lastReviewRequest = saveData.lastReviewRequest;

  // The slots are optional values, so the resize may leave empty ones, which the loop fills. Later
  // code can then dereference any slot.
  saveData.profiles.resize(SaveData6::kProfileCount);
  for (int slot = 0; slot < SaveData6::kProfileCount; ++slot) {
    auto& p = saveData.profiles[size_t(slot)];
    if (!p) {
      p = ProfileSaveData6();
      p->selectedProfileImage = slot;
      // No list at all, not an empty one: a profile first used later still gets the default
      // custom set.
      p->customGlyphset.reset();
    }
  }
  // A stored number outside the slots would index past the list, so it is clamped first.
  m_selectedProfile = std::clamp(saveData.selectedProfile, 0, SaveData6::kProfileCount - 1);
  // Taken after the resize, which may move the elements. The changes below go straight into
  // saveData.
  ProfileSaveData6& profile = *saveData.profiles[size_t(m_selectedProfile)];

  std::string deviceLanguage;
  GetLanguageAndRegion(deviceLanguage, m_region);
  // On a first run the region is tried before the language, and all four defaults go into the
  // profile so that the code below reads them like stored values.
  if (!settingsLoaded) {
    auto d = LoadDefaultSettings(deviceLanguage, m_region, true);
    profile.selectedLanguageId = d[0];
    profile.selectedFontName = d[1];
    profile.selectedLetterFormation = d[2];
    profile.selectedLetterAudioTracks = d[3];
  } else if (!profile.selectedLetterAudioTracks) {
    // A profile saved without a track list gets the tracks that go with its own language, not the
    // device's.
    profile.selectedLetterAudioTracks =
        LoadDefaultSettings(profile.selectedLanguageId.value_or(""), m_region, false)[3];
  }

  m_profileName = profile.profileName;
  m_selectedProfileImage = profile.selectedProfileImage;
  m_selectedFont = IndexOf(data.availableFonts, profile.selectedFontName, m_selectedFont);
  m_selectedLanguage =
      IndexOf(text.availableLanguageIds, profile.selectedLanguageId, m_selectedLanguage);
  m_selectedHand = IndexOf(data.handOptions, profile.selectedHandOption, m_selectedHand);
  m_letterFormation =
      IndexOf(data.letterFormationRules, profile.selectedLetterFormation, m_letterFormation);
  m_selectedLineGuides =
      IndexOf(data.lineGuidesOptions, profile.selectedLineGuides, m_selectedLineGuides);
  // Index 0 stands for "AUTO", so the levels are shifted by one: the level at position 2 is
  // selected as 3. An unknown id changes nothing.
  if (profile.selectedDifficultyLevel) {
    const std::string& id = *profile.selectedDifficultyLevel;
    if (id == "AUTO") {
      m_selectedDifficultyLevel = 0;
    } else {
      for (size_t i = 0; i < m_difficultyLevels.size(); ++i)
        if (m_difficultyLevels[i].m_id == id) m_selectedDifficultyLevel = int(i) + 1;
    }
  }
  if (profile.selectedDifficultyPreset == std::string("DIFFICULTY_EASY"))
    m_selectedDifficultyPreset = DifficultyPreset::Easy;
  else if (profile.selectedDifficultyPreset == std::string("DIFFICULTY_HARD"))
    m_selectedDifficultyPreset = DifficultyPreset::Hard;

  std::string tracks = profile.selectedLetterAudioTracks.value_or("");
  // One stored list serves both letter sets, while numbers and signs use track 0.
  SetActiveGlyphAudioTracks(tracks, int(ExerciseType::ABC));
  SetActiveGlyphAudioTracks(tracks, int(ExerciseType::abc));
  SetActiveGlyphAudioTracks("0", int(ExerciseType::num));
  SetActiveGlyphAudioTracks("0", int(ExerciseType::sign));
  m_childLocked = profile.childLocked;

  // Emptied first, so a profile without scores doesn't inherit those of the profile shown before.
  lettersProgression.clear();
  if (profile.lettersProgression)
    lettersProgression = profile.lettersProgression->Get<std::map<std::string, int, std::less<>>>();
  // A stored 0 is treated as not stored, and the count is worked out again.
  m_pointsCount = profile.m_pointsCount != 0 ? profile.m_pointsCount : GetCurrentPointsCount();
  if (profile.m_glyphsetsPointsCount && profile.m_glyphsetsPointsCount->size() >= 4) {
    for (size_t t = 0; t < 4; ++t) m_glyphsetsPointsCount[t] = (*profile.m_glyphsetsPointsCount)[t];
  } else {
    for (int t = 0; t < 4; ++t)
      m_glyphsetsPointsCount[size_t(t)] = GetCurrentGlyphsetPointsCount(t);
  }
  // A missing list gets the default set, but a list the player has emptied stays empty.
  if (!settingsLoaded || !profile.customGlyphset)
    profile.customGlyphset =
        std::vector<std::string>{"A_41", "a_61", "B_42", "b_62", "C_43", "c_63"};
  glyphSets[size_t(ExerciseType::custom)] = *profile.customGlyphset;

  if (!settingsLoaded) {
    m_firstRunTime = Time::Now();
    // Saving comes last because SaveSettings overwrites the profile from the members. Any earlier,
    // it would replace the defaults just loaded with values not yet set.
    SaveSettings(-1);
  }
}

// Writes the members into the current profile's slot. The argument only names the profile to
// select at the next load, and -1 keeps the current one.
void SceneController::SaveSettings(int newSelectedProfile) {
  saveData.disableMiniGames = !m_useMiniGames;
  saveData.muteMusic = m_muteMusic;
  saveData.muteVoice = m_muteVoice;
  saveData.muteSFX = m_muteSFX;
  saveData.firstRunTime = m_firstRunTime;
  saveData.lastReviewRequest = m_lastReviewRequest;
  saveData.profiles.resize(SaveData6::kProfileCount);
  auto& slot = saveData.profiles[size_t(m_selectedProfile)];
  if (!slot) slot = ProfileSaveData6();
  ProfileSaveData6& p = *slot;
  p.profileName = m_profileName;
  p.selectedProfileImage = m_selectedProfileImage;
  // Ids are stored instead of indexes, so a choice is still found after its list has been
  // reordered or extended.
  p.selectedFontName = GetSelectedFontName();
  p.selectedLanguageId = GetLanguageId(m_selectedLanguage);
  p.selectedHandOption = GetSelectedHandId();
  p.selectedLetterFormation = GetSelectedLetterFormationId();
  p.selectedLineGuides = GetSelectedLineGuidesId();
  p.selectedDifficultyLevel = GetDifficultyLevelId(m_selectedDifficultyLevel);
  p.selectedDifficultyPreset = GetSelectedDifficultyPresetId();
  // Only the tracks of the ABC set are saved, and LoadSettings gives them to both letter sets.
  p.selectedLetterAudioTracks = GetActiveGlyphAudioTracks(int(ExerciseType::ABC));
  p.childLocked = m_childLocked;
  p.m_pointsCount = m_pointsCount;
  p.m_glyphsetsPointsCount =
      std::vector<int32_t>(m_glyphsetsPointsCount.begin(), m_glyphsetsPointsCount.end());
  p.lettersProgression = GlyphScores(lettersProgression);
  p.customGlyphset = glyphSets[size_t(ExerciseType::custom)];
  saveData.selectedProfile = newSelectedProfile >= 0 ? newSelectedProfile : m_selectedProfile;
  PersistentData::Save(saveData);
}

// The order matters. SaveSettings must run while m_selectedProfile is still the old slot, or the
// old values would land in the new profile. It also records the new slot, which LoadSettings reads
// back.
void SceneController::setSelectedProfile(int slot) {
  SaveSettings(slot);
  m_selectedProfile = slot;
  LoadSettings();
  // LoadSettings sets only the font's index. The font itself must be loaded before LoadGlyphs,
  // which takes the guide layers from it and marks the missing audio tracks again.
  selectedFontSVG = LoadFont(GetSelectedFontName());
  LoadGlyphs();
}

// Both a missing and an empty name show the default text for the slot, in the current language.
std::string SceneController::profileName() const {
  if (m_profileName && !m_profileName->empty()) return *m_profileName;
  return GetText(defaultProfileNames[size_t(std::clamp(m_selectedProfile, 0, 2))]);
}

void SceneController::setProfileName(const NullableString& name) {
  std::string defaultText =
      GetText(defaultProfileNames[size_t(std::clamp(m_selectedProfile, 0, 2))]);
  // A name equal to the default text is stored empty, so the default follows the language.
  if (name && *name == defaultText)
    m_profileName = std::string();
  else
    m_profileName = name;
  SaveSettings(-1);
}

void SceneController::setSelectedProfileImage(int image) {
  m_selectedProfileImage = image;
  SaveSettings(-1);
}

// Reads the saved record, which the setters keep current through SaveSettings. A slot without a
// profile shows its own number, the same default LoadSettings gives.
int SceneController::GetProfileImage(int slot) const {
  slot = std::clamp(slot, 0, SaveData6::kProfileCount - 1);
  if (size_t(slot) >= saveData.profiles.size() || !saveData.profiles[size_t(slot)]) return slot;
  return saveData.profiles[size_t(slot)]->selectedProfileImage;
}

void SceneController::setChildLocked(bool locked) {
  // An unchanged value returns early and saves nothing.
  if (locked == m_childLocked) return;
  m_childLocked = locked;
  SaveSettings(-1);
}

// The index isn't checked here. One out of range is saved as "RIGHT_HAND" through
// GetSelectedHandId.
void SceneController::setSelectedHand(int index) {
  m_selectedHand = index;
  SaveSettings(-1);
}

void SceneController::setLetterFormation(int index) {
  m_letterFormation = index;
  SaveSettings(-1);
}

void SceneController::setSelectedLineGuides(int index) {
  m_selectedLineGuides = index;
  SaveSettings(-1);
}

std::string SceneController::GetSelectedHandId() const {
  return At(data.handOptions, m_selectedHand, "RIGHT_HAND");
}

std::string SceneController::GetSelectedLetterFormationId() const {
  return At(data.letterFormationRules, m_letterFormation, "STANDARD_RULE");
}

std::string SceneController::GetSelectedLineGuidesId() const {
  return At(data.lineGuidesOptions, m_selectedLineGuides, "NONE");
}

// Joins the rule and the suffix for the chosen hand, so the result depends on both settings. A
// hand without a suffix gives the plain rule.
std::string SceneController::GetSelectedLetterFormationName() const {
  return GetSelectedLetterFormationId() + At(data.handOptionsSuffixes, m_selectedHand, "");
}

void SceneController::setUseMiniGames(bool use) {
  m_useMiniGames = use;
  SaveSettings(-1);
}

void SceneController::setMuteMusic(bool mute) {
  m_muteMusic = mute;
  // The player may not exist yet. The member keeps the choice and ApplyMutes passes it on later.
  if (m_soundPlayer) m_soundPlayer->MuteMusic(mute);
  SaveSettings(-1);
}

void SceneController::setMuteVoice(bool mute) {
  m_muteVoice = mute;
  if (m_soundPlayer) m_soundPlayer->MuteVoices(mute);
  SaveSettings(-1);
}

void SceneController::setMuteSFX(bool mute) {
  m_muteSFX = mute;
  if (m_soundPlayer) m_soundPlayer->MuteSounds(mute);
  // The controls' sounds have their own source outside the sound player, so both must be switched
  // together.
  if (AudioSource* ui = uiAudioSource.get()) ui->channel().setMute(mute);
  SaveSettings(-1);
}

// Volumes are not part of the saved settings. Without a player the call does nothing, so it has to
// be repeated once there is one.
void SceneController::SetVolumes() {
  if (!m_soundPlayer) return;
  m_soundPlayer->SetMusicVolume(volumeMusic);
  m_soundPlayer->SetVoicesVolume(volumeVoice);
  m_soundPlayer->SetSoundsVolume(volumeSFX);
}

}  // namespace tl
