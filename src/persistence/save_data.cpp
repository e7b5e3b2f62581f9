#include "persistence/save_data.h"

#include <array>

namespace tl {

namespace {

// Copies the members that one list names in two records of different types: the list is
// walked over the source, then over the destination, pairing members by position. Both walks
// name the same members of the same types, which the type check confirms.
class InOrderCopy {
 public:
  template <class Dst, class Src, class List>
  static void Copy(Dst& dst, const Src& src, List list) {
    InOrderCopy copy;
    Collect collect{copy};
    list(const_cast<Src&>(src), collect);  // only read
    Apply apply{copy};
    list(dst, apply);
  }

 private:
  template <class T>
  static const void* TypeKey() {
    static const char key = 0;
    return &key;
  }
  struct Slot {
    const void* type;
    const void* value;
  };
  struct Collect {
    InOrderCopy& c;
    template <class T>
    void field(const char*, T& f) {
      if (c.m_count < c.m_slots.size()) c.m_slots[c.m_count++] = {TypeKey<T>(), &f};
    }
  };
  struct Apply {
    InOrderCopy& c;
    template <class T>
    void field(const char*, T& f) {
      if (c.m_next >= c.m_count) return;
      const Slot& slot = c.m_slots[c.m_next++];
      if (slot.type == TypeKey<T>()) f = *static_cast<const T*>(slot.value);
    }
  };
  std::array<Slot, 32> m_slots{};
  size_t m_count = 0;  // slots collected
  size_t m_next = 0;   // the next slot to apply, at most m_count
};

}  // namespace

void SaveData6::SetFrom(const SaveData& legacy) {
  // The profile slots differ in type and are taken over below.
  InOrderCopy::Copy(*this, legacy, [](auto& r, auto& v) {
    using Root [[maybe_unused]] = typename std::remove_reference_t<decltype(r)>::Root;
    r.Root::VisitFields(v);
  });
  firstRunTime = DateTime::MinValue();
  lastReviewRequest = DateTime::MinValue();
  profiles.assign(legacy.profiles.size(), std::nullopt);
  for (size_t i = 0; i < legacy.profiles.size(); ++i) {
    const auto& old = legacy.profiles[i];
    if (!old) continue;
    ProfileSaveData6& p = profiles[i].emplace();
    InOrderCopy::Copy(p, *old, [](auto& r, auto& v) { VisitProfileSettings(r, v); });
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
