#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/resource_store.h"

namespace tl {
namespace {

// Whole files come back byte for byte whatever their size (empty, under and over a block, with
// zero bytes), so do files whose size is not known before they are read (the kernel's), a
// folder reads as nothing rather than failing hard, and a missing file is none.
TEST(ResourceStoreTest, WholeFilesAreReadByteForByte) {
  const std::string root = MakeTempFolder("traceling-files");
  for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4097), size_t(100003)}) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 31 % 251);
    const std::string path = root + "/file" + std::to_string(size);
    std::ofstream(path, std::ios::binary).write(bytes.data(), long(size));
    const auto text = ReadFileText(path);
    ASSERT_TRUE(text) << size;
    EXPECT_EQ(*text, bytes) << size;
    const auto raw = ReadFileBytes(path);
    ASSERT_TRUE(raw) << size;
    EXPECT_EQ(std::string(raw->begin(), raw->end()), bytes) << size;
  }
  const auto status = ReadFileText("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("VmRSS:"), std::string::npos);
  const auto folder = ReadFileBytes(root);
  EXPECT_TRUE(!folder || folder->empty());
  EXPECT_FALSE(ReadFileText(root + "/absent"));
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tl
