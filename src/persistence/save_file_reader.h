#pragma once

#include <cstdint>
#include <span>

#include "persistence/nrbf_reader.h"
#include "persistence/save_data.h"

namespace tl {

// Reads the two messages of a save file from memory and maps their objects onto the save
// records by class and member name. The app's own classes may name any library. Throws
// nrbf::Error, naming the byte offset, when the bytes are malformed, end early or hold
// objects of the wrong classes. Members a record declares but the file lacks keep their
// defaults; members the file holds but the record does not declare are ignored.
class SaveFileReader {
 public:
  explicit SaveFileReader(std::span<const uint8_t> bytes) : m_reader(bytes) {}

  // The first message.
  SaveDataVersion ReadVersion();
  // The second message, when the version is 6.
  SaveData6 ReadSaveData6();
  // The second message of an older layout, read through SaveDataDeserializationBinder.
  SaveData ReadSaveData();
  // Where the next message would start: after the last one read.
  size_t offset() const { return m_reader.offset(); }

  // Both messages as the loader reads them: a legacy record comes back converted. The version
  // found goes to *version when given.
  static SaveData6 ReadAll(std::span<const uint8_t> bytes, int* version = nullptr);

 private:
  nrbf::Reader m_reader;
};

}  // namespace tl
