#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "persistence/save_data.h"

namespace tl {

// Writes the two messages of a save file (a version record of 6, then the data record) as the
// runtime's serializer lays them out: records in the order it visits objects, its object ids,
// full metadata on a class's first record and ClassWithId after, each distinct string once and
// referenced after. Lists are written with a capacity equal to their size; empty lists of one
// element type share one empty items array, as the runtime's do.
class SaveFileWriter {
 public:
  // libraryName: the library the app's own classes are recorded under.
  explicit SaveFileWriter(std::string_view libraryName) : m_library(libraryName) {}

  // Appends both messages to out.
  void Write(const SaveData6& data, std::vector<uint8_t>& out) const;
  void WriteVersionMessage(const SaveDataVersion& version, std::vector<uint8_t>& out) const;
  void WriteDataMessage(const SaveData6& data, std::vector<uint8_t>& out) const;

 private:
  std::string_view m_library;
};

}  // namespace tl
