// The kept-traces file from disk is outside data: any bytes must give a book or a refusal,
// never a crash, a hang or an allocation past the file's bounds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "persistence/trace_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tl::TraceBook book;
  std::string error;
  if (!tl::TraceFile::Decode(std::span(data, size), book, &error)) return 0;
  // Whatever reads must write back to the same bytes.
  if (tl::TraceFile::Encode(book) != std::vector<uint8_t>(data, data + size)) __builtin_trap();
  return 0;
}
