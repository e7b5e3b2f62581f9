// Save files from disk are outside data: any bytes must give a record or an error, never a
// crash, a hang or unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "persistence/nrbf.h"
#include "persistence/save_file_reader.h"
#include "persistence/save_file_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    tl::SaveData6 record = tl::SaveFileReader::ReadAll(std::span(data, size));
    // Whatever loads must write and load back equal.
    std::vector<uint8_t> bytes;
    tl::SaveFileWriter("Fuzz").Write(record, bytes);
    if (!(tl::SaveFileReader::ReadAll(bytes) == record)) __builtin_trap();
  } catch (const tl::nrbf::Error&) {
  }
  return 0;
}
