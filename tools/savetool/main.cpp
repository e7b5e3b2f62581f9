// savetool: inspects and creates save files.
//   savetool dump FILE            prints the loaded record as JSON
//   savetool create [--library NAME] JSON_FILE OUT
//                                 writes a version-6 save file from JSON of the same form, its
//                                 classes recorded under the library NAME (by default the app's)
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "persistence/persistent_data.h"
#include "persistence/save_data_json.h"
#include "platform/log.h"
#include "platform/resource_store.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: savetool dump FILE\n"
               "       savetool create [--library NAME] JSON_FILE OUT\n");
  return 2;
}

int Dump(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::fprintf(stderr, "savetool: %s: no such file\n", path.c_str());
    return 1;
  }
  tl::SaveData6 data;
  if (!tl::PersistentData::LoadFile(path, data)) return 1;  // the reason is logged
  std::printf(
      "%s\n",
      tl::SaveDataJson::ToJson(tl::PersistentData::version().version, data).dump(2).c_str());
  return 0;
}

int Create(const std::string& jsonPath, const std::string& out) {
  auto text = tl::ReadFileText(jsonPath);
  if (!text) {
    std::fprintf(stderr, "savetool: %s: cannot read the file\n", jsonPath.c_str());
    return 1;
  }
  tl::SaveData6 data;
  try {
    nlohmann::json j = nlohmann::json::parse(*text);
    if (!j.is_object() || !j.contains("data"))
      throw std::runtime_error("expected an object with \"data\"");
    data = tl::SaveDataJson::FromJson(j["data"]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "savetool: %s: %s\n", jsonPath.c_str(), e.what());
    return 1;
  }
  if (!tl::PersistentData::SaveFile(out, data)) return 1;  // the reason is logged
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "dump") return Dump(argv[2]);
  if (argc == 4 && std::string(argv[1]) == "create") return Create(argv[2], argv[3]);
  if (argc == 6 && std::string(argv[1]) == "create" && std::string(argv[2]) == "--library") {
    tl::PersistentData::SetLibraryName(argv[3]);
    return Create(argv[4], argv[5]);
  }
  return Usage();
}
