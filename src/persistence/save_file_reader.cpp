#include "persistence/save_file_reader.h"

#include <string>
#include <string_view>

namespace tl {

namespace {

using nrbf::Error;
using nrbf::Message;
using nrbf::Object;
using nrbf::PrimitiveType;
using nrbf::Value;

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1";
constexpr std::string_view kDictionaryPrefix = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view kKeyValuePairPrefix = "System.Collections.Generic.KeyValuePair`2";

// Maps the objects of one message onto records. Every step checks the class or type it
// expects, so the walk follows the records' shape and ends even on a graph with cycles.
class Mapper {
 public:
  explicit Mapper(const Message& m) : m_message(m) {}

  [[noreturn]] void Fail(const Object& at, const std::string& what) const {
    throw Error(Error::Kind::Format, at.offset,
                what + " (record at byte " + std::to_string(at.offset) + ")");
  }

  std::string Where(const Object& o, std::string_view member) const {
    std::string s = "member '";
    s += member;
    s += "' of ";
    s += o.classInfo ? o.classInfo->name : "an array";
    return s;
  }

  const Object& Root(std::string_view className) const {
    const Object& root = *m_message.root();
    if (root.kind != Object::Kind::Class || root.classInfo->name != className)
      Fail(root, "the root object is not a " + std::string(className));
    return root;
  }

  const Object* Deref(const Value& v, const Object& owner, std::string_view member) const {
    if (v.isNull()) return nullptr;
    if (v.kind != Value::Kind::Reference) Fail(owner, Where(owner, member) + " is not an object");
    return m_message.Find(v.ref);
  }

  void Bool(const Object& o, std::string_view name, bool& out) const {
    if (const Value* v = o.Member(name)) {
      if (!v->is(PrimitiveType::Boolean)) Fail(o, Where(o, name) + " is not a Boolean");
      out = v->asBoolean();
    }
  }

  void Int(const Object& o, std::string_view name, int32_t& out) const {
    if (const Value* v = o.Member(name)) {
      if (!v->is(PrimitiveType::Int32)) Fail(o, Where(o, name) + " is not an Int32");
      out = v->asInt32();
    }
  }

  void Date(const Object& o, std::string_view name, DateTime& out) const {
    if (const Value* v = o.Member(name)) {
      if (!v->is(PrimitiveType::DateTime)) Fail(o, Where(o, name) + " is not a DateTime");
      int64_t ticks = int64_t(v->bits & nrbf::kDateTimeTicksMask);
      int kind = int(v->bits >> nrbf::kDateTimeKindShift);
      out = DateTime(ticks, kind == 0   ? DateTimeKind::Unspecified
                            : kind == 1 ? DateTimeKind::Utc
                                        : DateTimeKind::Local);
    }
  }

  NullableString StringOf(const Value& v, const Object& owner, std::string_view name) const {
    const Object* s = Deref(v, owner, name);
    if (!s) return std::nullopt;
    if (s->kind != Object::Kind::String) Fail(owner, Where(owner, name) + " is not a string");
    return s->text;
  }

  void String(const Object& o, std::string_view name, NullableString& out) const {
    if (const Value* v = o.Member(name)) out = StringOf(*v, o, name);
  }

  const Object& Array(const Object& a, const Object& owner, std::string_view name) const {
    if (a.kind != Object::Kind::Array || a.lengths.size() != 1)
      Fail(owner, Where(owner, name) + " is not an array");
    return a;
  }

  std::vector<int32_t> Int32Elements(const Object& a, size_t count, const Object& owner,
                                     std::string_view name) const {
    std::vector<int32_t> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      if (!a.values[i].is(PrimitiveType::Int32))
        Fail(owner, Where(owner, name) + " holds something other than Int32");
      out.push_back(a.values[i].asInt32());
    }
    return out;
  }

  void Int32Array(const Object& o, std::string_view name,
                  std::optional<std::vector<int32_t>>& out) const {
    const Value* v = o.Member(name);
    if (!v) return;
    const Object* a = Deref(*v, o, name);
    if (!a) {
      out.reset();
      return;
    }
    const Object& array = Array(*a, o, name);
    out = Int32Elements(array, array.values.size(), o, name);
  }

