#include "persistence/save_file_writer.h"

#include <array>

#include "persistence/nrbf_writer.h"

namespace tl {

namespace {

using nrbf::BinaryType;
using nrbf::IdGenerator;
using nrbf::MemberDecl;
using nrbf::PrimitiveType;
using nrbf::Writer;

#define TL_CORE_LIBRARY \
  "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"
constexpr std::string_view kStringListClass =
    "System.Collections.Generic.List`1[[System.String, " TL_CORE_LIBRARY "]]";
constexpr std::string_view kInt32ListClass =
    "System.Collections.Generic.List`1[[System.Int32, " TL_CORE_LIBRARY "]]";
constexpr std::string_view kScoresClass =
    "SerializableDictionary`2[[System.String, " TL_CORE_LIBRARY "],[System.Int32, " TL_CORE_LIBRARY
    "]]";
#undef TL_CORE_LIBRARY

// What an object id stands for; with the address of the record's member it keys the object.
enum Tag : int {
  kRoot,
  kProfileArray,
  kProfile,
  kInt32Array,
  kScores,
  kStringList,
  kInt32List,
  kStringItems,
  kInt32Items,
};

// The runtime's lists share one empty items array per element type.
const int kEmptyStringItems = 0;
const int kEmptyInt32Items = 0;

enum ClassKind {
  kVersionClass,
  kSaveDataClass,
  kProfileClass,
  kScoresKind,
  kStringListKind,
  kInt32ListKind,
  kClassKinds
};

struct Pending {
  Tag tag;
  const void* object;
  int32_t id;
};

// One message of the data record, visited breadth-first as the runtime does: an object's
// members are written with it; objects it refers to are queued and written after.
class MessageWriter {
 public:
  MessageWriter(std::vector<uint8_t>& out, std::string_view library)
      : m_w(out), m_library(library) {
    m_metadataId.fill(0);
    m_queue.reserve(64);
  }

  void WriteData(const SaveData6& data) {
    bool isNew;
    int32_t rootId = m_ids.ObjectId(&data, kRoot, &isNew);
    m_w.Header(rootId);
    WriteSaveData(rootId, data);
    Drain();
    m_w.MessageEnd();
  }

  void WriteVersion(const SaveDataVersion& version) {
    bool isNew;
    int32_t rootId = m_ids.ObjectId(&version, kRoot, &isNew);
    m_w.Header(rootId);
    static constexpr MemberDecl kMembers[] = {
        {"version", BinaryType::Primitive, PrimitiveType::Int32}};
    ClassHeader(kVersionClass, rootId, "SaveDataVersion", kMembers, true);
    m_w.Int32(version.version);
    m_w.MessageEnd();
  }

 private:
  int32_t LibraryId() {
    if (m_libraryId == 0) {
      bool isNew;
      m_libraryId = m_ids.ObjectId(&m_library, kRoot, &isNew);
      m_w.Library(m_libraryId, m_library);
    }
    return m_libraryId;
  }

  void ClassHeader(ClassKind kind, int32_t id, std::string_view name,
                   std::span<const MemberDecl> members, bool ownLibrary) {
    int32_t library = ownLibrary ? LibraryId() : -1;
    if (m_metadataId[kind]) {
      m_w.ClassWithId(id, m_metadataId[kind]);
      return;
    }
    m_metadataId[kind] = id;
    if (!ownLibrary) {
      m_w.ClassWithMembersAndTypes(id, name, members, -1);
      return;
    }
    // Member types of the app's classes name the same library.
    std::array<MemberDecl, 16> withLibrary;
    for (size_t i = 0; i < members.size(); ++i) {
      withLibrary[i] = members[i];
      if (withLibrary[i].type == BinaryType::Class) withLibrary[i].libraryId = library;
    }
    m_w.ClassWithMembersAndTypes(id, name, std::span(withLibrary.data(), members.size()), library);
  }

  void Object(Tag tag, const void* object) {
    bool isNew;
    int32_t id = m_ids.ObjectId(object, tag, &isNew);
    if (isNew) m_queue.push_back({tag, object, id});
    m_w.Reference(id);
  }

  void String(std::string_view text) {
    bool isNew;
    int32_t id = m_ids.StringId(text, &isNew);
    if (isNew)
      m_w.StringObject(id, text);
    else
      m_w.Reference(id);
  }

