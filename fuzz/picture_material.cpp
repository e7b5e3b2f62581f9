// Pictures and materials are read from the assets: any bytes must decode or fail with a
// message, never crash or ask for more memory than a picture may have.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "headless_once.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tl::Log::SetEcho(false);
  // A material's texture is looked up in the platform's resource store.
  tl::fuzz::InstallHeadlessPlatformOnce();
  tl::Texture::Decode(std::vector<uint8_t>(data, data + size), "fuzz.png");
  tl::Material::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  return 0;
}