  // A generic list: its items array and the used count.
  const Object& ListItems(const Object& list, const Object& owner, std::string_view name,
                          size_t* size) const {
    if (list.kind != Object::Kind::Class || !StartsWith(list.classInfo->name, kListPrefix))
      Fail(owner, Where(owner, name) + " is not a list");
    const Value* itemsValue = list.Member("_items");
    const Value* sizeValue = list.Member("_size");
    if (!itemsValue || !sizeValue || !sizeValue->is(PrimitiveType::Int32))
      Fail(list, "a list without its items or size");
    const Object* items = Deref(*itemsValue, list, "_items");
    int32_t n = sizeValue->asInt32();
    if (!items) {
      if (n != 0) Fail(list, "a list whose size passes its items");
      *size = 0;
      return list;
    }
    const Object& array = Array(*items, list, "_items");
    if (n < 0 || size_t(n) > array.values.size()) Fail(list, "a list whose size passes its items");
    *size = size_t(n);
    return array;
  }

  std::vector<std::string> StringListOf(const Object& list, const Object& owner,
                                        std::string_view name) const {
    size_t n = 0;
    const Object& items = ListItems(list, owner, name, &n);
    std::vector<std::string> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      // A null entry reads as an empty id rather than failing the whole file.
      NullableString s = StringOf(items.values[i], list, "_items");
      out.push_back(s ? std::move(*s) : std::string());
    }
    return out;
  }

  std::vector<int32_t> Int32ListOf(const Object& list, const Object& owner,
                                   std::string_view name) const {
    size_t n = 0;
    const Object& items = ListItems(list, owner, name, &n);
    if (&items == &list) return {};
    return Int32Elements(items, n, list, "_items");
  }

  void StringList(const Object& o, std::string_view name,
                  std::optional<std::vector<std::string>>& out) const {
    const Value* v = o.Member(name);
    if (!v) return;
    const Object* list = Deref(*v, o, name);
    if (list)
      out = StringListOf(*list, o, name);
    else
      out.reset();
  }

  void Scores(const Object& o, std::string_view name, std::optional<GlyphScores>& out) const {
    const Value* v = o.Member(name);
    if (!v) return;
    const Object* d = Deref(*v, o, name);
    if (!d) {
      out.reset();
      return;
    }
    if (d->kind != Object::Kind::Class || !StartsWith(d->classInfo->name, "SerializableDictionary"))
      Fail(o, Where(o, name) + " is not a SerializableDictionary");
    GlyphScores scores;
    // A missing list holds nothing.
    if (const Value* keys = d->Member("Keys"))
      if (const Object* list = Deref(*keys, *d, "Keys"))
        scores.Keys = StringListOf(*list, *d, "Keys");
    if (const Value* values = d->Member("Values"))
      if (const Object* list = Deref(*values, *d, "Values"))
        scores.Values = Int32ListOf(*list, *d, "Values");
    out = std::move(scores);
  }

  // A stored standard dictionary of glyph scores. Read through the binder it becomes a
  // NoExceptionDictionary, whose rebuild keeps what it could add; read plainly, a table that
  // cannot be rebuilt fails the file as the standard table would.
  void LegacyScores(const Object& o, std::string_view name,
                    const SaveDataDeserializationBinder* binder,
                    std::optional<NoExceptionDictionary<std::string, int32_t>>& out) const {
    const Value* v = o.Member(name);
    if (!v) return;
    const Object* d = Deref(*v, o, name);
    if (!d) {
      out.reset();
      return;
    }
    if (d->kind != Object::Kind::Class || !StartsWith(d->classInfo->name, kDictionaryPrefix))
      Fail(o, Where(o, name) + " is not a dictionary");
    std::string_view library = m_message.LibraryName(*d->classInfo);
    bool tolerant = binder && StartsWith(binder->BindToType(d->classInfo->name, library),
                                         SaveDataDeserializationBinder::kReplacement);
    using Stored = std::pair<std::optional<std::string>, std::optional<int32_t>>;
    std::vector<Stored> stored;
    bool complete = CollectPairs(*d, stored);
    if (!complete && !tolerant) Fail(*d, "the glyph-score table cannot be rebuilt");
    NoExceptionDictionary<std::string, int32_t> table;
    table.OnDeserialization(stored);
    if (!tolerant && table.size() != stored.size())
      Fail(*d, "the glyph-score table cannot be rebuilt");
    out = std::move(table);
  }

