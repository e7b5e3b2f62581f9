#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "persistence/atomic_file.h"
#include "persistence/save_data.h"
#include "platform/folder_lock.h"

namespace tl {

// The save file "save.dat" in the persistent data folder: two messages, the version record and
// the data record. The controller fills a SaveData6 before each Save and applies it after
// each Load.
class PersistentData {
 public:
  static constexpr std::string_view kFileName = "save.dat";
  // The library the app's own classes are recorded under, unless SetLibraryName changes it.
  // Readers accept any library name.
  static constexpr std::string_view kDefaultLibraryName =
      "Traceling, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  // A save file is a few kilobytes in real use; a larger one than this is refused unread.
  static constexpr size_t kMaxFileBytes = size_t(8) << 20;

  // The persistent data folder + "/save.dat".
  static std::string SavePath();

  // Takes the data folder for this run of the app, until ReleaseDataFolder or the end of the
  // process, and removes what killed writes left behind. When another instance holds it,
  // says so in the log and returns false: this one then reads but never saves.
  static bool TakeDataFolder();
  static void ReleaseDataFolder();
  static bool readOnly() { return s_readOnly; }

  // True when the save file was read; data then holds its record (a legacy record
  // converted). False when there is no file or it could not be read; an unreadable file is
  // then moved aside, so the new file written after it never replaces what may be recovered.
  static bool Load(SaveData6& data);
  // Writes version 6 and the record, replacing the file only once the new one is on disk.
  // False, with the old file intact, when that failed or the data folder is another
  // instance's.
  static bool Save(const SaveData6& data);

  // The same reading and writing at a given path; LoadFile moves nothing aside. SaveFile
  // holds the lock on the file's folder while it writes, waiting for another holder.
  static bool LoadFile(const std::string& path, SaveData6& data);
  static bool SaveFile(const std::string& path, const SaveData6& data);

  // Renames an unreadable file to path + ".corrupt-" + UTC date and time; the new path, or
  // empty when it could not be moved.
  static std::string MoveAside(const std::string& path);

  // The shared version record: what the last load read, 6 after a save.
  static const SaveDataVersion& version() { return s_version; }

  static void SetLibraryName(std::string name) { s_libraryName = std::move(name); }
  static const std::string& libraryName() { return s_libraryName; }
  // Tests interrupt a save between writing the temporary file and replacing the old one.
  static void SetBeforeReplaceHook(AtomicFile::BeforeReplace hook) {
    s_beforeReplace = std::move(hook);
  }

 private:
  enum class Outcome { Loaded, Missing, Failed };
  static Outcome Read(const std::string& path, SaveData6& data);
  static bool WriteLocked(const std::string& path, const SaveData6& data);
  // The path as logs name it: relative to the data folder.
  static std::string ForLog(const std::string& path);

  static inline SaveDataVersion s_version;
  static inline std::string s_libraryName = std::string(kDefaultLibraryName);
  static inline AtomicFile::BeforeReplace s_beforeReplace;
  static inline std::unique_ptr<FolderLock> s_folderLock;  // this run's data folder, if taken
  static inline bool s_readOnly = false;                   // another instance holds the data folder
};

}  // namespace tl
