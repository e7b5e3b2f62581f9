#include "persistence/save_data.h"

namespace tl {

void SaveData6::SetFrom(const SaveData& legacy) {
  disableMiniGames = legacy.disableMiniGames;
  muteMusic = legacy.muteMusic;
  muteVoice = legacy.muteVoice;
  muteSFX = legacy.muteSFX;
  selectedProfile = legacy.selectedProfile;
  firstRunTime = DateTime::MinValue();
  lastReviewRequest = DateTime::MinValue();
  profiles.assign(legacy.profiles.size(), std::nullopt);
  for (size_t i = 0; i < legacy.profiles.size(); ++i) {
    const auto& old = legacy.profiles[i];
    if (!old) continue;
    ProfileSaveData6& p = profiles[i].emplace();
    p.profileName = old->profileName;
    p.selectedProfileImage = old->selectedProfileImage;
    p.selectedFontName = old->selectedFontName;
    p.selectedLanguageId = old->selectedLanguageId;
    p.selectedHandOption = old->selectedHandOption;
    p.selectedLetterFormation = old->selectedLetterFormation;
    p.selectedLineGuides = old->selectedLineGuides;
    p.selectedDifficultyLevel = old->selectedDifficultyLevel;
    p.selectedDifficultyPreset = old->selectedDifficultyPreset;
    p.selectedLetterAudioTracks = old->selectedLetterAudioTracks;
    p.childLocked = old->childLocked;
    if (old->lettersProgression)
      p.lettersProgression = GlyphScores(*old->lettersProgression);
    else
      p.lettersProgression.reset();
  }
  if (profiles.size() < size_t(kProfileCount)) profiles.resize(kProfileCount);
}

std::string SaveDataDeserializationBinder::BindToType(std::string_view typeName,
                                                      std::string_view libraryName) const {
  std::string name;
  std::string_view library = libraryName;
  if (typeName.substr(0, kDictionaryPrefix.size()) == kDictionaryPrefix) {
    name = std::string(kReplacement);
    name += typeName.substr(kDictionaryPrefix.size());
    library = m_appLibrary;
  } else {
    name = std::string(typeName);
  }
  name += ", ";
  name += library;
  return name;
}

}  // namespace tl