  // The pairs as the standard table's rebuild meets them; false, with a last unusable pair,
  // where the rebuild would fail.
  bool CollectPairs(
      const Object& d,
      std::vector<std::pair<std::optional<std::string>, std::optional<int32_t>>>& stored) const {
    const Value* hashSize = d.Member("HashSize");
    if (!hashSize || !hashSize->is(PrimitiveType::Int32)) return Unusable(stored);
    if (hashSize->asInt32() == 0) return true;  // the runtime rebuilds nothing then
    const Value* pairsValue = d.Member("KeyValuePairs");
    if (!pairsValue || pairsValue->kind != Value::Kind::Reference) return Unusable(stored);
    const Object& pairs = *m_message.Find(pairsValue->ref);
    if (pairs.kind != Object::Kind::Array || pairs.lengths.size() != 1) return Unusable(stored);
    for (const Value& element : pairs.values) {
      const Object* pair =
          element.kind == Value::Kind::Reference ? m_message.Find(element.ref) : nullptr;
      if (!pair || pair->kind != Object::Kind::Class ||
          !StartsWith(pair->classInfo->name, kKeyValuePairPrefix))
        return Unusable(stored);
      const Value* key = pair->Member("key");
      const Value* value = pair->Member("value");
      const Object* keyObject =
          key && key->kind == Value::Kind::Reference ? m_message.Find(key->ref) : nullptr;
      if (!keyObject || keyObject->kind != Object::Kind::String || !value ||
          !value->is(PrimitiveType::Int32))
        return Unusable(stored);
      stored.emplace_back(keyObject->text, value->asInt32());
    }
    return true;
  }

  static bool Unusable(
      std::vector<std::pair<std::optional<std::string>, std::optional<int32_t>>>& stored) {
    stored.emplace_back(std::nullopt, std::nullopt);
    return false;
  }

  // The profile array: its elements, null or objects of the profile class.
  std::vector<const Object*> Profiles(const Object& o, std::string_view className) const {
    std::vector<const Object*> out;
    const Value* v = o.Member("profiles");
    if (!v) return out;
    const Object* a = Deref(*v, o, "profiles");
    if (!a) return out;
    const Object& array = Array(*a, o, "profiles");
    out.reserve(array.values.size());
    for (const Value& element : array.values) {
      const Object* p = Deref(element, array, "profiles");
      if (p && (p->kind != Object::Kind::Class || p->classInfo->name != className))
        Fail(array, "a profile slot holds something other than a " + std::string(className));
      out.push_back(p);
    }
    return out;
  }

 private:
  const Message& m_message;
};

ProfileSaveData6 MapProfile6(const Mapper& map, const Object& o) {
  ProfileSaveData6 p;
  map.String(o, "profileName", p.profileName);
  map.Int(o, "selectedProfileImage", p.selectedProfileImage);
  map.String(o, "selectedFontName", p.selectedFontName);
  map.String(o, "selectedLanguageId", p.selectedLanguageId);
  map.String(o, "selectedHandOption", p.selectedHandOption);
  map.String(o, "selectedLetterFormation", p.selectedLetterFormation);
  map.String(o, "selectedLineGuides", p.selectedLineGuides);
  map.String(o, "selectedDifficultyLevel", p.selectedDifficultyLevel);
  map.String(o, "selectedDifficultyPreset", p.selectedDifficultyPreset);
  map.String(o, "selectedLetterAudioTracks", p.selectedLetterAudioTracks);
  map.Bool(o, "childLocked", p.childLocked);
  map.Int(o, "m_pointsCount", p.m_pointsCount);
  map.Int32Array(o, "m_glyphsetsPointsCount", p.m_glyphsetsPointsCount);
  map.Scores(o, "lettersProgression", p.lettersProgression);
  map.StringList(o, "customGlyphset", p.customGlyphset);
  return p;
}

