// Input scripts come from the command line: any text must read or fail with a message naming
// the place, never crash; a script that reads plays to its end in either space.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exercise/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  tl::InputScript script;
  std::string error;
  if (!tl::InputScript::Parse(text, "fuzz.json", script, &error)) {
    if (error.rfind("fuzz.json: ", 0) != 0 || !script.frames.empty()) __builtin_trap();
    return 0;
  }
  if (!(script.dt > 0 && script.dt <= 1)) __builtin_trap();
  tl::InputScriptPlayer player(std::move(script));
  tl::InputScript::Phase phase;
  tl::Vec2 pixel;
  while (player.Next(nullptr, nullptr, phase, pixel)) {
  }
  return 0;
}
