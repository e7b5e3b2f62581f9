// Every reader of outside data given input nested as deeply as a file can: each one loads it or
// fails with a message naming the file, and none runs out of stack (the sanitizer build runs
// with a small stack margin, so a recursion over the nesting would show here).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "exercise/input_script.h"
#include "geometry/svg.h"
#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/node.h"
#include "platform/scene_loader.h"

namespace tl {
namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  out.reserve(piece.size() * size_t(std::max(times, 0)));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Texts whose arrays and objects nest exactly `depth` levels, deepest where each reader
// descends: a scene's nodes in children, a script's frames and a material's values in arrays.
std::string DeepScene(int depth) {
  // The file's object and "roots" take two levels, each node and its "children" two more.
  int nodes = (depth - 2) / 2;
  return R"({"roots": [)" + Repeat(R"({"name": "n", "children": [)", nodes) + Repeat("]}", nodes) +
         "]}";
}
std::string DeepScript(int depth) {
  return R"({"space": "pixels", "frames": )" + Repeat("[", depth - 1) + Repeat("]", depth - 1) +
         "}";
}
std::string DeepMaterial(int depth) {
  return R"({"shader": "Flat", "floats": {"width": )" + Repeat("[", depth - 2) +
         Repeat("]", depth - 2) + "}}";
}
std::string DeepFont(int depth) {
  return "<svg>" + Repeat("<g>", depth) + R"(<g id="I_49"><path d="M 512 271 V 871"/></g>)" +
         Repeat("</g>", depth) + "</svg>";
}

struct Outcome {
  bool loaded;
  std::string message;  // the error, or every logged line
};

std::string Logged(const LogCapture& log) {
  std::string all;
  for (const auto& e : log.entries()) all += e.text + "\n";
  return all;
}

struct Reader {
  const char* name;
  const char* fileName;
  std::function<std::string(int)> make;
  std::function<Outcome(const std::string& text, const std::string& fileName)> read;
  // Whether the text at the bound is a valid file of the reader (or only deep JSON that it
  // must refuse for what it holds).
  bool validAtBound;
  // Readers with no recursion over the nesting accept any depth.
  bool bounded;
};

const Reader kReaders[] = {
    {"scene", "deep_scene.json", DeepScene,
     [](const std::string& text, const std::string& file) {
       Scene scene;
       std::string error;
       bool ok = SceneLoader::LoadText(scene, text, file, &error);
       return Outcome{ok, error};
     },
     true, true},
    {"input script", "deep_trace.json", DeepScript,
     [](const std::string& text, const std::string& file) {
       InputScript script;
       std::string error;
       bool ok = InputScript::Parse(text, file, script, &error);
       return Outcome{ok, error};
     },
     false, true},
    {"material", "Deep.json", DeepMaterial,
     [](const std::string& text, const std::string& file) {
       LogCapture log;
       bool ok = Material::Parse(text, file) != nullptr;
       return Outcome{ok, Logged(log)};
     },
     false, true},
    {"glyph font", "deep_font.svg", DeepFont,
     [](const std::string& text, const std::string& file) {
       LogCapture log;
       auto font = SVG::Parse(text, file);
       return Outcome{font && font->FindGlyph("I_49"), Logged(log)};
     },
     true, false},
};

TEST(DeepNestingTest, EveryReaderLoadsOrFailsWithAMessageAtAnyDepth) {
  for (const Reader& r : kReaders) {
    for (int depth : {JsonDepth::kMax, 5'000, 100'000}) {
      SCOPED_TRACE(std::string(r.name) + " nested " + std::to_string(depth) + " deep");
      const Outcome out = r.read(r.make(depth), r.fileName);
      const bool tooDeep = r.bounded && depth > JsonDepth::kMax;
      if (tooDeep) {
        EXPECT_FALSE(out.loaded);
        EXPECT_NE(out.message.find(std::string(r.fileName) + ": values nested too deeply"),
                  std::string::npos)
            << out.message;
      } else if (r.validAtBound) {
        EXPECT_TRUE(out.loaded) << out.message;
      } else {
        EXPECT_FALSE(out.loaded);
        EXPECT_NE(out.message.find(r.fileName), std::string::npos) << out.message;
        EXPECT_EQ(out.message.find("nested too deeply"), std::string::npos) << out.message;
      }
    }
  }
}

}  // namespace
}  // namespace tl
