#pragma once

#include <nlohmann/json.hpp>

#include "persistence/save_data.h"

namespace tl {

// The save record as JSON, for inspecting and creating save files: members in declared order
// under their declared names; a DateTime as {"ticks": N, "kind": "Unspecified"|"Utc"|"Local"};
// an empty slot or a null string, list, array or table as null.
class SaveDataJson {
 public:
  // {"version": version, "data": record}
  static nlohmann::ordered_json ToJson(int version, const SaveData6& data);
  static nlohmann::ordered_json ToJson(const SaveData6& data);
  // The record from the "data" object of that form; members it lacks keep their defaults.
  // Throws std::runtime_error naming the JSON path of a value of the wrong type.
  static SaveData6 FromJson(const nlohmann::json& data);
};

}  // namespace tl
