#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/texture.h"

namespace tl {

// Shader, texture, colour and named float parameters. Materials of the assets are JSON files
// ("Materials/Chalk": {"shader": ..., "texture": "res:Art/chalk", "color": [r,g,b,a],
// "floats": {"_LightR": 0.25}}); an asset material is shared by everyone who loads it, and code
// that tints one makes its own copy first.
class Material {
 public:
  Material() = default;
  explicit Material(std::string shader) : shader(std::move(shader)) {}

  std::string shader = "vertex_color_texture";
  std::shared_ptr<Texture> texture;
  Rgba color = Rgba::white();
  // Alpha blending; opaque materials are drawn first.
  bool transparent = true;

  void SetFloat(std::string_view name, float value);
  // 0 when the material has no such parameter.
  float GetFloat(std::string_view name) const;
  bool HasFloat(std::string_view name) const;
  const std::vector<std::pair<std::string, float>>& floats() const { return m_floats; }

  const std::string& name() const { return m_name; }
  void setName(std::string n) { m_name = std::move(n); }

  static std::shared_ptr<Material> LoadResource(std::string_view path);
  // Parses a material file; none with a logged error naming the file and the problem.
  static std::shared_ptr<Material> Parse(std::string_view json, const std::string& fileName);

 private:
  std::vector<std::pair<std::string, float>> m_floats;
  std::string m_name;
};

}  // namespace tl