ProfileSaveData MapLegacyProfile(const Mapper& map, const Object& o,
                                 const SaveDataDeserializationBinder* binder) {
  ProfileSaveData p;
  map.String(o, "profileName", p.profileName);
  map.Int(o, "selectedProfileImage", p.selectedProfileImage);
  map.String(o, "selectedFontName", p.selectedFontName);
  map.String(o, "selectedLanguageId", p.selectedLanguageId);
  map.String(o, "selectedHandOption", p.selectedHandOption);
  map.String(o, "selectedLetterFormation", p.selectedLetterFormation);
  map.String(o, "selectedLineGuides", p.selectedLineGuides);
  map.String(o, "selectedDifficultyLevel", p.selectedDifficultyLevel);
  map.String(o, "selectedDifficultyPreset", p.selectedDifficultyPreset);
  map.String(o, "selectedLetterAudioTracks", p.selectedLetterAudioTracks);
  map.Bool(o, "childLocked", p.childLocked);
  map.LegacyScores(o, "lettersProgression", binder, p.lettersProgression);
  return p;
}

}  // namespace

SaveDataVersion SaveFileReader::ReadVersion() {
  Message m = m_reader.ReadMessage();
  Mapper map(m);
  const Object& root = map.Root("SaveDataVersion");
  const Value* v = root.Member("version");
  if (!v || !v->is(PrimitiveType::Int32)) map.Fail(root, "the version record holds no version");
  SaveDataVersion version;
  version.version = v->asInt32();
  return version;
}

SaveData6 SaveFileReader::ReadSaveData6() {
  Message m = m_reader.ReadMessage();
  Mapper map(m);
  const Object& root = map.Root("SaveData6");
  SaveData6 data;
  map.Bool(root, "disableMiniGames", data.disableMiniGames);
  map.Bool(root, "muteMusic", data.muteMusic);
  map.Bool(root, "muteVoice", data.muteVoice);
  map.Bool(root, "muteSFX", data.muteSFX);
  map.Date(root, "firstRunTime", data.firstRunTime);
  map.Date(root, "lastReviewRequest", data.lastReviewRequest);
  map.Int(root, "selectedProfile", data.selectedProfile);
  std::vector<const Object*> slots = map.Profiles(root, "ProfileSaveData6");
  // The app always has three slots; a shorter or missing array leaves the rest empty.
  data.profiles.assign(std::max(slots.size(), size_t(SaveData6::kProfileCount)), std::nullopt);
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) data.profiles[i] = MapProfile6(map, *slots[i]);
  return data;
}

SaveData SaveFileReader::ReadSaveData() {
  Message m = m_reader.ReadMessage();
  Mapper map(m);
  const Object& root = map.Root("SaveData");
  SaveDataDeserializationBinder binder(std::string(m.LibraryName(*root.classInfo)));
  SaveData data;
  map.Bool(root, "disableMiniGames", data.disableMiniGames);
  map.Bool(root, "muteMusic", data.muteMusic);
  map.Bool(root, "muteVoice", data.muteVoice);
  map.Bool(root, "muteSFX", data.muteSFX);
  map.Date(root, "firstRunTime", data.firstRunTime);
  map.Date(root, "lastReviewRequest", data.lastReviewRequest);
  map.Date(root, "lastReviewRequestNew", data.lastReviewRequestNew);
  map.Bool(root, "enableMiniGamesNew", data.enableMiniGamesNew);
  map.Int(root, "selectedProfile", data.selectedProfile);
  std::vector<const Object*> slots = map.Profiles(root, "ProfileSaveData");
  data.profiles.assign(std::max(slots.size(), size_t(SaveData6::kProfileCount)), std::nullopt);
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i]) data.profiles[i] = MapLegacyProfile(map, *slots[i], &binder);
  return data;
}

SaveData6 SaveFileReader::ReadAll(std::span<const uint8_t> bytes, int* version) {
  SaveFileReader reader(bytes);
  SaveDataVersion v = reader.ReadVersion();
  if (version) *version = v.version;
  if (v.version == SaveData6::GetVersion()) return reader.ReadSaveData6();
  SaveData6 data;
  data.SetFrom(reader.ReadSaveData());
  return data;
}

}  // namespace tl
