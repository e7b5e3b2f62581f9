#include "persistence/save_data_json.h"

#include <stdexcept>
#include <string>

namespace tl {

namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;

const char* KindName(DateTimeKind kind) {
  switch (kind) {
    case DateTimeKind::Utc:
      return "Utc";
    case DateTimeKind::Local:
      return "Local";
    default:
      return "Unspecified";
  }
}

ojson Date(DateTime d) {
  ojson j;
  j["ticks"] = d.ticks;
  j["kind"] = KindName(d.kind);
  return j;
}

ojson Str(const NullableString& s) {
  return s ? ojson(*s) : ojson(nullptr);
}

template <class T>
ojson Opt(const std::optional<T>& v) {
  return v ? ojson(*v) : ojson(nullptr);
}

ojson Profile(const ProfileSaveData6& p) {
  ojson j;
  j["profileName"] = Str(p.profileName);
  j["selectedProfileImage"] = p.selectedProfileImage;
  j["selectedFontName"] = Str(p.selectedFontName);
  j["selectedLanguageId"] = Str(p.selectedLanguageId);
  j["selectedHandOption"] = Str(p.selectedHandOption);
  j["selectedLetterFormation"] = Str(p.selectedLetterFormation);
  j["selectedLineGuides"] = Str(p.selectedLineGuides);
  j["selectedDifficultyLevel"] = Str(p.selectedDifficultyLevel);
  j["selectedDifficultyPreset"] = Str(p.selectedDifficultyPreset);
  j["selectedLetterAudioTracks"] = Str(p.selectedLetterAudioTracks);
  j["childLocked"] = p.childLocked;
  j["m_pointsCount"] = p.m_pointsCount;
  j["m_glyphsetsPointsCount"] = Opt(p.m_glyphsetsPointsCount);
  if (p.lettersProgression) {
    ojson d;
    d["Keys"] = p.lettersProgression->Keys;
    d["Values"] = p.lettersProgression->Values;
    j["lettersProgression"] = std::move(d);
  } else {
    j["lettersProgression"] = nullptr;
  }
  j["customGlyphset"] = Opt(p.customGlyphset);
  return j;
}

// Reads members of a JSON object, each checked for its type, with errors naming the path.
class Fields {
 public:
  Fields(const json& object, std::string path) : m_object(object), m_path(std::move(path)) {
    if (!object.is_object()) Fail(m_path, "an object");
  }

  [[noreturn]] static void Fail(const std::string& path, const char* expected) {
    throw std::runtime_error(path + ": expected " + expected);
  }

  const json* Get(const char* name) const {
    auto it = m_object.find(name);
    return it == m_object.end() ? nullptr : &*it;
  }
  std::string PathOf(const char* name) const { return m_path + "." + name; }

  void Bool(const char* name, bool& out) const {
    if (const json* v = Get(name)) {
      if (!v->is_boolean()) Fail(PathOf(name), "true or false");
      out = v->get<bool>();
    }
  }

  static int32_t Int32Of(const json& v, const std::string& path) {
    if (!v.is_number_integer()) Fail(path, "an integer");
    if (v.is_number_unsigned() ? v.get<uint64_t>() > uint64_t(INT32_MAX)
                               : (v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX))
      Fail(path, "a 32-bit integer");
    return int32_t(v.get<int64_t>());
  }

  void Int(const char* name, int32_t& out) const {
    if (const json* v = Get(name)) out = Int32Of(*v, PathOf(name));
  }

  void String(const char* name, NullableString& out) const {
    if (const json* v = Get(name)) {
      if (v->is_null())
        out.reset();
      else if (v->is_string())
        out = v->get<std::string>();
      else
        Fail(PathOf(name), "a string or null");
    }
  }

  void Date(const char* name, DateTime& out) const {
    const json* v = Get(name);
    if (!v) return;
    Fields d(*v, PathOf(name));
    const json* ticks = d.Get("ticks");
    if (!ticks || !ticks->is_number_integer()) Fail(d.PathOf("ticks"), "an integer");
    int64_t t = ticks->is_number_unsigned() && ticks->get<uint64_t>() > uint64_t(INT64_MAX)
                    ? -1
                    : ticks->get<int64_t>();
    if (t < 0 || t > DateTime::kMaxTicks) Fail(d.PathOf("ticks"), "ticks within the calendar");
    DateTimeKind kind = DateTimeKind::Unspecified;
    if (const json* k = d.Get("kind")) {
      std::string s = k->is_string() ? k->get<std::string>() : "";
      if (s == "Utc")
        kind = DateTimeKind::Utc;
      else if (s == "Local")
        kind = DateTimeKind::Local;
      else if (s != "Unspecified")
        Fail(d.PathOf("kind"), "\"Unspecified\", \"Utc\" or \"Local\"");
    }
    out = DateTime(t, kind);
  }