  void String(const NullableString& text) {
    if (text)
      String(std::string_view(*text));
    else
      m_w.Nulls(1);
  }

  void WriteSaveData(int32_t id, const SaveData6& data) {
    static constexpr MemberDecl kMembers[] = {
        {"disableMiniGames", BinaryType::Primitive, PrimitiveType::Boolean},
        {"muteMusic", BinaryType::Primitive, PrimitiveType::Boolean},
        {"muteVoice", BinaryType::Primitive, PrimitiveType::Boolean},
        {"muteSFX", BinaryType::Primitive, PrimitiveType::Boolean},
        {"firstRunTime", BinaryType::Primitive, PrimitiveType::DateTime},
        {"lastReviewRequest", BinaryType::Primitive, PrimitiveType::DateTime},
        {"selectedProfile", BinaryType::Primitive, PrimitiveType::Int32},
        {"profiles", BinaryType::Class, PrimitiveType::None, "ProfileSaveData6[]"},
    };
    ClassHeader(kSaveDataClass, id, "SaveData6", kMembers, true);
    m_w.Boolean(data.disableMiniGames);
    m_w.Boolean(data.muteMusic);
    m_w.Boolean(data.muteVoice);
    m_w.Boolean(data.muteSFX);
    m_w.DateTimeValue(data.firstRunTime);
    m_w.DateTimeValue(data.lastReviewRequest);
    m_w.Int32(data.selectedProfile);
    Object(kProfileArray, &data.profiles);
  }

  void WriteProfiles(int32_t id, const std::vector<std::optional<ProfileSaveData6>>& profiles) {
    m_w.BinaryArrayOfClass(id, int32_t(profiles.size()), "ProfileSaveData6", LibraryId());
    int32_t nulls = 0;
    for (const auto& p : profiles) {
      if (!p) {
        ++nulls;
        continue;
      }
      m_w.Nulls(nulls);
      nulls = 0;
      Object(kProfile, &*p);
    }
    m_w.Nulls(nulls);
  }

  void WriteProfile(int32_t id, const ProfileSaveData6& p) {
    static constexpr MemberDecl kMembers[] = {
        {"profileName", BinaryType::String},
        {"selectedProfileImage", BinaryType::Primitive, PrimitiveType::Int32},
        {"selectedFontName", BinaryType::String},
        {"selectedLanguageId", BinaryType::String},
        {"selectedHandOption", BinaryType::String},
        {"selectedLetterFormation", BinaryType::String},
        {"selectedLineGuides", BinaryType::String},
        {"selectedDifficultyLevel", BinaryType::String},
        {"selectedDifficultyPreset", BinaryType::String},
        {"selectedLetterAudioTracks", BinaryType::String},
        {"childLocked", BinaryType::Primitive, PrimitiveType::Boolean},
        {"m_pointsCount", BinaryType::Primitive, PrimitiveType::Int32},
        {"m_glyphsetsPointsCount", BinaryType::PrimitiveArray, PrimitiveType::Int32},
        {"lettersProgression", BinaryType::Class, PrimitiveType::None, kScoresClass},
        {"customGlyphset", BinaryType::SystemClass, PrimitiveType::None, kStringListClass},
    };
    ClassHeader(kProfileClass, id, "ProfileSaveData6", kMembers, true);
    String(p.profileName);
    m_w.Int32(p.selectedProfileImage);
    String(p.selectedFontName);
    String(p.selectedLanguageId);
    String(p.selectedHandOption);
    String(p.selectedLetterFormation);
    String(p.selectedLineGuides);
    String(p.selectedDifficultyLevel);
    String(p.selectedDifficultyPreset);
    String(p.selectedLetterAudioTracks);
    m_w.Boolean(p.childLocked);
    m_w.Int32(p.m_pointsCount);
    if (p.m_glyphsetsPointsCount)
      Object(kInt32Array, &*p.m_glyphsetsPointsCount);
    else
      m_w.Nulls(1);
    if (p.lettersProgression)
      Object(kScores, &*p.lettersProgression);
    else
      m_w.Nulls(1);
    if (p.customGlyphset)
      Object(kStringList, &*p.customGlyphset);
    else
      m_w.Nulls(1);
  }

