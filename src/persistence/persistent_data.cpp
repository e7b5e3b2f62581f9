#include "persistence/persistent_data.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "persistence/nrbf.h"
#include "persistence/save_file_reader.h"
#include "persistence/save_file_writer.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

std::string PersistentData::SavePath() {
  std::string folder = Platform::Installed() && Platform::Get().files
                           ? Platform::Get().files->PersistentDataPath()
                           : DirectoryFiles::FolderFromEnvironment(".");
  return folder + "/" + std::string(kFileName);
}

PersistentData::Outcome PersistentData::Read(const std::string& path, SaveData6& data) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Outcome::Missing;
  try {
    auto bytes = ReadFileBytes(path);
    if (!bytes) throw std::runtime_error("cannot open the file");
    SaveFileReader reader(*bytes);
    s_version = reader.ReadVersion();
    if (s_version.version == SaveData6::GetVersion()) {
      data = reader.ReadSaveData6();
    } else {
      // An older layout: start from a fresh record and take over what the legacy one holds.
      data = SaveData6();
      data.SetFrom(reader.ReadSaveData());
    }
    return Outcome::Loaded;
  } catch (const std::exception& e) {
    Log::Error("Failed to deserialize. Reason: %s: %s", path.c_str(), e.what());
    return Outcome::Failed;
  }
}

bool PersistentData::LoadFile(const std::string& path, SaveData6& data) {
  return Read(path, data) == Outcome::Loaded;
}

bool PersistentData::Load(SaveData6& data) {
  std::string path = SavePath();
  Outcome outcome = Read(path, data);
  if (outcome == Outcome::Failed) {
    std::string moved = MoveAside(path);
    if (!moved.empty()) Log::Warning("The unreadable save file was moved to %s", moved.c_str());
  }
  return outcome == Outcome::Loaded;
}

bool PersistentData::SaveFile(const std::string& path, const SaveData6& data) {
  std::vector<uint8_t> bytes;
  try {
    s_version.version = SaveData6::GetVersion();
    bytes.reserve(4096);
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
  return SaveFile(SavePath(), data);
}

std::string PersistentData::MoveAside(const std::string& path) {
  int y, mo, d, h, mi, s;
  DateTime::UtcNow().ToCivil(&y, &mo, &d, &h, &mi, &s);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", y, mo, d, h, mi, s);
  std::string base = path + ".corrupt-" + stamp;
  std::error_code ec;
  for (int n = 1; n < 100; ++n) {
    std::string target = n == 1 ? base : base + "-" + std::to_string(n);
    if (std::filesystem::exists(target, ec)) continue;
    std::filesystem::rename(path, target, ec);
    if (ec) {
      Log::Error("Cannot move the unreadable save file %s aside: %s", path.c_str(),
                 ec.message().c_str());
      return {};
    }
    return target;
  }
  Log::Error("Cannot move the unreadable save file %s aside: too many earlier copies",
             path.c_str());
  return {};
}

}  // namespace tl