  static std::vector<int32_t> Int32List(const json& v, const std::string& path) {
    if (!v.is_array()) Fail(path, "an array of integers");
    std::vector<int32_t> out;
    for (size_t i = 0; i < v.size(); ++i)
      out.push_back(Int32Of(v[i], path + "[" + std::to_string(i) + "]"));
    return out;
  }

  static std::vector<std::string> StringList(const json& v, const std::string& path) {
    if (!v.is_array()) Fail(path, "an array of strings");
    std::vector<std::string> out;
    for (size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_string()) Fail(path + "[" + std::to_string(i) + "]", "a string");
      out.push_back(v[i].get<std::string>());
    }
    return out;
  }

  void Int32Array(const char* name, std::optional<std::vector<int32_t>>& out) const {
    if (const json* v = Get(name)) {
      if (v->is_null())
        out.reset();
      else
        out = Int32List(*v, PathOf(name));
    }
  }

  void Strings(const char* name, std::optional<std::vector<std::string>>& out) const {
    if (const json* v = Get(name)) {
      if (v->is_null())
        out.reset();
      else
        out = StringList(*v, PathOf(name));
    }
  }

  void Scores(const char* name, std::optional<GlyphScores>& out) const {
    const json* v = Get(name);
    if (!v) return;
    if (v->is_null()) {
      out.reset();
      return;
    }
    Fields d(*v, PathOf(name));
    GlyphScores scores;
    if (const json* keys = d.Get("Keys")) scores.Keys = StringList(*keys, d.PathOf("Keys"));
    if (const json* values = d.Get("Values"))
      scores.Values = Int32List(*values, d.PathOf("Values"));
    out = std::move(scores);
  }

 private:
  const json& m_object;
  std::string m_path;
};

ProfileSaveData6 ProfileFrom(const json& v, const std::string& path) {
  Fields f(v, path);
  ProfileSaveData6 p;
  f.String("profileName", p.profileName);
  f.Int("selectedProfileImage", p.selectedProfileImage);
  f.String("selectedFontName", p.selectedFontName);
  f.String("selectedLanguageId", p.selectedLanguageId);
  f.String("selectedHandOption", p.selectedHandOption);
  f.String("selectedLetterFormation", p.selectedLetterFormation);
  f.String("selectedLineGuides", p.selectedLineGuides);
  f.String("selectedDifficultyLevel", p.selectedDifficultyLevel);
  f.String("selectedDifficultyPreset", p.selectedDifficultyPreset);
  f.String("selectedLetterAudioTracks", p.selectedLetterAudioTracks);
  f.Bool("childLocked", p.childLocked);
  f.Int("m_pointsCount", p.m_pointsCount);
  f.Int32Array("m_glyphsetsPointsCount", p.m_glyphsetsPointsCount);
  f.Scores("lettersProgression", p.lettersProgression);
  f.Strings("customGlyphset", p.customGlyphset);
  return p;
}

}  // namespace

ojson SaveDataJson::ToJson(const SaveData6& data) {
  ojson j;
  j["disableMiniGames"] = data.disableMiniGames;
  j["muteMusic"] = data.muteMusic;
  j["muteVoice"] = data.muteVoice;
  j["muteSFX"] = data.muteSFX;
  j["firstRunTime"] = Date(data.firstRunTime);
  j["lastReviewRequest"] = Date(data.lastReviewRequest);
  j["selectedProfile"] = data.selectedProfile;
  ojson profiles = ojson::array();
  for (const auto& p : data.profiles) profiles.push_back(p ? Profile(*p) : ojson(nullptr));
  j["profiles"] = std::move(profiles);
  return j;
}

ojson SaveDataJson::ToJson(int version, const SaveData6& data) {
  ojson j;
  j["version"] = version;
  j["data"] = ToJson(data);
  return j;
}

SaveData6 SaveDataJson::FromJson(const json& data) {
  Fields f(data, "data");
  SaveData6 d;
  f.Bool("disableMiniGames", d.disableMiniGames);
  f.Bool("muteMusic", d.muteMusic);
  f.Bool("muteVoice", d.muteVoice);
  f.Bool("muteSFX", d.muteSFX);
  f.Date("firstRunTime", d.firstRunTime);
  f.Date("lastReviewRequest", d.lastReviewRequest);
  f.Int("selectedProfile", d.selectedProfile);
  if (const json* profiles = f.Get("profiles")) {
    if (!profiles->is_array()) Fields::Fail("data.profiles", "an array");
    d.profiles.assign(std::max(profiles->size(), size_t(SaveData6::kProfileCount)), std::nullopt);
    for (size_t i = 0; i < profiles->size(); ++i)
      if (!(*profiles)[i].is_null())
        d.profiles[i] = ProfileFrom((*profiles)[i], "data.profiles[" + std::to_string(i) + "]");
  }
  return d;
}

}  // namespace tl
