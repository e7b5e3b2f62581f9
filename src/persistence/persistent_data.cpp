/*
 * Loads and saves the save record and keeps two running instances from writing the same folder.
 * TakeDataFolder either holds the folder lock in static state, which SaveFile then reuses, or sets
 * the read-only flag that makes Save refuse. Load goes through Read, which parses a size-bounded
 * buffer, and moves a file that fails aside so the next Save does not overwrite it. Save goes
 * through SaveFile to WriteLocked, which serializes in memory before replacing the file
 * atomically.
 */
#include "persistence/persistent_data.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "persistence/nrbf.h"
#include "persistence/save_file_reader.h"
#include "persistence/save_file_writer.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/private_files.h"

namespace tl {

namespace {

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".", so the result is never empty.
std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Compares by file system identity, so two spellings of one folder match; if the lookup fails,
// they count as different.
bool SameFolder(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

// The whole file, refused past the bound before it costs more memory than that.
std::vector<uint8_t> ReadBounded(const std::string& path, size_t bound) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot open the file");
  std::vector<uint8_t> bytes;
  std::error_code ec;
  // The reported size merely saves reallocations. The loop below enforces the bound itself, since
  // the size may be unavailable or the file may grow while it is read.
  if (auto size = std::filesystem::file_size(path, ec); !ec && size <= bound)
    bytes.reserve(size_t(size));
  uint8_t chunk[16384];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (bytes.size() + n > bound) {
      std::fclose(f);
      throw std::runtime_error("the file is larger than the " + std::to_string(bound >> 20) +
                               " MiB a save file can be");
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  // The error flag has to be taken before fclose, which ends the stream's life.
  bool failed = std::ferror(f);
  std::fclose(f);
  if (failed) throw std::runtime_error("cannot read the file");
  return bytes;
}

}  // namespace

std::string PersistentData::SavePath() {
  std::string folder = Platform::Installed() && Platform::Get().files
                           ? Platform::Get().files->PersistentDataPath()
                           : DirectoryFiles::FolderFromEnvironment(".");
  return folder + "/" + std::string(kFileName);
}

std::string PersistentData::ForLog(const std::string& path) {
  return PrivateFiles::ForLog(path, FolderOf(SavePath()));
}

bool PersistentData::TakeDataFolder() {
  const std::string path = SavePath();
  const std::string folder = FolderOf(path);
  if (s_folderLock && SameFolder(s_folderLock->folder(), folder)) return true;
  // Drops a lock on another folder and clears the read-only flag, so a call after a Busy outcome
  // starts afresh.
  ReleaseDataFolder();
  FolderLock::Outcome outcome;
  std::string error;
  s_folderLock = FolderLock::Take(folder, false, &outcome, &error);
  // Returns before the leftovers are removed: a temporary file found now may be one the other
  // instance is still writing.
  if (outcome == FolderLock::Outcome::Busy) {
    s_readOnly = true;
    Log::Warning(
        "The data is in use by another Traceling that is running: this one opens it read-only "
        "and saves nothing");
    return false;
  }
  if (outcome == FolderLock::Outcome::Failed)
    Log::Warning("Cannot lock the data folder: %s", error.c_str());
  for (const std::string& name : AtomicFile::RemoveLeftovers(path))
    Log::Info("Removed %s, left by a save that did not finish", name.c_str());
  return true;
}

void PersistentData::ReleaseDataFolder() {
  s_folderLock.reset();
  s_readOnly = false;
}

// After Failed, data may already have been reset to a fresh record, because the legacy branch
// assigns it before parsing.
PersistentData::Outcome PersistentData::Read(const std::string& path, SaveData6& data) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Outcome::Missing;
  try {
    std::vector<uint8_t> bytes = ReadBounded(path, kMaxFileBytes);
    SaveFileReader reader(bytes);
    s_version = reader.ReadVersion();
    if (s_version.version == SaveData6::GetVersion()) {
      data = reader.ReadSaveData6();
    } else {
      // An older layout: start from a fresh record and take over what the legacy one holds.
      data = SaveData6();
      data.SetFrom(reader.ReadSaveData());
    }
    if (reader.offset() < bytes.size())
      Log::Warning("%s: %zu bytes after the end of the save data are ignored", ForLog(path).c_str(),
                   bytes.size() - reader.offset());
    return Outcome::Loaded;
  } catch (const std::exception& e) {
    Log::Error("Failed to deserialize. Reason: %s: %s", ForLog(path).c_str(), e.what());
    return Outcome::Failed;
  }
}

bool PersistentData::LoadFile(const std::string& path, SaveData6& data) {
  return Read(path, data) == Outcome::Loaded;
}

bool PersistentData::Load(SaveData6& data) {
  std::string path = SavePath();
  Outcome outcome = Read(path, data);
  // A missing file is no failure: nothing is moved, and the caller gets false just as for an
  // unreadable one.
  if (outcome == Outcome::Failed) {
    std::string moved = MoveAside(path);
    if (!moved.empty())
      Log::Warning("The unreadable save file was moved to %s", ForLog(moved).c_str());
  }
  return outcome == Outcome::Loaded;
}

bool PersistentData::SaveFile(const std::string& path, const SaveData6& data) {
  if (s_folderLock && SameFolder(s_folderLock->folder(), FolderOf(path)))
    return WriteLocked(path, data);
  FolderLock::Outcome outcome;
  std::string error;
  // The local lock stays in scope until WriteLocked has returned, so it covers the whole
  // replacement.
  auto lock = FolderLock::Take(FolderOf(path), true, &outcome, &error);
  if (!lock) {
    Log::Error("Failed to serialize. Reason: cannot lock the folder: %s", error.c_str());
    return false;
  }
  return WriteLocked(path, data);
}

bool PersistentData::WriteLocked(const std::string& path, const SaveData6& data) {
  std::vector<uint8_t> bytes;
  try {
    s_version.version = SaveData6::GetVersion();
    bytes.reserve(4096);
    // A serialization error leaves the existing file untouched, as nothing has been written to
    // disk yet.
    SaveFileWriter(s_libraryName).Write(data, bytes);
  } catch (const std::exception& e) {
    Log::Error("Failed to serialize. Reason: %s", e.what());
    return false;
  }
  std::string error;
  if (!AtomicFile::Write(path, bytes, &error, s_beforeReplace)) {
    Log::Error("Failed to serialize. Reason: %s", error.c_str());
    return false;
  }
  return true;
}

bool PersistentData::Save(const SaveData6& data) {
  if (s_readOnly) {
    Log::Warning("Not saved: the data is in use by another Traceling that is running");
    return false;
  }
  return SaveFile(SavePath(), data);
}

// Returns the new path, or an empty string when the file stayed where it was. The new name is in
// the same folder, so the rename does not cross file systems.
std::string PersistentData::MoveAside(const std::string& path) {
  int y, mo, d, h, mi, s;
  DateTime::UtcNow().ToCivil(&y, &mo, &d, &h, &mi, &s);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", y, mo, d, h, mi, s);
  std::string base = path + ".corrupt-" + stamp;
  std::error_code ec;
  // The stamp has one-second resolution, so a second copy within that second gets "-2", and so on
  // up to "-99".
  for (int n = 1; n < 100; ++n) {
    std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    // A rename can silently replace an existing file, so names already taken are skipped to
    // preserve earlier copies.
    if (std::filesystem::exists(target, ec)) continue;
    std::filesystem::rename(path, target, ec);
    if (ec) {
      Log::Error("Cannot move the unreadable file %s aside: %s", ForLog(path).c_str(),
                 ec.message().c_str());
      return {};
    }
    return target;
  }
  Log::Error("Cannot move the unreadable file %s aside: too many earlier copies",
             ForLog(path).c_str());
  return {};
}

}  // namespace tl
