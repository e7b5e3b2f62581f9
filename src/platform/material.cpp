/*
 * Holds a material's named floats and builds materials from JSON. LoadResource looks in a cache of
 * live materials first, then loads the text and hands it to Parse. Parse checks nesting depth
 * before parsing, then reads field by field and gives up at the first problem, so a caller gets a
 * complete material or null.
 */
#include "platform/material.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/json_depth.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/resource_store.h"

namespace tl {

// Replaces the value in place, so a name occurs once and the list keeps the order of first
// setting.
void Material::SetFloat(std::string_view name, float value) {
  for (auto& [n, v] : m_floats)
    if (n == name) {
      v = value;
      return;
    }
  m_floats.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name) const {
  for (auto& [n, v] : m_floats)
    if (n == name) return v;
  return 0;
}

// Tells a parameter set to 0 from a missing one, which GetFloat can't.
bool Material::HasFloat(std::string_view name) const {
  for (auto& [n, v] : m_floats)
    if (n == name) return true;
  return false;
}

std::shared_ptr<Material> Material::Parse(std::string_view text, const std::string& fileName) {
  using Json = nlohmann::json;
  if (auto tooDeep = JsonDepth::Check(text)) {
    Log::Error("%s: %s", fileName.c_str(), tooDeep->c_str());
    return nullptr;
  }
  Json j;
  try {
    // The last two arguments make errors throw and let the file hold comments.
    j = Json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const Json::exception& e) {
    Log::Error("%s: %s", fileName.c_str(), e.what());
    return nullptr;
  }
  // Logs the field's path, as "$.floats._LightR: expected a number", and gives the null that Parse
  // returns.
  auto fail = [&](const char* where, const char* expected) -> std::shared_ptr<Material> {
    Log::Error("%s: $.%s: expected %s", fileName.c_str(), where, expected);
    return nullptr;
  };
  if (!j.is_object()) return fail("", "an object");
  // Fields absent from the file keep the class defaults.
  auto m = std::make_shared<Material>();
  for (auto& [key, value] : j.items()) {
    if (key == "shader") {
      if (!value.is_string()) return fail("shader", "a string");
      m->shader = value.get<std::string>();
    } else if (key == "texture") {
      // An explicit null means no texture, the same as leaving the field out.
      if (value.is_null()) continue;
      if (!value.is_string() || value.get<std::string>().rfind("res:", 0) != 0)
        return fail("texture", "a resource \"res:Art/Name\"");
      // Drops the "res:" prefix: "res:Art/chalk" loads "Art/chalk".
      std::string path = value.get<std::string>().substr(4);
      m->texture = Texture::LoadResource(path);
      if (!m->texture) return fail("texture", ("an existing picture (" + path + ")").c_str());
    } else if (key == "color") {
      if (!value.is_array() || value.size() != 4) return fail("color", "an array of 4 numbers");
      float c[4];
      for (size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) return fail("color", "an array of 4 numbers");
        c[i] = value[i].get<float>();
      }
      m->color = {c[0], c[1], c[2], c[3]};
    } else if (key == "transparent") {
      if (!value.is_boolean()) return fail("transparent", "true or false");
      m->transparent = value.get<bool>();
    } else if (key == "floats") {
      if (!value.is_object()) return fail("floats", "an object of numbers");
      for (auto& [name, f] : value.items()) {
        if (!f.is_number()) return fail(("floats." + name).c_str(), "a number");
        m->SetFloat(name, f.get<float>());
      }
    } else {
      // Unknown fields are errors, so a misspelt name doesn't quietly leave a default in place.
      return fail(key.c_str(), "a known field (shader, texture, color, transparent, floats)");
    }
  }
  return m;
}

std::shared_ptr<Material> Material::LoadResource(std::string_view path) {
  // Weak pointers share a material only while someone holds it; after that the next call reads it
  // again. The transparent comparator lets a string_view be looked up without building a string.
  static std::map<std::string, std::weak_ptr<Material>, std::less<>> cache;
  auto it = cache.find(path);
  if (it != cache.end())
    if (auto m = it->second.lock()) return m;
  auto text = Platform::Get().resources->LoadText(path);
  if (!text) return nullptr;
  auto m = Parse(*text, std::string(path) + ".json");
  // Failures are not cached, so each further call tries again and logs again.
  if (!m) return nullptr;
  m->setName(std::string(path));
  cache[std::string(path)] = m;
  return m;
}

}  // namespace tl
