#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

// The assembled app's resources, addressed by path relative to the assets root and without
// extension ("Localization/DATA", "Fonts/ZB_F", "Audio/EN/0/a").
class ResourceStore {
 public:
  ResourceStore();
  virtual ~ResourceStore() = default;
  // Unique to this store for the life of the process (never reused, unlike its address), so
  // what is made from its files can be shared under it.
  uint64_t serial() const { return m_serial; }
  // A text resource; none when no file of a text kind exists at the path.
  virtual std::optional<std::string> LoadText(std::string_view path) = 0;
  // The bytes of the first file found at the path with one of the extensions, in order
  // (extensions with their dot, ".ogg"); the found file's full name goes to foundName.
  virtual std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path,
                                                        const std::vector<std::string>& extensions,
                                                        std::string* foundName = nullptr) = 0;

 private:
  uint64_t m_serial;
};

// Resources read from a folder on disk: the assets tree next to the executable or the folder
// TRACELING_ASSETS names.
class DirectoryResourceStore : public ResourceStore {
 public:
  explicit DirectoryResourceStore(std::string root);
  std::optional<std::string> LoadText(std::string_view path) override;
  std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path,
                                                const std::vector<std::string>& extensions,
                                                std::string* foundName) override;
  const std::string& root() const { return m_root; }

  // TRACELING_ASSETS when set, else "assets" beside the executable, else "assets" in the
  // working folder.
  static std::string DefaultRoot(const char* argv0);

 private:
  std::string m_root;
};

// Whole-file helpers for the readers of outside data.
std::optional<std::string> ReadFileText(const std::string& path);
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

}  // namespace tl