  void WriteScores(int32_t id, const GlyphScores& scores) {
    static constexpr MemberDecl kMembers[] = {
        {"Keys", BinaryType::SystemClass, PrimitiveType::None, kStringListClass},
        {"Values", BinaryType::SystemClass, PrimitiveType::None, kInt32ListClass},
    };
    ClassHeader(kScoresKind, id, kScoresClass, kMembers, true);
    Object(kStringList, &scores.Keys);
    Object(kInt32List, &scores.Values);
  }

  void WriteStringList(int32_t id, const std::vector<std::string>& list) {
    static constexpr MemberDecl kMembers[] = {
        {"_items", BinaryType::StringArray},
        {"_size", BinaryType::Primitive, PrimitiveType::Int32},
        {"_version", BinaryType::Primitive, PrimitiveType::Int32},
    };
    ClassHeader(kStringListKind, id, kStringListClass, kMembers, false);
    Object(kStringItems, list.empty() ? static_cast<const void*>(&kEmptyStringItems) : &list);
    m_w.Int32(int32_t(list.size()));
    m_w.Int32(int32_t(list.size()));  // one change per element added
  }

  void WriteInt32List(int32_t id, const std::vector<int32_t>& list) {
    static constexpr MemberDecl kMembers[] = {
        {"_items", BinaryType::PrimitiveArray, PrimitiveType::Int32},
        {"_size", BinaryType::Primitive, PrimitiveType::Int32},
        {"_version", BinaryType::Primitive, PrimitiveType::Int32},
    };
    ClassHeader(kInt32ListKind, id, kInt32ListClass, kMembers, false);
    Object(kInt32Items, list.empty() ? static_cast<const void*>(&kEmptyInt32Items) : &list);
    m_w.Int32(int32_t(list.size()));
    m_w.Int32(int32_t(list.size()));
  }

  void WriteStringItems(int32_t id, const void* object) {
    if (object == &kEmptyStringItems) {
      m_w.ArraySingleString(id, 0);
      return;
    }
    const auto& list = *static_cast<const std::vector<std::string>*>(object);
    m_w.ArraySingleString(id, int32_t(list.size()));
    for (const std::string& s : list) String(std::string_view(s));
  }

  void WriteInt32Items(int32_t id, const void* object) {
    if (object == &kEmptyInt32Items) {
      m_w.ArraySinglePrimitiveInt32(id, {});
      return;
    }
    m_w.ArraySinglePrimitiveInt32(id, *static_cast<const std::vector<int32_t>*>(object));
  }

  void Drain() {
    for (size_t next = 0; next < m_queue.size(); ++next) {
      Pending p = m_queue[next];
      switch (p.tag) {
        case kProfileArray:
          WriteProfiles(
              p.id, *static_cast<const std::vector<std::optional<ProfileSaveData6>>*>(p.object));
          break;
        case kProfile:
          WriteProfile(p.id, *static_cast<const ProfileSaveData6*>(p.object));
          break;
        case kInt32Array:
          m_w.ArraySinglePrimitiveInt32(p.id, *static_cast<const std::vector<int32_t>*>(p.object));
          break;
        case kScores:
          WriteScores(p.id, *static_cast<const GlyphScores*>(p.object));
          break;
        case kStringList:
          WriteStringList(p.id, *static_cast<const std::vector<std::string>*>(p.object));
          break;
        case kInt32List:
          WriteInt32List(p.id, *static_cast<const std::vector<int32_t>*>(p.object));
          break;
        case kStringItems:
          WriteStringItems(p.id, p.object);
          break;
        case kInt32Items:
          WriteInt32Items(p.id, p.object);
          break;
        case kRoot:
          break;
      }
    }
  }

  Writer m_w;
  std::string_view m_library;
  IdGenerator m_ids;
  int32_t m_libraryId = 0;
  std::array<int32_t, kClassKinds> m_metadataId;
  std::vector<Pending> m_queue;  // written in order; nothing is taken off
};

}  // namespace

void SaveFileWriter::WriteVersionMessage(const SaveDataVersion& version,
                                         std::vector<uint8_t>& out) const {
  MessageWriter(out, m_library).WriteVersion(version);
}

void SaveFileWriter::WriteDataMessage(const SaveData6& data, std::vector<uint8_t>& out) const {
  MessageWriter(out, m_library).WriteData(data);
}

void SaveFileWriter::Write(const SaveData6& data, std::vector<uint8_t>& out) const {
  SaveDataVersion version;
  version.version = SaveData6::GetVersion();
  WriteVersionMessage(version, out);
  WriteDataMessage(data, out);
}

}  // namespace tl
